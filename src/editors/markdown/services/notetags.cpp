#include "editors/markdown/services/notetags.h"

#include "app/text/frontmatter.h"
#include "editors/markdown/dialect/mdext.h"

#include <QRegularExpression>
#include <QSet>

namespace notetags {

namespace {

constexpr int kMaxLength = 256;
constexpr int kMaxSlashes = 31;

const QRegularExpression &tagExpression()
{
    static const QRegularExpression re(pattern(), QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

const QRegularExpression &codeSpan()
{
    static const QRegularExpression re(QStringLiteral("`[^`]*`"));
    return re;
}

} // namespace

QString pattern()
{
    // "{#id: ...}" is an attribute, not a tag; a name needs one word character that is no digit.
    return QStringLiteral(R"((?:^|(?<=[\s(\[>])|(?<=\{)(?!#[\w/-]++:))#()")
           + QStringLiteral(R"((?=[\w/-]*[^\W\d])[\w/-]+)") + QStringLiteral(")");
}

bool isValid(const QString &name)
{
    return name.size() <= kMaxLength && name.count(QLatin1Char('/')) <= kMaxSlashes;
}

QStringList inlineTags(const QString &noteText)
{
    QStringList out;
    QSet<QString> seen;
    mdext::FenceState fence;
    for (const QString &line : noteText.split(QLatin1Char('\n'))) {
        if (mdext::fenceStep(fence, line) != 0)
            continue;
        if (!line.contains(QLatin1Char('#')))
            continue;
        QString masked = line;
        masked.replace(codeSpan(), QStringLiteral(" "));
        QRegularExpressionMatchIterator it = tagExpression().globalMatch(masked);
        while (it.hasNext()) {
            const QString name = it.next().captured(1);
            if (!isValid(name) || seen.contains(name))
                continue;
            seen.insert(name);
            out.append(name);
        }
    }
    return out;
}

QStringList frontMatterTags(const QString &noteText)
{
    QStringList out;
    for (QString value : frontmatter::listValue(noteText, QStringLiteral("tags"))) {
        int hashes = 0;
        while (hashes < value.size() && value[hashes] == u'#')
            ++hashes;
        value = value.mid(hashes).trimmed();
        if (!value.isEmpty() && isValid(value))
            out.append(value);
    }
    return out;
}

QStringList extract(const QString &noteText)
{
    QStringList out = inlineTags(noteText);
    QSet<QString> folded;
    for (const QString &tag : out)
        folded.insert(tag.toCaseFolded());
    for (const QString &tag : frontMatterTags(noteText)) {
        const QString key = tag.toCaseFolded();
        if (folded.contains(key))
            continue;
        folded.insert(key);
        out.append(tag);
    }
    std::stable_sort(out.begin(), out.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return out;
}

} // namespace notetags
