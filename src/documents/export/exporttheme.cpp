#include "documents/export/exporttheme.h"

#include "app/text/frontmatter.h"

#include <QRegularExpression>

namespace exporttheme {

namespace {

// The colour entries in their order of writing, with the theme field of each.
struct ColourField
{
    const char *name;
    QString mdthemecatalog::Colors::*field;
};

constexpr ColourField kColours[] = {
    {"text", &mdthemecatalog::Colors::text},
    {"heading", &mdthemecatalog::Colors::heading},
    {"link", &mdthemecatalog::Colors::link},
    {"code", &mdthemecatalog::Colors::code},
    {"codeBg", &mdthemecatalog::Colors::codeBg},
    {"quote", &mdthemecatalog::Colors::quote},
    {"markupDim", &mdthemecatalog::Colors::markupDim},
    {"markupActive", &mdthemecatalog::Colors::markupActive},
};

// Applies one inline line to the theme; false when the line sets nothing.
bool applyEntry(const QString &key, const QString &value, mdthemecatalog::Theme *theme)
{
    if (key == QLatin1String("font")) {
        theme->font = value;
        return true;
    }
    if (key == QLatin1String("fontSize")) {
        bool ok = false;
        const int size = value.toInt(&ok, 10);
        if (!ok || size < 1)
            return false;
        theme->fontSize = size;
        return true;
    }
    for (const ColourField &c : kColours) {
        if (key == QLatin1String(c.name)) {
            theme->colors.*c.field = value;
            return true;
        }
    }
    return false;
}

// Removes every entry of the key, not only the last one the front matter helpers see.
QString removeAll(const QString &noteText, const QString &key)
{
    QString text = noteText;
    while (!frontmatter::listValueOf(text, key).isEmpty()) {
        const QString next = frontmatter::setList(text, key, {});
        if (next == text)
            break;
        text = next;
    }
    return text;
}

} // namespace

QString keyName()
{
    return QStringLiteral("theme");
}

QString altKeyName()
{
    return QStringLiteral("tema");
}

QString keyInUse(const QString &noteText)
{
    if (frontmatter::listValueOf(noteText, altKeyName()).isEmpty()
        || !frontmatter::listValueOf(noteText, keyName()).isEmpty())
        return keyName();
    return altKeyName();
}

bool isValidName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-z0-9][a-z0-9_-]*$"));
    return name.size() >= 1 && name.size() <= 64 && pattern.match(name).hasMatch();
}

QString unquote(const QString &text)
{
    if (text.size() >= 2) {
        const QChar first = text.front();
        if ((first == u'"' || first == u'\'') && text.back() == first)
            return text.mid(1, text.size() - 2);
    }
    return text;
}

bool parseEntryLine(const QString &line, QString *key, QString *value)
{
    if (line.isEmpty() || (line.front() != u' ' && line.front() != u'\t'))
        return false;
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
        return false;
    const qsizetype colon = trimmed.indexOf(u':');
    if (colon < 1)
        return false;
    const QString k = trimmed.left(colon).trimmed();
    const QString v = unquote(trimmed.mid(colon + 1).trimmed());
    if (k.isEmpty() || v.isEmpty())
        return false;
    if (key)
        *key = k;
    if (value)
        *value = v;
    return true;
}

const QString &indent()
{
    static const QString spaces = QStringLiteral("  ");
    return spaces;
}

NoteTheme fromFrontMatter(const QString &noteText)
{
    NoteTheme result;
    QStringList lines = frontmatter::listValueOf(noteText, keyName());
    if (lines.isEmpty())
        lines = frontmatter::listValueOf(noteText, altKeyName());
    if (lines.isEmpty())
        return result;

    const QString &first = lines.first();
    const qsizetype colon = first.indexOf(u':');
    const QString value = colon < 0 ? QString() : unquote(first.mid(colon + 1).trimmed());
    if (!value.isEmpty()) {
        const QString lower = value.toLower();
        if (isValidName(lower)) {
            result.kind = NoteTheme::Named;
            result.name = lower;
        }
        return result;
    }

    mdthemecatalog::Theme theme;
    bool applied = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QString key;
        QString entry;
        if (parseEntryLine(lines.at(i), &key, &entry) && applyEntry(key, entry, &theme))
            applied = true;
    }
    if (applied) {
        result.kind = NoteTheme::Inline;
        result.theme = theme;
    }
    return result;
}

QString writeFrontMatter(const QString &noteText, const mdthemecatalog::Theme &theme)
{
    const QString key = keyInUse(noteText);
    QStringList lines{key + QLatin1Char(':')};
    for (const ColourField &c : kColours) {
        const QString &colour = theme.colors.*c.field;
        if (!colour.isEmpty())
            lines << indent() + QLatin1String(c.name) + QStringLiteral(": \"") + colour
                         + QLatin1Char('"');
    }
    if (!theme.font.isEmpty())
        lines << indent() + QStringLiteral("font: ") + frontmatter::quoteScalar(theme.font);
    if (theme.fontSize > 0)
        lines << indent() + QStringLiteral("fontSize: ") + QString::number(theme.fontSize);
    if (lines.size() == 1)
        return removeKeys(noteText);
    return dropOtherKey(frontmatter::setList(noteText, key, lines), key);
}

QString setNamed(const QString &noteText, const QString &name)
{
    const QString lower = name.trimmed().toLower();
    if (!isValidName(lower))
        return removeKeys(noteText);
    const QString key = keyInUse(noteText);
    return dropOtherKey(frontmatter::setList(noteText, key, {key + QStringLiteral(": ") + lower}),
                        key);
}

QString removeKeys(const QString &noteText)
{
    return removeAll(removeAll(noteText, keyName()), altKeyName());
}

QString dropOtherKey(const QString &noteText, const QString &key)
{
    return removeAll(noteText, key == keyName() ? altKeyName() : keyName());
}

} // namespace exporttheme
