#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The derived text of a document: Markdown blocks, each anchored in its source.
namespace derivedtext {

struct Block
{
    QString text;
    QString anchor;
    bool joinTight = false; // one line break before it instead of a blank line
};

void appendCodeBlock(const QStringList &lines,
                     const QString &language,
                     QList<Block> &blocks,
                     const QString &heading,
                     int firstLine,
                     int endLine);

QString joinBlocks(const QList<Block> &blocks, QList<QPair<int, QString>> *anchors = nullptr);

// The value of `key` in an anchor "key=value;key=value": the rest of the first item whose key
// is exactly `key`; empty when none. Empty items are skipped.
QString anchorValue(const QString &anchor, const QString &key);

} // namespace derivedtext
