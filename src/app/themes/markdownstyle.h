#pragma once

#include "app/themes/markdowncolors.h"

#include <QFont>
#include <QObject>

class Store;

// The one font and colour set that Markdown text is drawn with, kept in the settings store.
// While the user has not customised the colours they follow the application's light or dark
// theme. GUI thread only.
class MarkdownStyle : public QObject
{
    Q_OBJECT

public:
    static MarkdownStyle &instance();

    // `store` must outlive the style; tests pass a store of their own.
    MarkdownStyle(Store *store, bool dark);

    QFont font;

    // 0 light, 1 dark, 2 the current theme.
    MarkdownColors colors(int mode) const;
    bool isCustom() const { return m_custom; }
    bool isDark() const { return m_dark; }

    static MarkdownColors lightDefaults();
    static MarkdownColors darkDefaults();
    static QFont defaultFont();

    void reload();
    void setStyle(const QFont &newFont, const MarkdownColors &newColors);
    void setDark(int kind);
    void refreshCustom();
    void migrateDarkColors(int kind);

signals:
    void changed();

private:
    bool computeCustom() const;
    MarkdownColors readColors(const QString &prefix, const MarkdownColors &defaults) const;
    QList<QColor> readCanvasPalette(const QString &key) const;
    void migrateFamily();
    void save();
    void publish();

    Store *m_store = nullptr;
    MarkdownColors m_stored;
    bool m_custom = false;
    bool m_dark = false;
};
