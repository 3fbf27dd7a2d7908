#include "app/core/notices/appactions.h"

#include <QUrl>

void AppActions::add(const QString &id, Handler handler)
{
    m_handlers.insert(id, std::move(handler));
}

bool AppActions::handle(const QString &action) const
{
    // The scheme must be exactly "app"; QUrl alone would accept it in any letter case.
    if (!action.startsWith(QLatin1String("app:")))
        return false;
    const QUrl url(action);
    if (url.scheme() != QLatin1String("app"))
        return false;
    const QString id = url.path();
    const QUrlQuery query(url);
    if (id.startsWith(QLatin1String("cloud-")) && syncEnabled && !syncEnabled()) {
        if (id == QLatin1String("cloud-account")) {
            if (openSettingsPage)
                openSettingsPage(kFeaturesPage);
            return true;
        }
        if (id != QLatin1String("cloud-recovery-alert"))
            return false;
    }
    const auto it = m_handlers.constFind(id);
    if (it == m_handlers.constEnd() || !*it)
        return false;
    return (*it)(query);
}

QString AppActions::make(const QString &id, const QList<QPair<QString, QString>> &parameters)
{
    QUrl url;
    url.setScheme(QStringLiteral("app"));
    url.setPath(id);
    if (!parameters.isEmpty()) {
        QUrlQuery query;
        // Every value is encoded completely, so that "%", "&", "#" and "+" keep no meaning.
        for (const auto &[name, value] : parameters)
            query.addQueryItem(name, QString::fromLatin1(QUrl::toPercentEncoding(value)));
        url.setQuery(query);
    }
    return url.toString(QUrl::FullyEncoded);
}

QString AppActions::value(const QUrlQuery &query, const QString &name)
{
    return query.queryItemValue(name, QUrl::FullyDecoded);
}

QString AppActions::pathValue(const QUrlQuery &query, const QString &name)
{
    return QUrl::fromPercentEncoding(query.queryItemValue(name, QUrl::FullyEncoded).toLatin1());
}
