#include "app/store/records.h"

#include "app/store/ndjson.h"
#include "app/text/textutil.h"
#include "platform/regularfile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonValue>
#include <QList>
#include <QRandomGenerator64>

#include <map>

namespace records {

namespace {

int versionOf(const QJsonObject &o)
{
    const QJsonValue v = o.value(QLatin1String("version"));
    if (!v.isDouble())
        return 0;
    const double d = v.toDouble();
    if (d != static_cast<double>(static_cast<long long>(d)) || d < -2147483648.0
        || d > 2147483647.0)
        return 0;
    return static_cast<int>(d);
}

QString textOf(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : QString();
}

bool isConflictMarker(const QByteArray &line)
{
    return line.startsWith("<<<<<<<") || line.startsWith("=======") || line.startsWith(">>>>>>>")
           || line.startsWith("|||||||");
}

} // namespace

QString newId()
{
    const quint64 ms = static_cast<quint64>(QDateTime::currentMSecsSinceEpoch());
    auto *rng = QRandomGenerator64::global();
    const quint32 r1 = rng->generate();
    const quint32 r2 = rng->generate();
    const quint32 r3 = rng->generate();

    unsigned char b[16];
    for (int i = 0; i < 6; ++i)
        b[i] = static_cast<unsigned char>(ms >> (8 * (5 - i)));
    b[6] = static_cast<unsigned char>(0x70 | ((r1 >> 24) & 0x0f));
    b[7] = static_cast<unsigned char>((r1 >> 16) & 0xff);
    b[8] = static_cast<unsigned char>(0x80 | ((r1 >> 8) & 0x3f));
    b[9] = static_cast<unsigned char>(r1 & 0xff);
    b[10] = static_cast<unsigned char>((r2 >> 24) & 0xff);
    b[11] = static_cast<unsigned char>((r2 >> 16) & 0xff);
    b[12] = static_cast<unsigned char>((r2 >> 8) & 0xff);
    b[13] = static_cast<unsigned char>(r2 & 0xff);
    b[14] = static_cast<unsigned char>((r3 >> 8) & 0xff);
    b[15] = static_cast<unsigned char>(r3 & 0xff);

    const QByteArray hex = QByteArray(reinterpret_cast<const char *>(b), 16).toHex();
    return QString::fromLatin1(hex.mid(0, 8) + '-' + hex.mid(8, 4) + '-' + hex.mid(12, 4) + '-'
                               + hex.mid(16, 4) + '-' + hex.mid(20, 12));
}

QString nowIso()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

bool isNewer(const QJsonObject &candidate, const QJsonObject &current)
{
    const int vc = versionOf(candidate);
    const int vr = versionOf(current);
    if (vc != vr)
        return vc > vr;
    const QString uc = textOf(candidate, "updatedAt");
    const QString ur = textOf(current, "updatedAt");
    if (uc != ur)
        return QString::compare(uc, ur, Qt::CaseSensitive) > 0;
    return QString::compare(
               textOf(candidate, "replica"), textOf(current, "replica"), Qt::CaseSensitive)
           > 0;
}

QByteArray mergeConflicted(const QByteArray &ours, const QByteArray &theirs)
{
    struct Entry
    {
        QJsonObject object;
        QByteArray line;
    };
    std::map<QString, Entry> byId;
    QList<QByteArray> carried;

    for (const QByteArray *text : {&ours, &theirs}) {
        const QList<QByteArray> lines = text->split('\n');
        for (const QByteArray &raw : lines) {
            const QByteArray line = raw.trimmed();
            if (line.isEmpty() || isConflictMarker(line))
                continue;
            QJsonParseError err;
            const QJsonDocument doc = QJsonDocument::fromJson(line, &err);
            if (err.error != QJsonParseError::NoError || !doc.isObject()) {
                carried.append(line);
                continue;
            }
            const QJsonObject obj = doc.object();
            const QString id = obj.value(QLatin1String("id")).toString();
            if (id.isEmpty()) {
                carried.append(line);
                continue;
            }
            auto it = byId.find(id);
            if (it == byId.end())
                byId.emplace(id, Entry{obj, line});
            else if (isNewer(obj, it->second.object))
                it->second = Entry{obj, line};
        }
    }

    QByteArray out;
    for (const auto &[id, entry] : byId) {
        out += entry.line;
        out += '\n';
    }
    return textutil::appendNewLines(out, carried);
}

QString findRecordJson(const QByteArray &ndjson, const QString &id)
{
    const QList<QByteArray> lines = ndjson.split('\n');
    for (const QByteArray &raw : lines) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty())
            continue;
        const QJsonDocument doc = QJsonDocument::fromJson(line);
        if (!doc.isObject())
            continue;
        if (doc.object().value(QLatin1String("id")).toString() == id)
            return QString::fromUtf8(doc.toJson(QJsonDocument::Indented));
    }
    return QString();
}

QList<QJsonObject> readWinning(const QString &path)
{
    constexpr qint64 kMaxRecordFileBytes = 64 * 1024 * 1024;
    QByteArray bytes;
    if (!QFileInfo::exists(path) || !regularfile::read(path, kMaxRecordFileBytes, &bytes))
        return {};
    QList<QJsonObject> out;
    QHash<QString, qsizetype> indexOf;
    for (const QJsonObject &object : ndjson::parseRecords(bytes).objects) {
        const QString id = object.value(QLatin1String("id")).toString();
        if (id.isEmpty())
            continue;
        const auto it = indexOf.constFind(id);
        if (it == indexOf.constEnd()) {
            indexOf.insert(id, out.size());
            out << object;
        } else if (isNewer(object, out.at(*it))) {
            out[*it] = object;
        }
    }
    return out;
}

} // namespace records
