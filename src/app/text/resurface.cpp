#include "app/text/resurface.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <random>

namespace resurface {

namespace {

constexpr qint64 kRecentMs = 1209600000; // 14 days

QDate localDate(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).date();
}

} // namespace

QList<NoteRef> onThisDay(const QList<NoteRef> &notes, qint64 referenceMs)
{
    const QDate ref = localDate(referenceMs);
    QList<NoteRef> out;
    for (const NoteRef &n : notes) {
        const QDate d = localDate(n.created);
        if (d.month() == ref.month() && d.day() == ref.day() && d < ref)
            out << n;
    }
    std::stable_sort(out.begin(), out.end(), [](const NoteRef &a, const NoteRef &b) {
        return a.created < b.created;
    });
    return out;
}

QList<Shown> parseHistory(const QString &json)
{
    QList<Shown> out;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    if (!doc.isArray())
        return out;
    for (const QJsonValue &v : doc.array()) {
        if (!v.isObject())
            continue;
        const QJsonObject o = v.toObject();
        const QString path = o.value(QLatin1String("path")).toString();
        if (path.isEmpty())
            continue;
        out << Shown{path,
                     static_cast<qint64>(std::trunc(o.value(QLatin1String("at")).toDouble()))};
    }
    return out;
}

NoteRef pick(const QList<NoteRef> &notes, const QList<Shown> &history, qint64 nowMs, quint32 seed)
{
    if (notes.isEmpty())
        return NoteRef();
    QSet<QString> recent;
    for (const Shown &s : history) {
        if (std::llabs(nowMs - s.at) < kRecentMs)
            recent.insert(s.path);
    }
    QList<int> candidates;
    for (int i = 0; i < notes.size(); ++i) {
        if (!recent.contains(notes.at(i).path))
            candidates << i;
    }
    if (candidates.isEmpty()) {
        for (int i = 0; i < notes.size(); ++i)
            candidates << i;
    }

    // Multiply-and-reject keeps the draw unbiased and the same for the same seed everywhere.
    std::mt19937 gen(seed);
    const quint64 n = static_cast<quint64>(candidates.size());
    quint64 m = static_cast<quint64>(static_cast<quint32>(gen())) * n;
    quint32 low = static_cast<quint32>(m);
    if (low < n) {
        const quint32 threshold = static_cast<quint32>((0x100000000ULL - n) % n);
        while (low < threshold) {
            m = static_cast<quint64>(static_cast<quint32>(gen())) * n;
            low = static_cast<quint32>(m);
        }
    }
    return notes.at(candidates.at(static_cast<int>(m >> 32)));
}

QList<Shown> remember(const QList<Shown> &history, const QString &path, qint64 nowMs, int maxSize)
{
    QList<Shown> out;
    for (const Shown &s : history) {
        if (s.path != path)
            out << s;
    }
    out << Shown{path, nowMs};
    if (maxSize > 0) {
        while (out.size() > maxSize) {
            int oldest = 0;
            for (int i = 1; i < out.size(); ++i) {
                if (out.at(i).at < out.at(oldest).at)
                    oldest = i;
            }
            out.removeAt(oldest);
        }
    }
    return out;
}

QString historyToJson(const QList<Shown> &history)
{
    QJsonArray arr;
    for (const Shown &s : history) {
        QJsonObject o;
        o.insert(QLatin1String("path"), s.path);
        o.insert(QLatin1String("at"), static_cast<qint64>(s.at));
        arr.append(o);
    }
    return QString::fromUtf8(QJsonDocument(arr).toJson(QJsonDocument::Compact));
}

} // namespace resurface
