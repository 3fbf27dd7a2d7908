#include "academic/templates/templateplaceholders.h"

#include "academic/templates/notetemplate.h"
#include "app/text/frontmatter.h"
#include "editors/markdown/dialect/mdext.h"

#include <QLocale>
#include <QRegularExpression>

#include <functional>

namespace notetemplate {

namespace {

const QRegularExpression &fillExpression()
{
    static const QRegularExpression re(
        QStringLiteral(R"(\{\{(?:(titulo|title|data|date|hora|time)|(?:data|date):([^}]+))\}\})"));
    return re;
}

const QRegularExpression &highlightExpression()
{
    static const QRegularExpression re(QStringLiteral(
        R"(\{\{(?:titulo|title|data|date|hora|time)\}\}|\{\{(?:data|date):[^}]+\}\})"));
    return re;
}

const QRegularExpression &promptExpression()
{
    static const QRegularExpression re(
        QStringLiteral(R"(\{\{(pergunta|ask|escolha|choice):([^}]*)\}\})"));
    return re;
}

using Range = QPair<qint32, qint32>;

QList<Range> codeSpans(const QString &line)
{
    QList<Range> spans;
    for (const mdext::Span &span : mdext::scanSpans(line)) {
        if (span.kind == int(mdext::SpanKind::Code))
            spans.append({span.start, span.length});
    }
    return spans;
}

bool startsInCode(const QList<Range> &spans, qsizetype position)
{
    for (const Range &span : spans) {
        if (span.first <= position && position < span.first + span.second)
            return true;
    }
    return false;
}

// Runs `edit` over the pieces of each line outside fenced and inline code and joins the
// lines again; code is copied unchanged.
QString mapOutsideCode(const QString &text, const std::function<QString(const QString &)> &edit)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    QStringList out;
    out.reserve(lines.size());
    mdext::FenceState fence;
    for (const QString &line : lines) {
        if (mdext::fenceStep(fence, line) != 0) {
            out.append(line);
            continue;
        }
        QString result;
        qsizetype position = 0;
        for (const Range &span : codeSpans(line)) {
            if (span.first < position)
                continue;
            result += edit(line.mid(position, span.first - position));
            result += line.mid(span.first, span.second);
            position = span.first + span.second;
        }
        result += edit(line.mid(position));
        out.append(result);
    }
    return out.join(QLatin1Char('\n'));
}

// Calls `visit` with each line outside fenced code that holds "{{", its offset in the
// text and its inline code spans.
void forEachFieldLine(
    const QString &text,
    const std::function<void(const QString &line, qint32 offset, const QList<Range> &code)> &visit)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    mdext::FenceState fence;
    qint32 offset = 0;
    for (const QString &line : lines) {
        const qint32 lineOffset = offset;
        offset += qint32(line.size()) + 1;
        if (mdext::fenceStep(fence, line) != 0 || !line.contains(QLatin1String("{{")))
            continue;
        visit(line, lineOffset, codeSpans(line));
    }
}

} // namespace

QStringList templateOnlyKeys()
{
    QStringList keys = descriptionKeys();
    keys << QStringLiteral("citation-style") << QStringLiteral("estilo-citacao");
    return keys;
}

QString render(const QString &templateText, const QString &title, const QDateTime &when)
{
    QString text = templateText;
    for (const QString &key : templateOnlyKeys()) {
        // A key written twice is dropped twice; the bound only guards against a refused edit.
        for (int guard = 0; guard < 64 && !frontmatter::listValueOf(text, key).isEmpty(); ++guard) {
            const QString next = frontmatter::setList(text, key, {});
            if (next == text)
                break;
            text = next;
        }
    }
    return mapOutsideCode(
        text, [&](const QString &piece) { return fillPlaceholders(piece, title, when); });
}

