#include "app/config/fontconfig.h"

#include "app/config/fonts.h"
#include "app/store/store.h"
#include "app/themes/markdownstyle.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QPalette>

namespace {

const char *const kSyntaxKeys[6] = {"syntax/comment",
                                    "syntax/keyword",
                                    "syntax/string",
                                    "syntax/number",
                                    "syntax/preprocessor",
                                    "syntax/type"};
const char *const kSyntaxDarkKeys[6] = {"syntaxDark/comment",
                                        "syntaxDark/keyword",
                                        "syntaxDark/string",
                                        "syntaxDark/number",
                                        "syntaxDark/preprocessor",
                                        "syntaxDark/type"};

QColor readColor(const char *key, const QColor &fallback)
{
    const QString text = Store::instance().value(QLatin1String(key)).toString();
    const QColor c = QColor::fromString(text);
    return c.isValid() ? c : fallback;
}

bool paletteIsDark()
{
    return QApplication::palette().color(QPalette::Window).lightness() < 128;
}

// Follows the application palette so automatic editor and Markdown colours track it.
class AppPaletteWatch : public QObject
{
public:
    explicit AppPaletteWatch(QObject *parent)
        : QObject(parent)
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ApplicationPaletteChange && watched == qApp) {
            const bool dark = paletteIsDark();
            FontConfig::instance().setAppDark(dark);
            MarkdownStyle::instance().setDark(dark ? 1 : 0);
        }
        return false;
    }
};

} // namespace

SyntaxColors SyntaxColors::lightSet()
{
    return {{QColor(0x00, 0x80, 0x00),
             QColor(0x00, 0x00, 0xff),
             QColor(0xa3, 0x15, 0x15),
             QColor(0xb3, 0x54, 0x00),
             QColor(0x80, 0x80, 0x80),
             QColor(0x26, 0x7f, 0x99)}};
}

SyntaxColors SyntaxColors::darkSet()
{
    return {{QColor(0x6a, 0x99, 0x55),
             QColor(0x56, 0x9c, 0xd6),
             QColor(0xce, 0x91, 0x78),
             QColor(0xb5, 0xce, 0xa8),
             QColor(0xc5, 0x86, 0xc0),
             QColor(0x4e, 0xc9, 0xb0)}};
}

FontConfig &FontConfig::instance()
{
    static FontConfig *const config = [] {
        auto *c = new FontConfig;
        if (qApp) {
            c->m_appDark = paletteIsDark();
            qApp->installEventFilter(new AppPaletteWatch(c));
        }
        c->load();
        return c;
    }();
    return *config;
}

FontConfig::FontConfig() = default;

bool FontConfig::resolveDark(int mode) const
{
    return mode == 1 || (mode == 2 && m_appDark);
}

QColor FontConfig::textColor(int mode) const
{
    if (m_custom)
        return m_text;
    return resolveDark(mode) ? QColor(0xd4, 0xd4, 0xd4) : QColor(0, 0, 0);
}

QColor FontConfig::paperColor(int mode) const
{
    if (m_custom)
        return m_paper;
    return resolveDark(mode) ? QColor(0x1e, 0x1e, 0x1e) : QColor(0xff, 0xff, 0xff);
}

SyntaxColors FontConfig::syntaxColors(int mode) const
{
    if (m_custom)
        return m_syntax;
    return resolveDark(mode) ? SyntaxColors::darkSet() : SyntaxColors::lightSet();
}

void FontConfig::load()
{
    Store &store = Store::instance();
    if (!store.value(QStringLiteral("editorFont/mig/cascadia-mono")).toBool()) {
        if (store.contains(QStringLiteral("editorFont/family"))
            && store.value(QStringLiteral("editorFont/family")).toString()
                   == QLatin1String("Courier New")
            && store.value(QStringLiteral("editorFont/pointSize"), 10).toInt() == 10)
            store.setValue(QStringLiteral("editorFont/family"), QStringLiteral("Cascadia Mono"));
        store.setValue(QStringLiteral("editorFont/mig/cascadia-mono"), true);
    }

    QString family;
    if (store.contains(QStringLiteral("editorFont/family"))) {
        family = store.value(QStringLiteral("editorFont/family")).toString();
    } else if (fonts::ensureBundledFont(QStringLiteral("Cascadia Mono"))) {
        family = QStringLiteral("Cascadia Mono");
    } else {
        for (const QString &f : fonts::monospaceFamilies()) {
            if (f.compare(QLatin1String("Cascadia Mono"), Qt::CaseInsensitive) != 0
                && QFontDatabase::hasFamily(f)) {
                family = f;
                break;
            }
        }
        if (family.isEmpty())
            family = QStringLiteral("Cascadia Mono");
    }
    fonts::ensureBundledFont(family);
    int size = store.value(QStringLiteral("editorFont/pointSize"), 10).toInt();
    if (size <= 0)
        size = 10;
    m_font = QFont(family, size, QFont::Normal, false);
    m_font.setFixedPitch(true);

    m_text = readColor("editorFont/color", QColor(0, 0, 0));
    m_paper = readColor("editorFont/paper", QColor(0xff, 0xff, 0xff));
    const SyntaxColors light = SyntaxColors::lightSet();
    for (int i = 0; i < 6; ++i)
        m_syntax.colors[i] = readColor(kSyntaxKeys[i], light.colors[i]);

    if (!store.value(QStringLiteral("syntax/mig/number-b35400")).toBool()) {
        if (m_syntax.colors[3] == QColor(0xff, 0x80, 0x00)) {
            m_syntax.colors[3] = QColor(0xb3, 0x54, 0x00);
            if (store.contains(QStringLiteral("syntax/number")))
                store.setValue(QStringLiteral("syntax/number"), QStringLiteral("#b35400"));
        }
        store.setValue(QStringLiteral("syntax/mig/number-b35400"), true);
    }
    m_custom = detectCustomColors();
}

