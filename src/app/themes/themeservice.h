#pragma once

#include "app/catalogs/themecatalog.h"
#include "app/themes/themepalette.h"

#include <QObject>
#include <QString>

class QWidget;
class RemoteCatalog;

// Turns theme keys (the built-in modes and the catalogue themes) into the colours of the whole
// interface, applies them, and keeps dialogs in the general look.
class ThemeService : public QObject
{
    Q_OBJECT

public:
    static ThemeService &instance();

    static QString modeName(int mode);
    static int modeFromName(const QString &name);
    static bool isDarkMode(int mode, int styleBase);
    static void applyToApplication(const ThemePalette &colors);

    RemoteCatalog *remote() const { return m_remote; }
    themecatalog::Catalog catalog() const;
    ThemePalette themeColors(const QString &key) const;
    void applyGeneralChrome(QWidget *widget);
    void attachGeneralChrome(QWidget *widget);
    void setContentDark(int dark);

    // Resolves and applies the configured theme now and after every configuration change.
    void installApplicationTheme();
    void applyConfiguredTheme();

signals:
    void catalogUpdated();

private:
    ThemeService();

    RemoteCatalog *m_remote = nullptr;
};
