#include "academic/docprofile.h"

#include "academic/binders/binder.h"
#include "academic/binders/binderoutline.h"
#include "academic/norms/layoutprofile.h"
#include "app/text/frontmatter.h"
#include "platform/regularfile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace docprofile {

namespace {

constexpr qint64 kIndexHeadBytes = 16384;

QString normNamedIn(const QString &text)
{
    for (const char *key : {"layout", "norma"}) {
        const QString value = frontmatter::value(text, QLatin1String(key)).trimmed();
        if (!value.isEmpty())
            return value;
    }
    return QString();
}

bool isSafeFileName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QLatin1String("..")))
        return false;
    for (QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || QStringLiteral("\\/:*?\"<>|").contains(c))
            return false;
    }
    return true;
}

} // namespace

QList<CatalogEntry> parseCatalog(const QByteArray &body)
{
    QList<CatalogEntry> out;
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject())
        return out;
    for (const QJsonValue &v : doc.object().value(QLatin1String("profiles")).toArray()) {
        const QJsonObject o = v.toObject();
        CatalogEntry e;
        e.file = o.value(QLatin1String("file")).toString().trimmed();
        e.name = o.value(QLatin1String("name")).toString().trimmed();
        e.description = o.value(QLatin1String("description")).toString().trimmed();
        const QJsonValue profile = o.value(QLatin1String("profile"));
        // The full profile reader comes with the norm dialogs; until then an object passes.
        if (!isSafeFileName(e.file) || !profile.isObject())
            continue;
        e.profile = QJsonDocument(profile.toObject()).toJson(QJsonDocument::Compact);
        if (e.name.isEmpty())
            e.name = e.file;
        out.append(e);
    }
    return out;
}

bool forWorkspace(const QString &root,
                  const QString &notePath,
                  const QString &noteText,
                  layoutprofile::Profile &out)
{
    QString key = normNamedIn(noteText);
    if (key.isEmpty() && !notePath.isEmpty()) {
        const QString binderRoot = binder::rootOf(notePath);
        QByteArray head;
        if (!binderRoot.isEmpty()
            && regularfile::readPrefix(binder::indexPath(binderRoot), kIndexHeadBytes, &head))
            key = normNamedIn(QString::fromUtf8(head));
    }
    static const QStringList kNone = {QStringLiteral("none"),
                                      QStringLiteral("nenhuma"),
                                      QStringLiteral("false"),
                                      QStringLiteral("não")};
    if (key.isEmpty() || kNone.contains(key.toLower()))
        return false;
    layoutprofile::Profile profile;
    if (root.isEmpty() || !layoutprofile::find(root, key, &profile))
        return false;
    out = profile;
    return true;
}

} // namespace docprofile
