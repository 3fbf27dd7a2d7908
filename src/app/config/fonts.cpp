#include "app/config/fonts.h"

#include "app/store/apppaths.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QList>
#include <QWidget>

#include <mutex>

namespace fonts {

namespace {

struct Shipped
{
    const char *family;
    const char *folder;
    const char *prefix;
    // The Debian-packaged family that stands in when the program's own files are absent.
    const char *packaged;
};

// Cascadia Mono, Literata and Excalifont are not packaged in Debian 12; the nearest packaged
// families stand in for them under their own names.
const Shipped kShipped[4] = {
    {"Inter", "inter", "Inter", "Inter"},
    {"Cascadia Mono", "cascadia-mono", "CascadiaMono", "JetBrains Mono"},
    {"Literata", "literata", "Literata", "DejaVu Serif"},
    {"Excalifont", "excalifont", "Excalifont", "DejaVu Sans"},
};

// Windows system families the program names, and their packaged stand-ins here.
struct Standin
{
    const char *family;
    const char *packaged;
};
const Standin kSystemStandins[] = {
    {"Segoe UI", "Inter"},
    {"Segoe UI Semibold", "Inter"},
    {"Consolas", "JetBrains Mono"},
    {"Courier New", "DejaVu Sans Mono"},
    {"Georgia", "DejaVu Serif"},
    {"Microsoft YaHei UI", "Noto Sans CJK SC"},
    {"Microsoft YaHei", "Noto Sans CJK SC"},
    {"Yu Gothic UI", "Noto Sans CJK JP"},
    {"Meiryo UI", "Noto Sans CJK JP"},
    {"Malgun Gothic", "Noto Sans CJK KR"},
};

struct State
{
    int load = 0; // 0 not tried, 1 loaded, -1 failed
    bool temporary = false;
    bool substituted = false;
    QList<int> ids;
};

State g_state[4];
int g_holders = 0;
bool g_systemStandinsInstalled = false;

bool noBundledFonts()
{
    static const bool value = qEnvironmentVariableIsSet("ZU_NO_BUNDLED_FONTS");
    return value;
}

void installSystemStandins()
{
    if (g_systemStandinsInstalled)
        return;
    g_systemStandinsInstalled = true;
    // These are plain family names, never aliases such as "monospace": one look at the
    // installed families answers them, where hasFamily would ask fontconfig's substitution
    // rules for each name, most of the start-up's font time.
    const QStringList installed = QFontDatabase::families();
    const auto has = [&installed](const char *name) {
        return installed.contains(QLatin1String(name), Qt::CaseInsensitive);
    };
    for (const Standin &s : kSystemStandins) {
        if (!has(s.family) && has(s.packaged))
            QFont::insertSubstitution(QLatin1String(s.family), QLatin1String(s.packaged));
    }
}

void release()
{
    if (--g_holders > 0)
        return;
    for (State &s : g_state) {
        if (!s.temporary)
            continue;
        for (int id : std::as_const(s.ids))
            QFontDatabase::removeApplicationFont(id);
        s.ids.clear();
        s.temporary = false;
        s.load = 0;
    }
}

} // namespace

QString packagedFamilyFor(const QString &family)
{
    for (const Shipped &s : kShipped) {
        if (family.compare(QLatin1String(s.family), Qt::CaseInsensitive) == 0)
            return QLatin1String(s.packaged);
    }
    for (const Standin &s : kSystemStandins) {
        if (family.compare(QLatin1String(s.family), Qt::CaseInsensitive) == 0)
            return QLatin1String(s.packaged);
    }
    return family;
}

bool loadShippedFont(int index, bool temporary)
{
    if (index < 0 || index > 3)
        return false;
    State &st = g_state[index];
    if (st.load != 0) {
        if (!temporary)
            st.temporary = false;
        return st.load == 1;
    }
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    if (noBundledFonts())
        return false;

    const Shipped &s = kShipped[index];
    const QString family = QLatin1String(s.family);
    bool available = false;
    const QString dir = apppaths::appDir() + QStringLiteral("/data/fonts/")
                        + QLatin1String(s.folder) + QLatin1Char('/');
    for (const char *style : {"Regular", "Bold", "Italic", "BoldItalic"}) {
        const QString file = dir + QLatin1String(s.prefix) + QLatin1Char('-') + QLatin1String(style)
                             + QStringLiteral(".ttf");
        if (!QFile::exists(file))
            continue;
        const int id = QFontDatabase::addApplicationFont(file);
        if (id < 0)
            continue;
        st.ids.append(id);
        if (QFontDatabase::applicationFontFamilies(id).contains(family))
            available = true;
    }
    // Without the program's own files the family comes from its Debian font package, under
    // the program's name through a font substitution.
    if (!available) {
        const QString packaged = QLatin1String(s.packaged);
        if (packaged == family) {
            available = QFontDatabase::hasFamily(family);
        } else if (QFontDatabase::hasFamily(packaged)) {
            if (!st.substituted) {
                QFont::insertSubstitution(family, packaged);
                st.substituted = true;
            }
            available = true;
        }
    }
    st.load = available ? 1 : -1;
    st.temporary = available && temporary;
    return available;
}

bool ensureBundledFont(const QString &family)
{
    const QString name = family.trimmed();
    for (int i = 0; i < 4; ++i) {
        if (name.compare(QLatin1String(kShipped[i].family), Qt::CaseInsensitive) == 0)
            return loadShippedFont(i, false);
    }
    return false;
}

void loadStartupFonts()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        installSystemStandins();
    loadShippedFont(0, false);
    loadShippedFont(1, false);
}

