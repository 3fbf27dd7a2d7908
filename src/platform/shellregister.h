#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

class QWidget;

// The program in the user's desktop: start at log-in in the tray, "open with" for a fixed
// list of file types and for folders, and the "orvelle:" URL scheme. On Linux these are
// XDG files in the user's own folders (autostart entry, .desktop files, mimeapps.list);
// nothing outside the user's folders is touched. Failures are silent: false or empty.
class ShellRegister
{
public:
    // The reverse-domain identifier, also the application's desktop file name.
    static QString desktopId();
    static QStringList supportedTypes();

    static bool isStartWithWindows();
    static bool setStartWithWindows(bool on);

    // Empty path: the running executable. False in Qt's standard-paths test mode.
    static bool registerAll(const QString &executable = QString());
    static bool unregisterAll();
    static bool ensureRegistered();
    static QString registeredExecutable();

    // The loose-files taskbar identity exists only on Windows.
    static void applyStandaloneIdentity(QWidget *window);
    static void clearStandaloneIdentity(QWidget *window);
    static QIcon appIcon();
    static QString currentUserSid();

    // Where the files live (after XDG_DATA_HOME and XDG_CONFIG_HOME).
    static QString applicationFile();
    static QString folderVerbFile();
    // The program's icon in the user's icon theme folder, named after the desktop entry.
    static QString iconFile();
    static QString autostartFile();
    static QString mimeAppsFile();
};
