#pragma once

#include <QString>

class MainWindow;

// How a window follows a link that a Markdown view hands it: a note or file beside the
// note opens in a tab (at a page or line its anchor names), a web address opens in the
// browser, a link of the program's own scheme is carried out by the window.
namespace linkopener {

enum class Kind { Nothing, Web, File, Missing, Refused, App };

struct Target
{
    Kind kind = Kind::Nothing;
    QString where;  // the absolute path, the web address or the app link
    QString anchor; // "page=..." or "line=..." from the link's fragment
};

// Reads the link against the note it is written in (or the workspace root). Only http and
// https go to the browser; other schemes are refused rather than handed to the system.
Target resolve(const QString &link, const QString &notePath, const QString &root);

// Follows the link in the window; failures show in its status bar.
void open(MainWindow *window, const QString &link, const QString &notePath);

} // namespace linkopener
