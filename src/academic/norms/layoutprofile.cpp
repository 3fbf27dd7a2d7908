#include "academic/norms/layoutprofile.h"

#include "academic/templates/notetemplate.h"
#include "platform/regularfile.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

namespace layoutprofile {

namespace {

constexpr qint64 kMaxFileBytes = 1048576;

double numberOr(const QJsonObject &object, const char *member, double fallback)
{
    const QJsonValue value = object.value(QLatin1String(member));
    return value.isDouble() ? value.toDouble() : fallback;
}

// Absent or null gives 1; a whole number from 1 up gives itself; anything else the largest.
int schemaOf(const QJsonValue &value)
{
    if (value.isUndefined() || value.isNull())
        return 1;
    const double number = value.toDouble(-1);
    if (!value.isDouble() || number < 1 || number >= std::numeric_limits<int>::max()
        || number != double(qint64(number)))
        return std::numeric_limits<int>::max();
    return int(number);
}

} // namespace

Profile parse(const QByteArray &bytes, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        if (error)
            *error = QStringLiteral("invalid JSON: %1").arg(parseError.errorString());
        return {};
    }
    const QJsonObject root = document.object();
    if (schemaOf(root.value(QLatin1String("schema"))) >= 2) {
        if (error)
            *error = QStringLiteral("newer profile version");
        return {};
    }
    Profile profile;
    profile.key = root.value(QLatin1String("key")).toString().trimmed().toLower();
    if (profile.key.isEmpty()) {
        if (error)
            *error = QStringLiteral("profile without key");
        return {};
    }
    const QJsonValue name = root.value(QLatin1String("name"));
    profile.name = name.isString() ? name.toString() : profile.key;

    const QJsonObject page = root.value(QLatin1String("page")).toObject();
    const QJsonValue paper = page.value(QLatin1String("paper"));
    if (paper.isString())
        profile.paper = paper.toString();
    const QJsonObject margins = page.value(QLatin1String("margins")).toObject();
    profile.marginTop = numberOr(margins, "top", profile.marginTop);
    profile.marginBottom = numberOr(margins, "bottom", profile.marginBottom);
    profile.marginLeft = numberOr(margins, "inner", numberOr(margins, "left", profile.marginLeft));
    profile.marginRight
        = numberOr(margins, "outer", numberOr(margins, "right", profile.marginRight));

    const QJsonObject text = root.value(QLatin1String("text")).toObject();
    const QJsonValue font = text.value(QLatin1String("font"));
    if (font.isString()) {
        profile.fonts = {font.toString()};
    } else if (font.isArray()) {
        profile.fonts.clear();
        for (const QJsonValue &entry : font.toArray()) {
            const QString family = entry.toString().trimmed();
            if (!family.isEmpty())
                profile.fonts << family;
        }
    }
    profile.fontSize = numberOr(text, "size", profile.fontSize);
    return profile;
}

QString folder(const QString &root)
{
    const QString templates = notetemplate::templatesDir(root);
    return templates.isEmpty() ? QString() : templates + QStringLiteral("/Normas");
}

Profile loadFile(const QString &path, QString *error)
{
    QByteArray bytes;
    if (!regularfile::read(path, kMaxFileBytes, &bytes)) {
        if (error)
            *error = QStringLiteral("unreadable profile: %1").arg(path);
        return {};
    }
    QString problem;
    Profile profile = parse(bytes, &problem);
    if (error)
        *error = profile.key.isEmpty() ? problem : QString();
    return profile;
}

bool find(const QString &root, const QString &name, Profile *out, QString *error)
{
    const QString wanted = name.trimmed();
    const QString norms = folder(root);
    const auto notFound = [&] {
        if (error && !wanted.isEmpty())
            *error = QStringLiteral("profile not found: %1").arg(wanted);
        return false;
    };
    if (wanted.isEmpty() || norms.isEmpty())
        return notFound();
    // The name comes from a note: only a plain file name may pick a file of the folder.
    const bool plain = !wanted.contains(QLatin1Char('/')) && !wanted.contains(QLatin1Char('\\'))
                       && wanted != QLatin1String("..");
    const QString own = plain ? QDir(norms).filePath(wanted + QStringLiteral(".json")) : QString();
    QStringList candidates;
    if (plain && QFileInfo(own).isFile())
        candidates << own;
    const QFileInfoList files = QDir(norms).entryInfoList(
        {QStringLiteral("*.json")}, QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &info : files) {
        const QString path = info.absoluteFilePath();
        if (!candidates.contains(path))
            candidates << path;
    }
    for (const QString &path : std::as_const(candidates)) {
        QString problem;
        const Profile profile = loadFile(path, &problem);
        const bool named = path == own;
        if (!named && profile.key.compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        // A broken file named after the norm hides a valid one of the same key.
        if (profile.key.isEmpty()) {
            if (error)
                *error = problem;
            return false;
        }
        if (out)
            *out = profile;
        return true;
    }
    return notFound();
}

} // namespace layoutprofile
