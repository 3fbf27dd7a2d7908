#include "window/icons/colorlabels.h"

#include <QCoreApplication>

namespace colorlabels {

namespace {

struct Label
{
    const char *name;
    const char *hex;
    const char *display;
};

constexpr Label kLabels[] = {
    {"red", "#e57373", QT_TRANSLATE_NOOP("QObject", "Vermelho")},
    {"orange", "#ffb74d", QT_TRANSLATE_NOOP("QObject", "Laranja")},
    {"yellow", "#fff176", QT_TRANSLATE_NOOP("QObject", "Amarelo")},
    {"green", "#81c784", QT_TRANSLATE_NOOP("QObject", "Verde")},
    {"blue", "#64b5f6", QT_TRANSLATE_NOOP("QObject", "Azul")},
    {"purple", "#ba68c8", QT_TRANSLATE_NOOP("QObject", "Roxo")},
};

} // namespace

QList<QPair<QString, QString>> palette()
{
    QList<QPair<QString, QString>> out;
    for (const Label &l : kLabels)
        out.append({QLatin1String(l.name), QLatin1String(l.hex)});
    return out;
}

QString displayName(const QString &name)
{
    for (const Label &l : kLabels) {
        if (name == QLatin1String(l.name))
            return QCoreApplication::translate("QObject", l.display);
    }
    return name;
}

QString hexFor(const QString &name)
{
    for (const auto &[key, hex] : palette()) {
        if (key == name)
            return hex;
    }
    return QString();
}

} // namespace colorlabels
