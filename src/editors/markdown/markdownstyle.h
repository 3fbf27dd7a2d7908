#pragma once

#include "editors/markdown/markdowncolors.h"

#include <QFont>
#include <QObject>

// The font and colours Markdown text is drawn with, stored in the settings database. While the
// user has not customised the colours they follow the application's light or dark theme.
// A colour mode is 0 light, 1 dark, 2 the current theme.
class MarkdownStyle : public QObject
{
    Q_OBJECT

public:
    static MarkdownStyle &instance();

    static MarkdownColors lightDefaults();
    static MarkdownColors darkDefaults();
    static QFont defaultFont();

    MarkdownColors colors(int mode) const;
    bool isCustom() const { return m_custom; }
    bool isDark() const { return m_dark; }

    void reload();
    void setStyle(const QFont &font, const MarkdownColors &colors);
    void setDark(int kind);
    void refreshCustom();
    void migrateDarkColors(int kind);

    // The names the configuration services use for the same operations.
    void setDarkMode(int mode) { setDark(mode); }
    void reloadPreset() { refreshCustom(); }
    void migrateContentStyle(bool dark) { migrateDarkColors(dark ? 1 : 0); }

    QFont font;

signals:
    void changed();

private:
    MarkdownStyle();
    bool computeCustom() const;
    void save();
    void publish();
    void migrateFamily();

    MarkdownColors m_stored;
    bool m_custom = false;
    bool m_dark = false;
};
