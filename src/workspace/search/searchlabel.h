#pragma once

#include <QString>

// Which record container a search hit belongs to (a bundle folder or one of the program's own
// single-file formats), and a readable text for a matched line of it. Pure string and JSON
// work; safe on any thread.
struct SearchLabel
{
    int kind = 0;      // 0 plain file; 1 task board, 2 notebook, 3 custom table (bundles);
                       // 4 connection, 5 HTTP test, 6 SSH, 7 secure Markdown (files)
    QString container; // the bundle folder or the file, with forward slashes
    QString label;     // the kind's display name; empty for plain files
    QString icon;      // the icon name of the kind

    static SearchLabel forPath(const QString &path);
    // `rel` is the hit's path relative to the container, `line` the matched line.
    static QString hitText(const SearchLabel &label, const QString &rel, const QString &line);

    static int bundleKindOf(const QString &segment);
    static QString fieldOf(const QString &line, const QString &key);
    static QString firstRowValue(const QString &line);
    static QString plainHitText(const QString &rel, const QString &line);
};