QString fillPlaceholders(const QString &piece, const QString &title, const QDateTime &when)
{
    if (!piece.contains(QLatin1String("{{")))
        return piece;
    const QLocale english = QLocale::c();
    QString out;
    qsizetype last = 0;
    auto it = fillExpression().globalMatch(piece);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += piece.mid(last, m.capturedStart() - last);
        const QString name = m.captured(1);
        if (name.isEmpty())
            out += english.toString(when, m.captured(2));
        else if (name == QLatin1String("titulo") || name == QLatin1String("title"))
            out += title;
        else if (name == QLatin1String("data") || name == QLatin1String("date"))
            out += when.date().toString(QStringLiteral("yyyy-MM-dd"));
        else
            out += when.time().toString(QStringLiteral("HH:mm"));
        last = m.capturedEnd();
    }
    out += piece.mid(last);
    return out;
}

QList<QPair<qint32, qint32>> findDatePlaceholders(const QString &text)
{
    QList<Range> out;
    if (!text.contains(QLatin1String("{{")))
        return out;
    forEachFieldLine(text, [&](const QString &line, qint32 offset, const QList<Range> &code) {
        auto it = highlightExpression().globalMatch(line);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            if (startsInCode(code, m.capturedStart()))
                continue;
            out.append({offset + qint32(m.capturedStart()), offset + qint32(m.capturedEnd())});
        }
    });
    return out;
}

QList<Prompt> findPrompts(const QString &text)
{
    QList<Prompt> out;
    if (text.isEmpty())
        return out;
    forEachFieldLine(text, [&](const QString &line, qint32 offset, const QList<Range> &code) {
        auto it = promptExpression().globalMatch(line);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            if (startsInCode(code, m.capturedStart()))
                continue;
            const QString kind = m.captured(1);
            const QString body = m.captured(2).trimmed();
            if (body.isEmpty())
                continue;
            Prompt prompt;
            if (kind == QLatin1String("pergunta") || kind == QLatin1String("ask")) {
                prompt.label = body;
            } else {
                for (const QString &part : body.split(QLatin1Char('|'))) {
                    const QString option = part.trimmed();
                    if (!option.isEmpty())
                        prompt.options.append(option);
                }
                if (prompt.options.isEmpty())
                    continue;
                prompt.label = prompt.options.first();
            }
            prompt.start = offset + qint32(m.capturedStart());
            prompt.length = qint32(m.capturedLength());
            out.append(prompt);
        }
    });
    return out;
}

int nextFieldIndex(const QList<QPair<qint32, qint32>> &ranges,
                   int selectionStart,
                   int selectionEnd,
                   bool forward)
{
    if (ranges.isEmpty())
        return -1;
    if (forward) {
        for (int i = 0; i < ranges.size(); ++i) {
            if (ranges.at(i).first >= selectionEnd)
                return i;
        }
        return 0;
    }
    for (int i = int(ranges.size()) - 1; i >= 0; --i) {
        if (ranges.at(i).second <= selectionStart)
            return i;
    }
    return int(ranges.size()) - 1;
}

QString templatize(const QString &noteText,
                   const QString &title,
                   const QDateTime &when,
                   const PlaceholderSet &placeholders)
{
    const QString isoDate = when.date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString dayFirst = when.date().toString(QStringLiteral("dd/MM/yyyy"));
    const QString time = when.time().toString(QStringLiteral("HH:mm"));
    const bool withTitle = !title.trimmed().isEmpty();
    return mapOutsideCode(noteText, [&](const QString &piece) {
        QString out = piece;
        if (withTitle)
            out.replace(title, placeholders.title);
        out.replace(isoDate, placeholders.date);
        out.replace(dayFirst, placeholders.dayFirstDate);
        out.replace(time, placeholders.time);
        return out;
    });
}

PlaceholderSet placeholderSet(const QString &languageCode)
{
    if (languageCode.startsWith(QLatin1String("pt")))
        return {QStringLiteral("{{titulo}}"),
                QStringLiteral("{{data}}"),
                QStringLiteral("{{hora}}"),
                QStringLiteral("{{data:dd/MM/yyyy}}")};
    return {QStringLiteral("{{title}}"),
            QStringLiteral("{{date}}"),
            QStringLiteral("{{time}}"),
            QStringLiteral("{{date:dd/MM/yyyy}}")};
}

} // namespace notetemplate
