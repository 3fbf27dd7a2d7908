#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The program's command line as start-up targets, flags, app links and the start-up
// messages that a second instance hands to the first.
namespace startargs {

struct Target
{
    QString path; // absolute
    bool isFile = false;
};

inline constexpr int maxAppLinkLength = 2048;

// Arguments start with the program name.
QList<Target> targets(const QStringList &arguments);
bool hasStandalone(const QStringList &arguments);
bool hasTray(const QStringList &arguments);
QStringList appLinks(const QStringList &arguments);
// "--tray" with no targets, no app links and no "--standalone".
bool trayOnly(const QStringList &arguments);

// "OPENFILE\n" + path per file, the bare path per folder, "APPLINK\n" + link per link;
// without any: "STANDALONE", "TRAY" or the empty text. Never empty.
QStringList
messages(const QList<Target> &targets, bool standalone, const QStringList &appLinks, bool tray);

bool isAppLinkArgument(const QString &argument);

} // namespace startargs
