#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

// The configuration values a code editor reacts to; compared after every change.
struct CodeEditorConfig
{
    bool spellEnabled = false;
    QStringList spellLanguages;
    QString rulers;
    bool bracketPairColors = false;
    bool typewriterScroll = false;
    bool minimap = false;
    bool stickyScroll = false;
    bool indentUseTabs = false;
    int indentWidth = 4;
    bool indentDetect = true;
    bool editorConfigEnabled = true;
    bool lineNumbers = true;

    bool operator==(const CodeEditorConfig &) const = default;
};

// Everything the code editor reads from the application configuration and the
// font settings, with the defaults the editor assumes when nobody sets them.
// Colour lists hold six colours: comment, keyword, string, number, preprocessor, type.
struct CodeEditorSettings
{
    CodeEditorConfig config;
    // Read when a file is saved; no editor needs to react when they change.
    bool trimTrailingOnSave = false;
    bool ensureFinalNewlineOnSave = false;
    // Read at each key or completion request.
    bool smartIndent = true;
    bool autoCloseBrackets = true;
    bool completeKeywords = true;
    bool snippetTabExpand = true;

    QFont font;
    int contentMode = 0; // the application's mode when an editor follows it: 0 light, 1 dark
    QColor lightText{0, 0, 0};
    QColor darkText{212, 212, 212};
    QColor lightPaper{255, 255, 255};
    QColor darkPaper{0x1e, 0x1e, 0x1e};
    QList<QColor> lightSyntax{
        {0, 128, 0}, {0, 0, 255}, {163, 21, 21}, {179, 84, 0}, {128, 128, 128}, {38, 127, 153}};
    QList<QColor> darkSyntax{{106, 153, 85},
                             {86, 156, 214},
                             {206, 145, 120},
                             {181, 206, 168},
                             {197, 134, 192},
                             {78, 201, 176}};

    // mode: 0 light, 1 dark, 2 follow the application (contentMode)
    QColor textColor(int mode) const { return isDark(mode) ? darkText : lightText; }
    QColor paperColor(int mode) const { return isDark(mode) ? darkPaper : lightPaper; }
    QList<QColor> syntaxColors(int mode) const { return isDark(mode) ? darkSyntax : lightSyntax; }
    bool isDark(int mode) const { return (mode == 2 ? contentMode : mode) == 1; }

    bool sameLook(const CodeEditorSettings &o) const
    {
        return font == o.font && contentMode == o.contentMode && lightText == o.lightText
               && darkText == o.darkText && lightPaper == o.lightPaper && darkPaper == o.darkPaper
               && lightSyntax == o.lightSyntax && darkSyntax == o.darkSyntax;
    }
};