void holdShippedFonts(QWidget *widget)
{
    for (int i = 0; i < 4; ++i)
        loadShippedFont(i, true);
    ++g_holders;
    if (widget)
        QObject::connect(widget, &QObject::destroyed, [] { release(); });
    else
        release();
}

QStringList monospaceFamilies()
{
    static std::once_flag once;
    static QStringList list;
    std::call_once(once, [] {
        list = {QStringLiteral("Cascadia Mono"), QStringLiteral("Consolas")};
        const QString fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
        if (!fixed.isEmpty() && !list.contains(fixed, Qt::CaseInsensitive))
            list.append(fixed);
    });
    return list;
}

QFont monospaceFont(int pointSize)
{
    QFont f;
    f.setFamilies(monospaceFamilies());
    f.setStyleHint(QFont::Monospace, QFont::PreferDefault);
    f.setFixedPitch(true);
    if (pointSize > 0)
        f.setPointSize(pointSize);
    return f;
}

QString defaultMonospaceFamily()
{
    static std::once_flag once;
    static QString value;
    std::call_once(once, [] {
        QStringList parts;
        for (const QString &f : monospaceFamilies())
            parts.append(QLatin1Char('\'') + f + QLatin1Char('\''));
        parts.append(QStringLiteral("monospace"));
        value = parts.join(QStringLiteral(", "));
    });
    return value;
}

void installCjkFallbacks(const QString &language)
{
    QStringList families;
    if (language.startsWith(QLatin1String("zh")))
        families = {QStringLiteral("Microsoft YaHei UI"), QStringLiteral("Microsoft YaHei")};
    else if (language.startsWith(QLatin1String("ja")))
        families = {QStringLiteral("Yu Gothic UI"), QStringLiteral("Meiryo UI")};
    else if (language.startsWith(QLatin1String("ko")))
        families = {QStringLiteral("Malgun Gothic")};
    if (families.isEmpty())
        return;
    // Qt 6.4 has no per-script fall-back list; substitutes of the interface family are tried
    // glyph by glyph before the system's own fall-backs, which gives the same preference.
    QStringList resolved;
    for (const QString &f : std::as_const(families)) {
        const QString p = QFontDatabase::hasFamily(f) ? f : packagedFamilyFor(f);
        if (!resolved.contains(p))
            resolved.append(p);
    }
    const QString uiFamily = QGuiApplication::font().family();
    QStringList targets = {uiFamily, QStringLiteral("Inter")};
    targets.removeDuplicates();
    for (const QString &t : std::as_const(targets))
        QFont::insertSubstitutions(t, resolved);
}

} // namespace fonts
