#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>

class QPainter;

// Small labels after file names in the tree: the environment a file works against
// (staging, production) and what kind of request or database it reaches.
namespace filebadge {

struct Badge
{
    enum Kind : int { Environment = 0, Info = 1 };

    QString text;
    QString toolTip;
    int kind = Info;
    QColor color;
    QColor colorOnDark;
    int environment = 0;

    bool operator==(const Badge &o) const
    {
        return text == o.text && toolTip == o.toolTip && kind == o.kind && color == o.color
               && colorOnDark == o.colorOnDark && environment == o.environment;
    }
    bool operator!=(const Badge &o) const { return !(*this == o); }
};

struct Provider
{
    QString suffix;
    QStringList fields;
    std::function<QList<Badge>(const QHash<QString, QString> &fields, const QString &version)>
        fromFields;
    std::function<QList<Badge>(const QString &path, const QString &root)> fromPath;
};

struct CacheEntry
{
    QList<Badge> badges;
    qint64 modifiedMs = -1;
    qint64 size = -1;
    qint64 checkedAtMs = 0;
};

struct PlacedBadge : Badge
{
    double x = 0;
    double width = 0;
};

struct BadgeLayout
{
    double nameWidth = -1;
    QList<PlacedBadge> badges;
};

// The first provider whose suffix ends the path (case ignored), or null.
const Provider *providerFor(const QString &path);

BadgeLayout layout(const QList<Badge> &badges,
                   const QFont &rowFont,
                   double nameWidth,
                   double minNameWidth,
                   double available);
QFont badgeFont(const QFont &rowFont);
void paint(
    QPainter *painter, const QRectF &rect, const Badge &badge, bool onDark, const QFont &rowFont);

// True for a cloud file whose content is not on the disk; reading it would download it.
bool isPlaceholder(const QString &path);

// The rules, for the readers and their tests.
QList<Badge> environmentBadge(int environment, const char *toolTipFormat);
Badge methodBadge(const QString &upperMethod);
QString methodLabel(const QString &upperMethod);
QColor methodColor(const QString &upperMethod);
QList<Badge> driverBadge(const QString &driver);
QList<Badge> sqlScriptBadges(const QString &path, const QString &root);

// Reads the badges of one file (background thread); the snapshot spares unchanged files.
CacheEntry readBadges(const QString &path, const CacheEntry &snapshot);

} // namespace filebadge