bool FontConfig::detectCustomColors() const
{
    if (!Store::instance().value(QStringLiteral("codeStyle/name")).toString().isEmpty())
        return true;
    if (m_text == QColor(0, 0, 0) && m_paper == QColor(0xff, 0xff, 0xff)
        && m_syntax == SyntaxColors::lightSet())
        return false;
    if (m_text == QColor(0xd4, 0xd4, 0xd4) && m_paper == QColor(0x1e, 0x1e, 0x1e)
        && m_syntax == SyntaxColors::darkSet())
        return false;
    return true;
}

void FontConfig::save()
{
    Store &store = Store::instance();
    store.setValue(QStringLiteral("editorFont/family"), m_font.family());
    store.setValue(QStringLiteral("editorFont/pointSize"), m_font.pointSize());
    store.setValue(QStringLiteral("editorFont/color"), m_text.name());
    store.setValue(QStringLiteral("editorFont/paper"), m_paper.name());
    for (int i = 0; i < 6; ++i)
        store.setValue(QLatin1String(kSyntaxKeys[i]), m_syntax.colors[i].name());
}

void FontConfig::freezeDefaults()
{
    if (m_custom)
        return;
    m_text = textColor(2);
    m_paper = paperColor(2);
    m_syntax = syntaxColors(2);
}

void FontConfig::notify()
{
    if (m_hold > 0)
        m_pending = true;
    else
        emit changed();
}

void FontConfig::setTextColor(const QColor &color)
{
    if (color == textColor(2))
        return;
    freezeDefaults();
    m_text = color;
    save();
    m_custom = detectCustomColors();
    notify();
}

void FontConfig::setPaperColor(const QColor &color)
{
    if (color == paperColor(2))
        return;
    freezeDefaults();
    m_paper = color;
    save();
    m_custom = detectCustomColors();
    notify();
}

void FontConfig::setSyntaxColors(const SyntaxColors &colors)
{
    if (colors == syntaxColors(2))
        return;
    freezeDefaults();
    m_syntax = colors;
    save();
    m_custom = detectCustomColors();
    notify();
}

void FontConfig::setEditorFont(const QFont &font)
{
    fonts::ensureBundledFont(font.family());
    if (font.family() == m_font.family() && font.pointSize() == m_font.pointSize())
        return;
    m_font = font;
    m_font.setFixedPitch(true);
    save();
    notify();
}

void FontConfig::setAppDark(bool dark)
{
    if (dark == m_appDark)
        return;
    m_appDark = dark;
    if (!m_custom)
        notify();
}

void FontConfig::refreshCustomState()
{
    const bool custom = detectCustomColors();
    if (custom == m_custom)
        return;
    const QColor paper = paperColor(2);
    const QColor text = textColor(2);
    const SyntaxColors syntax = syntaxColors(2);
    if (custom) {
        freezeDefaults();
        save();
        m_custom = true;
    } else {
        m_custom = false;
    }
    if (paper != paperColor(2) || text != textColor(2) || syntax != syntaxColors(2))
        notify();
}

void FontConfig::migrateContentStyle(bool dark)
{
    if (!dark)
        return;
    m_text = readColor("editorFontDark/color", QColor(0xd4, 0xd4, 0xd4));
    m_paper = readColor("editorFontDark/paper", QColor(0x1e, 0x1e, 0x1e));
    const SyntaxColors darkSet = SyntaxColors::darkSet();
    for (int i = 0; i < 6; ++i)
        m_syntax.colors[i] = readColor(kSyntaxDarkKeys[i], darkSet.colors[i]);
    save();
    m_custom = detectCustomColors();
    notify();
}
