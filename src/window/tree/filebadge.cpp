#include "window/tree/filebadge.h"

#include "app/text/jsonpeek.h"
#include "database/connections/connectionenv.h"
#include "database/connections/zucseam.h"
#include "window/tree/originindex.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>

namespace filebadge {

namespace {

// Current format version of ".zuh", ".zuc" and ".zus" files; newer files are not guessed at.
constexpr int kHttpFileVersion = 1;
constexpr int kConnectionFileVersion = 1;
constexpr int kSshFileVersion = 1;
constexpr qint64 kReadLimit = 65536;

bool newerThan(const QString &version, int current)
{
    bool ok = false;
    const int v = version.toInt(&ok, 10);
    return ok && v > current;
}

QList<Badge> httpBadges(const QHash<QString, QString> &fields, const QString &version)
{
    if (newerThan(version, kHttpFileVersion))
        return {};
    QList<Badge> out = environmentBadge(ConnectionEnv::fromKey(fields.value("environment")),
                                        QT_TRANSLATE_NOOP("FileBadge", "Ambiente: %1"));
    static const QRegularExpression methodPattern(QStringLiteral("^[A-Za-z]{1,16}$"));
    const QString method = fields.value(QStringLiteral("method"));
    if (methodPattern.match(method).hasMatch())
        out.append(methodBadge(method.toUpper()));
    return out;
}

QList<Badge> connectionBadges(const QHash<QString, QString> &fields, const QString &version)
{
    if (newerThan(version, kConnectionFileVersion))
        return {};
    QList<Badge> out = environmentBadge(ConnectionEnv::fromKey(fields.value("environment")),
                                        QT_TRANSLATE_NOOP("FileBadge", "Ambiente: %1"));
    out += driverBadge(fields.value(QStringLiteral("driver")));
    return out;
}

QList<Badge> sshBadges(const QHash<QString, QString> &fields, const QString &version)
{
    if (newerThan(version, kSshFileVersion))
        return {};
    return environmentBadge(ConnectionEnv::fromKey(fields.value("environment")),
                            QT_TRANSLATE_NOOP("FileBadge", "Ambiente: %1"));
}

const QList<Provider> &providers()
{
    static const QList<Provider> table = [] {
        QList<Provider> t;
        t.append({QStringLiteral(".zuh"),
                  {QStringLiteral("method"), QStringLiteral("environment")},
                  httpBadges,
                  {}});
        t.append({QStringLiteral(".zuc"),
                  {QStringLiteral("driver"), QStringLiteral("environment")},
                  connectionBadges,
                  {}});
        t.append({QStringLiteral(".zus"), {QStringLiteral("environment")}, sshBadges, {}});
        t.append({QStringLiteral(".sql"), {}, {}, sqlScriptBadges});
        return t;
    }();
    return table;
}

} // namespace

const Provider *providerFor(const QString &path)
{
    for (const Provider &p : providers()) {
        if (path.endsWith(p.suffix, Qt::CaseInsensitive))
            return &p;
    }
    return nullptr;
}

QList<Badge> environmentBadge(int environment, const char *toolTipFormat)
{
    if (environment != ConnectionEnv::Staging && environment != ConnectionEnv::Production)
        return {};
    Badge b;
    b.kind = Badge::Environment;
    b.environment = environment;
    b.text = ConnectionEnv::shortLabel(environment);
    b.toolTip = QCoreApplication::translate("FileBadge", toolTipFormat)
                    .arg(ConnectionEnv::label(environment));
    return {b};
}

QString methodLabel(const QString &upperMethod)
{
    if (upperMethod == QLatin1String("PATCH"))
        return QStringLiteral("PCH");
    if (upperMethod == QLatin1String("DELETE"))
        return QStringLiteral("DEL");
    if (upperMethod == QLatin1String("OPTIONS"))
        return QStringLiteral("OPT");
    return upperMethod.size() > 4 ? upperMethod.left(3) : upperMethod;
}

QColor methodColor(const QString &upperMethod)
{
    if (upperMethod == QLatin1String("GET"))
        return QColor(26, 127, 55);
    if (upperMethod == QLatin1String("POST"))
        return QColor(154, 103, 0);
    if (upperMethod == QLatin1String("PUT"))
        return QColor(9, 105, 218);
    if (upperMethod == QLatin1String("PATCH"))
        return QColor(130, 80, 223);
    if (upperMethod == QLatin1String("DELETE"))
        return QColor(207, 34, 46);
    return QColor(87, 96, 106);
}

Badge methodBadge(const QString &upperMethod)
{
    Badge b;
    b.kind = Badge::Info;
    b.text = methodLabel(upperMethod);
    b.toolTip = QCoreApplication::translate("FileBadge", "Método %1").arg(upperMethod);
    b.color = methodColor(upperMethod);
    b.colorOnDark = b.color.lighter(160);
    return b;
}

QList<Badge> driverBadge(const QString &driver)
{
    struct Row
    {
        const char *key;
        const char *text;
        const char *toolTip;
    };
    static const Row rows[] = {
        {"oracle", "ORA", "Oracle"},
        {"postgres", "PG", "PostgreSQL"},
        {"sqlserver", "MS", "SQL Server"},
        {"mysql", "MY", "MySQL/MariaDB"},
        {"sqlite", "SQLite", "SQLite"},
        {"duckdb", "DUK", "DuckDB"},
        {"odbc", "ODB", "ODBC"},
    };
    for (const Row &row : rows) {
        if (driver == QLatin1String(row.key)) {
            Badge b;
            b.kind = Badge::Info;
            b.text = QString::fromLatin1(row.text);
            b.toolTip = QString::fromLatin1(row.toolTip);
            b.color = QColor(87, 96, 106);
            b.colorOnDark = b.color.lighter(160);
            return {b};
        }
    }
    return {};
}

QList<Badge> sqlScriptBadges(const QString &path, const QString &root)
{
    int environment = OriginIndex::environmentFor(root, path);
    for (int loaded : zucseam::loadedEnvironmentsForScript(path))
        environment = std::max(environment, loaded);
    return environmentBadge(environment,
                            QT_TRANSLATE_NOOP("FileBadge", "Ambiente da conexão de origem: %1"));
}

bool isPlaceholder(const QString &)
{
    // Linux has no cloud placeholder attribute; files on disk are always present.
    return false;
}

CacheEntry readBadges(const QString &path, const CacheEntry &snapshot)
{
    CacheEntry result;
    const Provider *provider = providerFor(path);
    const QFileInfo info(path);
    if (!provider || !info.isFile())
        return result;
    result.modifiedMs = info.lastModified().toMSecsSinceEpoch();
    result.size = info.size();
    if (result.modifiedMs == snapshot.modifiedMs && result.size == snapshot.size) {
        result.badges = snapshot.badges;
        return result;
    }
    if (isPlaceholder(path) || provider->fields.isEmpty() || !provider->fromFields)
        return result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    const QByteArray head = file.read(kReadLimit);
    const auto found = jsonpeek::scalars(head, provider->fields + QStringList{"version"});
    QHash<QString, QString> fields;
    for (const QString &name : provider->fields) {
        auto it = found.constFind(name);
        if (it != found.cend() && it->kind == jsonpeek::Scalar::String)
            fields.insert(name, it->text);
    }
    QString version;
    auto v = found.constFind(QStringLiteral("version"));
    if (v != found.cend() && v->kind == jsonpeek::Scalar::Number)
        version = v->text;
    result.badges = provider->fromFields(fields, version);
    return result;
}

QFont badgeFont(const QFont &rowFont)
{
    QFont f(rowFont);
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * 0.78);
    else if (f.pixelSize() > 0)
        f.setPixelSize(std::max(8, int(f.pixelSize() * 0.78)));
    f.setBold(true);
    return f;
}

