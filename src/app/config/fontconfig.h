#pragma once

#include <QColor>
#include <QFont>
#include <QObject>

#include <array>

// The six syntax colours: comment, keyword, string, number, preprocessor, type.
struct SyntaxColors
{
    std::array<QColor, 6> colors;

    static SyntaxColors lightSet();
    static SyntaxColors darkSet();
    bool operator==(const SyntaxColors &o) const { return colors == o.colors; }
    bool operator!=(const SyntaxColors &o) const { return !(*this == o); }
};

// The editor font and colours, stored in the settings database and following the
// application's light or dark palette while the user has not customised them.
// A colour mode is 0 light, 1 dark, 2 follow the application.
class FontConfig : public QObject
{
    Q_OBJECT

public:
    static FontConfig &instance();

    QFont font() const { return m_font; }
    QColor textColor(int mode) const;
    QColor paperColor(int mode) const;
    SyntaxColors syntaxColors(int mode) const;
    bool isCustom() const { return m_custom; }
    bool appDark() const { return m_appDark; }

    void setEditorFont(const QFont &font);
    void setTextColor(const QColor &color);
    void setPaperColor(const QColor &color);
    void setSyntaxColors(const SyntaxColors &colors);
    void setAppDark(bool dark);
    void refreshCustomState();
    void migrateContentStyle(bool dark);

    // Reads everything again from the settings database (also used by the tests).
    void load();

signals:
    void changed();

private:
    FontConfig();
    bool detectCustomColors() const;
    void save();
    void freezeDefaults();
    void notify();
    bool resolveDark(int mode) const;

    QFont m_font;
    QColor m_text;
    QColor m_paper;
    SyntaxColors m_syntax;
    bool m_custom = false;
    bool m_appDark = false;
    int m_hold = 0;
    bool m_pending = false;
};
