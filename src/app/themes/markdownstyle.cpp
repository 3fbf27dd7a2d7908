#include "app/themes/markdownstyle.h"

#include "app/config/fonts.h"
#include "app/store/store.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

const char *const kColorKeys[8]
    = {"text", "heading", "link", "code", "codeBg", "quote", "markupDim", "markupActive"};

QColor *colorField(MarkdownColors &c, int i)
{
    QColor *fields[8] = {
        &c.text, &c.heading, &c.link, &c.code, &c.codeBg, &c.quote, &c.markupDim, &c.markupActive};
    return fields[i];
}

QString joinCanvasPalette(const QList<QColor> &colors)
{
    QStringList names;
    for (const QColor &c : colors)
        names.append(c.name());
    return names.join(QLatin1Char(','));
}

bool applicationLooksDark()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

} // namespace

MarkdownStyle &MarkdownStyle::instance()
{
    // The editor settings' dark flag is not built yet: the application palette stands in.
    static MarkdownStyle *style = new MarkdownStyle(&Store::instance(), applicationLooksDark());
    return *style;
}

MarkdownStyle::MarkdownStyle(Store *store, bool dark)
    : font(defaultFont())
    , m_store(store)
    , m_dark(dark)
{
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
    QFont f(QStringLiteral("Inter"));
    f.setPointSize(11);
    return f;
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
    if (!m_store->value(QStringLiteral("markdownStyle/name")).toString().isEmpty())
        return true;
    return !m_stored.sameEightColors(lightDefaults()) && !m_stored.sameEightColors(darkDefaults());
}

MarkdownColors MarkdownStyle::readColors(const QString &prefix,
                                         const MarkdownColors &defaults) const
{
    MarkdownColors out = defaults;
    MarkdownColors fallback = defaults;
    for (int i = 0; i < 8; ++i) {
        const QColor def = *colorField(fallback, i);
        const QString text
            = m_store->value(prefix + QLatin1String(kColorKeys[i]), def.name()).toString();
        const QColor parsed(text);
        *colorField(out, i) = parsed.isValid() ? parsed : def;
    }
    out.canvasLight.clear();
    out.canvasDark.clear();
    return out;
}

QList<QColor> MarkdownStyle::readCanvasPalette(const QString &key) const
{
    const QStringList parts
        = m_store->value(key).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    QList<QColor> out;
    for (const QString &part : parts) {
        const QColor c(part.trimmed());
        if (!c.isValid())
            return {};
        out.append(c);
    }
    return out.size() == 6 ? out : QList<QColor>();
}

void MarkdownStyle::migrateFamily()
{
    const QString guard = QStringLiteral("markdown/mig/inter-literata");
    if (m_store->value(guard).toBool())
        return;
    const QString familyKey = QStringLiteral("markdown/family");
    if (m_store->contains(familyKey)) {
        const QString family = m_store->value(familyKey).toString();
        if (family == QLatin1String("Segoe UI")
            && m_store->value(QStringLiteral("markdown/pointSize"), 11).toInt() == 11) {
            m_store->setValue(familyKey, QStringLiteral("Inter"));
        } else if (family == QLatin1String("Georgia")
                   && m_store->value(QStringLiteral("markdownStyle/name")).toString()
                          == QLatin1String("Serifado (Livro)")) {
            m_store->setValue(familyKey, QStringLiteral("Literata"));
        }
    }
    m_store->setValue(guard, true);
}

void MarkdownStyle::reload()
{
    migrateFamily();
    const QString familyKey = QStringLiteral("markdown/family");
    QString family;
    if (m_store->contains(familyKey)) {
        family = m_store->value(familyKey).toString();
        fonts::ensureBundledFont(family);
    } else if (fonts::ensureBundledFont(QStringLiteral("Inter"))) {
        family = QStringLiteral("Inter");
    } else {
        family = QFont().family();
    }
    int size = m_store->value(QStringLiteral("markdown/pointSize"), 11).toInt();
    if (size < 1)
        size = 11;
    font = QFont(family);
    font.setPointSize(size);

    m_stored = readColors(QStringLiteral("markdown/"), lightDefaults());
    m_stored.canvasLight = readCanvasPalette(QStringLiteral("markdown/canvasLight"));
    m_stored.canvasDark = readCanvasPalette(QStringLiteral("markdown/canvasDark"));
    m_custom = computeCustom();
}

void MarkdownStyle::save()
{
    m_store->setValue(QStringLiteral("markdown/family"), font.family());
    m_store->setValue(QStringLiteral("markdown/pointSize"), font.pointSize());
    for (int i = 0; i < 8; ++i) {
        m_store->setValue(QStringLiteral("markdown/") + QLatin1String(kColorKeys[i]),
                          colorField(m_stored, i)->name());
    }
    m_store->setValue(QStringLiteral("markdown/canvasLight"),
                      joinCanvasPalette(m_stored.canvasLight));
    m_store->setValue(QStringLiteral("markdown/canvasDark"),
                      joinCanvasPalette(m_stored.canvasDark));
}

void MarkdownStyle::publish()
{
    // The painters' style registry does not exist yet; views re-read the style on this signal.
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
    m_stored = readColors(QStringLiteral("markdownDark/"), darkDefaults());
    save();
    m_custom = computeCustom();
    publish();
}
