#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>

#include <functional>

// The application actions that notices carry: URL texts with the scheme "app" whose path names
// the action and whose query holds its parameters ("app:open-file?path=..."). Each action id
// is served by the handler registered for it; the subsystem that posts an action registers
// its handler, so an id without one is an action this build cannot perform.
class AppActions
{
public:
    using Handler = std::function<bool(const QUrlQuery &query)>;

    // Replaces the handler of the id.
    void add(const QString &id, Handler handler);
    bool contains(const QString &id) const { return m_handlers.contains(id); }

    // Performs an action text; true when it was recognised and acted on. Only the scheme
    // "app" counts ("orvelle:" links are followed by the window itself).
    bool handle(const QString &action) const;

    // While the sync feature group is off, "cloud-" actions do nothing, except that the
    // account action opens the features page and the recovery alert still shows.
    std::function<bool()> syncEnabled;
    std::function<void(int page)> openSettingsPage;

    // Builds an action text; every value is percent-encoded completely first, so that no
    // character of a path keeps a meaning in the query.
    static QString make(const QString &id, const QList<QPair<QString, QString>> &parameters = {});
    // A parameter read fully decoded ("provider", "model", "root").
    static QString value(const QUrlQuery &query, const QString &name);
    // A path parameter ("path", "note"): read encoded, then decoded once.
    static QString pathValue(const QUrlQuery &query, const QString &name);

    static constexpr int kFeaturesPage = 1;
    static constexpr int kSyncAccountPage = 11;

private:
    QHash<QString, Handler> m_handlers;
};
