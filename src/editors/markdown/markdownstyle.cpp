#include "editors/markdown/markdownstyle.h"

#include "app/fontconfig.h"
#include "app/fonts.h"
#include "app/store.h"

#include <QGuiApplication>
#include <QStringList>

namespace {

const char *const kKeys[8]
    = {"text", "heading", "link", "code", "codeBg", "quote", "markupDim", "markupActive"};

QColor *field(MarkdownColors &c, int i)
{
    QColor *fields[8] = {
        &c.text, &c.heading, &c.link, &c.code, &c.codeBg, &c.quote, &c.markupDim, &c.markupActive};
    return fields[i];
}

MarkdownColors readColors(const char *prefix, const MarkdownColors &defaults)
{
    MarkdownColors out = defaults;
    out.canvasLight.clear();
    out.canvasDark.clear();
    for (int i = 0; i < 8; ++i) {
        const QString key = QLatin1String(prefix) + QLatin1String(kKeys[i]);
        const QColor fallback = *field(out, i);
        const QColor c
            = QColor::fromString(Store::instance().value(key, fallback.name()).toString());
        *field(out, i) = c.isValid() ? c : fallback;
    }
    return out;
}

QList<QColor> readCanvasPalette(const char *key)
{
    const QString text = Store::instance().value(QLatin1String(key)).toString();
    QList<QColor> out;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QColor c = QColor::fromString(part.trimmed());
        if (!c.isValid())
            return {};
        out.append(c);
    }
    return out.size() == 6 ? out : QList<QColor>();
}

QString joinCanvasPalette(const QList<QColor> &list)
{
    QStringList names;
    for (const QColor &c : list)
        names.append(c.name());
    return names.join(QLatin1Char(','));
}

} // namespace

MarkdownStyle &MarkdownStyle::instance()
{
    static MarkdownStyle *const style = new MarkdownStyle;
    return *style;
}

MarkdownStyle::MarkdownStyle()
    : font(defaultFont())
{
    m_dark = FontConfig::instance().appDark();
    reload();
}

MarkdownColors MarkdownStyle::lightDefaults()
{
    MarkdownColors c;
    c.text = QColor(43, 43, 43);
    c.heading = QColor(26, 26, 26);
    c.link = QColor(37, 99, 235);
    c.code = QColor(181, 68, 78);
    c.codeBg = QColor(242, 242, 242);
    c.quote = QColor(106, 115, 125);
    c.markupDim = QColor(195, 195, 195);
    c.markupActive = QColor(110, 110, 110);
    return c;
}

MarkdownColors MarkdownStyle::darkDefaults()
{
    MarkdownColors c;
    c.text = QColor(212, 212, 212);
    c.heading = QColor(234, 234, 234);
    c.link = QColor(78, 161, 255);
    c.code = QColor(206, 145, 120);
    c.codeBg = QColor(45, 45, 45);
    c.quote = QColor(154, 163, 173);
    c.markupDim = QColor(90, 90, 90);
    c.markupActive = QColor(154, 154, 154);
    return c;
}

QFont MarkdownStyle::defaultFont()
{
    return QFont(QStringLiteral("Inter"), 11);
}

MarkdownColors MarkdownStyle::colors(int mode) const
{
    if (m_custom)
        return m_stored;
    MarkdownColors c = (mode == 1 || (mode == 2 && m_dark)) ? darkDefaults() : lightDefaults();
    c.canvasLight = m_stored.canvasLight;
    c.canvasDark = m_stored.canvasDark;
    return c;
}

bool MarkdownStyle::computeCustom() const
{
    if (!Store::instance().value(QStringLiteral("markdownStyle/name")).toString().isEmpty())
        return true;
    return !m_stored.sameEightColors(lightDefaults()) && !m_stored.sameEightColors(darkDefaults());
}

void MarkdownStyle::migrateFamily()
{
    Store &store = Store::instance();
    if (store.value(QStringLiteral("markdown/mig/inter-literata")).toBool())
        return;
    if (store.contains(QStringLiteral("markdown/family"))) {
        const QString family = store.value(QStringLiteral("markdown/family")).toString();
        if (family == QLatin1String("Segoe UI")
            && store.value(QStringLiteral("markdown/pointSize"), 11).toInt() == 11)
            store.setValue(QStringLiteral("markdown/family"), QStringLiteral("Inter"));
        else if (family == QLatin1String("Georgia")
                 && store.value(QStringLiteral("markdownStyle/name")).toString()
                        == QLatin1String("Serifado (Livro)"))
            store.setValue(QStringLiteral("markdown/family"), QStringLiteral("Literata"));
    }
    store.setValue(QStringLiteral("markdown/mig/inter-literata"), true);
}

void MarkdownStyle::reload()
{
    migrateFamily();
    Store &store = Store::instance();
    QString family;
    if (store.contains(QStringLiteral("markdown/family"))) {
        family = store.value(QStringLiteral("markdown/family")).toString();
        fonts::ensureBundledFont(family);
    } else if (fonts::ensureBundledFont(QStringLiteral("Inter"))) {
        family = QStringLiteral("Inter");
    } else {
        family = QGuiApplication::font().family();
    }
    int size = store.value(QStringLiteral("markdown/pointSize"), 11).toInt();
    if (size < 1)
        size = 11;
    font = QFont(family, size);

    m_stored = readColors("markdown/", lightDefaults());
    m_stored.canvasLight = readCanvasPalette("markdown/canvasLight");
    m_stored.canvasDark = readCanvasPalette("markdown/canvasDark");
    m_custom = computeCustom();
}

void MarkdownStyle::save()
{
    Store &store = Store::instance();
    store.setValue(QStringLiteral("markdown/family"), font.family());
    store.setValue(QStringLiteral("markdown/pointSize"), font.pointSize());
    for (int i = 0; i < 8; ++i)
        store.setValue(QStringLiteral("markdown/") + QLatin1String(kKeys[i]),
                       field(m_stored, i)->name());
    store.setValue(QStringLiteral("markdown/canvasLight"), joinCanvasPalette(m_stored.canvasLight));
    store.setValue(QStringLiteral("markdown/canvasDark"), joinCanvasPalette(m_stored.canvasDark));
}

void MarkdownStyle::publish()
{
    emit changed();
}

void MarkdownStyle::setStyle(const QFont &newFont, const MarkdownColors &newColors)
{
    fonts::ensureBundledFont(newFont.family());
    const bool sameFont
        = newFont.family() == font.family() && newFont.pointSize() == font.pointSize();
    const bool sameColors = colors(2) == newColors;
    if (sameFont && sameColors)
        return;
    font = newFont;
    if (!sameColors) {
        m_stored = newColors;
        m_custom = computeCustom();
    }
    save();
    publish();
}

void MarkdownStyle::setDark(int kind)
{
    const bool dark = kind == 1;
    if (dark == m_dark)
        return;
    m_dark = dark;
    if (!m_custom)
        publish();
}

void MarkdownStyle::refreshCustom()
{
    const bool custom = computeCustom();
    if (custom == m_custom)
        return;
    const MarkdownColors before = colors(2);
    if (custom) {
        m_stored = before;
        save();
    }
    m_custom = custom;
    if (colors(2) != before)
        publish();
}

void MarkdownStyle::migrateDarkColors(int kind)
{
    if (kind != 1)
        return;
    m_stored = readColors("markdownDark/", darkDefaults());
    save();
    m_custom = computeCustom();
    publish();
}
