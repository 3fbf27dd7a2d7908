#include "app/catalogs/updatefeed.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace updatefeed {

namespace {

long long leadingNumber(const QString &part)
{
    long long n = 0;
    for (QChar c : part) {
        if (!c.isDigit() || c.unicode() > '9')
            break;
        n = n * 10 + (c.unicode() - '0');
        if (n > 1000000000000LL)
            break;
    }
    return n;
}

} // namespace

Entry parse(const QByteArray &body)
{
    Entry r;
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject())
        return r;
    const QJsonObject o = doc.object();
    r.version = o.value(QLatin1String("version")).toString();
    r.name = o.value(QLatin1String("name")).toString();
    r.url = o.value(QLatin1String("url")).toString();
    r.notes = o.value(QLatin1String("notes")).toString();
    return r;
}

bool isNewer(const QString &current, const QString &candidate)
{
    if (candidate.isEmpty() || candidate == current)
        return false;
    const QStringList a = current.split(QLatin1Char('.'));
    const QStringList b = candidate.split(QLatin1Char('.'));
    const qsizetype n = std::max(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const long long x = i < a.size() ? leadingNumber(a.at(i)) : 0;
        const long long y = i < b.size() ? leadingNumber(b.at(i)) : 0;
        if (x != y)
            return x < y;
    }
    return false;
}

QHash<QString, QString> catalogHashes(const QByteArray &body)
{
    QHash<QString, QString> out;
    const QJsonObject catalogs
        = QJsonDocument::fromJson(body).object().value(QLatin1String("catalogs")).toObject();
    for (auto it = catalogs.begin(); it != catalogs.end(); ++it) {
        QString sum = it.value().isObject()
                          ? it.value().toObject().value(QLatin1String("sha256")).toString()
                          : it.value().toString();
        sum = sum.trimmed().toLower();
        if (!it.key().isEmpty() && !sum.isEmpty())
            out.insert(it.key(), sum);
    }
    return out;
}

} // namespace updatefeed
