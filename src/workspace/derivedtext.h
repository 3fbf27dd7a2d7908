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

} // namespace derivedtext
