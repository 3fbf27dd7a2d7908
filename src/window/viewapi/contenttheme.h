#pragma once

#include "app/themes/markdowncolors.h"

#include <QColor>
#include <QFont>
#include <QList>

// What the window hands to its content views: the theme group and the workspace's code and
// Markdown theme overrides, each with a flag that says whether it applies.
struct ContentTheme
{
    int group = 0; // 0 light, 1 dark
    bool hasCodeTheme = false;
    QList<QColor> codeColors; // comment, keyword, string, number, preprocessor, type
    QColor paperColor;
    QColor textColor;
    bool hasMarkdownTheme = false;
    MarkdownColors markdownColors;
    QFont markdownFont;
};
