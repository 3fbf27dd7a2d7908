#pragma once

#include <QList>
#include <QString>

// Rules of "Reencontrar notas": a random note not shown lately, and notes of this day.
namespace resurface {

struct NoteRef
{
    QString path;
    QString title;
    qint64 created = 0;
    qint64 modified = 0;
};

struct Shown
{
    QString path;
    qint64 at = 0;
};

QList<NoteRef> onThisDay(const QList<NoteRef> &notes, qint64 referenceMs);
QList<Shown> parseHistory(const QString &json);
NoteRef pick(const QList<NoteRef> &notes, const QList<Shown> &history, qint64 nowMs, quint32 seed);
QList<Shown> remember(const QList<Shown> &history, const QString &path, qint64 nowMs, int maxSize);
QString historyToJson(const QList<Shown> &history);

} // namespace resurface
