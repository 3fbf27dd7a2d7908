#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace docmodel {
struct Block;
}
namespace layoutprofile {
struct Profile;
}

// The records every document writer shares: the options a caller fills, the output a text
// writer returns and the warnings that tell the user what was lost on the way.
namespace docwrite {

// A drawn formula or diagram for a writer.
struct Picture
{
    QByteArray png;      // empty when nothing was drawn
    double width = 0;    // logical pixels
    double height = 0;   // logical pixels
    double baseline = 0; // from the top edge, formulas only
};

// What a writer could not carry across; the text for people comes from the warning table.
struct Warning
{
    QString code; // short English kebab-case code
    QStringList args;

    friend bool operator==(const Warning &a, const Warning &b)
    {
        return a.code == b.code && a.args == b.args;
    }
};

// A file written beside the output; `path` is relative to the output's folder and is written
// only when its cleaned form stays inside that folder.
struct SideFile
{
    QString path;
    QByteArray data;
};

struct Output
{
    QString text;
    QString bibliography; // BibTeX of the cited works, written as Options::bibFileName
    QList<SideFile> files;
    QList<Warning> warnings;
};

// Filled by the caller, read by the writers. The bibliography works and the approval-page data
// join when their records exist.
struct Options
{
    QString baseDir;   // folder that relative resources resolve against: the note's folder
    QString outputDir; // folder of the destination file
    QString language;
    QString title;
    QString author;
    QString date;
    QString citationStyle;
    QString bibFileName = QStringLiteral("refs.bib");
    std::function<Picture(const QString &kind, const QString &source)> drawingPicture;
    QString figuresDir;
    std::function<Picture(const QString &tex, bool display)> mathPicture;
    QString styleSheet; // empty selects the built-in one
    QString tocHeading; // empty selects the language's word for contents
    // An empty result means the target does not exist.
    std::function<QString(const QString &target)> resolveLink;
    std::function<QString(const QString &linkTarget, const QString &heading)> resolveAnchor;
    std::function<QString(const QString &info, const QString &code)> highlightCode;
    std::function<QString(const docmodel::Block &item)> taskLink;
    std::function<QString(const docmodel::Block &heading)> headingAnchor;
    // Whether a local file (absolute path) may be read into the export; unset allows any.
    std::function<bool(const QString &absolutePath)> canRead;
    bool embedImages = true;
    bool linkWikilinks = false;
    bool xhtml = false;
    QString referenceDocx;
    bool fragment = false;
    std::shared_ptr<const layoutprofile::Profile> norm;
};

} // namespace docwrite