BadgeLayout layout(const QList<Badge> &badges,
                   const QFont &rowFont,
                   double nameWidth,
                   double minNameWidth,
                   double available)
{
    const QFontMetricsF metrics(badgeFont(rowFont));
    QList<PlacedBadge> primary;
    QList<PlacedBadge> secondary;
    for (const Badge &b : badges) {
        PlacedBadge p;
        static_cast<Badge &>(p) = b;
        p.width = metrics.horizontalAdvance(b.text) + 8;
        (b.kind == Badge::Environment ? primary : secondary).append(p);
    }
    double primarySum = 0;
    for (const PlacedBadge &p : std::as_const(primary))
        primarySum += p.width;
    if (primary.size() > 1)
        primarySum += 4 * (primary.size() - 1);

    BadgeLayout out;
    double pos = nameWidth;
    if (!primary.isEmpty() && pos + 6 + primarySum > available) {
        pos = std::max(available - 6 - primarySum, minNameWidth);
        if (pos + 6 + primarySum > available)
            return {};
        out.nameWidth = pos;
    }
    pos += 6;
    for (PlacedBadge &p : primary) {
        p.x = pos;
        pos += p.width + 4;
        out.badges.append(p);
    }
    if (out.nameWidth < 0) {
        for (PlacedBadge &p : secondary) {
            if (pos + p.width > available)
                break;
            p.x = pos;
            pos += p.width + 4;
            out.badges.append(p);
        }
    }
    return out;
}

void paint(
    QPainter *painter, const QRectF &rect, const Badge &badge, bool onDark, const QFont &rowFont)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QColor textColor;
    if (badge.kind == Badge::Environment) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(ConnectionEnv::color(badge.environment));
        painter->drawRoundedRect(rect, 3, 3);
        textColor = ConnectionEnv::textColor(badge.environment);
    } else {
        const QColor c = onDark ? badge.colorOnDark : badge.color;
        QColor outline = c;
        outline.setAlpha(150);
        painter->setPen(QPen(outline, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        textColor = c;
        textColor.setAlpha(255);
    }
    painter->setFont(badgeFont(rowFont));
    painter->setPen(textColor);
    painter->drawText(rect, Qt::AlignCenter, badge.text);
    painter->restore();
}

} // namespace filebadge
