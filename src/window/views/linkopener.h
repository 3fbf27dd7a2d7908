#pragma once

#include <QString>

class MainWindow;

// How a window follows a link that a Markdown view hands it: a note or file beside the
// note opens in a tab, a web address opens in the browser.
namespace linkopener {

enum class Kind { Nothing, Web, File, Missing, Refused };

struct Target
{
    Kind kind = Kind::Nothing;
    QString where; // the absolute path, or the web address
};

// Reads the link against the note it is written in (or the workspace root). Only http and
// https go to the browser; other schemes are refused rather than handed to the system.
Target resolve(const QString &link, const QString &notePath, const QString &root);

// Follows the link in the window; failures show in its status bar.
void open(MainWindow *window, const QString &link, const QString &notePath);

} // namespace linkopener
