#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// Recordings and the notes that hold their transcripts: X.m4a, X.md, X (2).md, ...
namespace audionotes {

struct NumberedCopy
{
    qint32 number = 1;
    QString fileName;
};

struct RecordingEntry
{
    QString audioPath;
    QString notePath;
    bool hasSummary = false;
};

QList<NumberedCopy> numberedCopies(const QString &folder, const QString &baseName);
QString numberedName(const QString &baseName, int n);
QString nextFreeNotePath(const QString &path);
QRegularExpression summaryHeadingPattern();
bool hasSummarySection(const QString &noteText);
QList<RecordingEntry> recordingEntries(const QStringList &audioPaths);
QStringList listRecordings(const QString &folder);
QString audioForNote(const QString &notePath);

} // namespace audionotes
