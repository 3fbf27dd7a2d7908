#include "documents/textconvert/htmlent.h"

#include <QHash>
#include <QRegularExpression>

#include <cmark.h>

namespace htmlent {

namespace {

// cmark carries the full table of HTML5 names; a lone reference parses into its character.
QString decodeOne(const QString &reference)
{
    const QByteArray utf8 = reference.toUtf8();
    cmark_node *root = cmark_parse_document(utf8.constData(), size_t(utf8.size()), 0);
    if (!root)
        return reference;
    QString decoded;
    cmark_iter *it = cmark_iter_new(root);
    while (cmark_iter_next(it) != CMARK_EVENT_DONE) {
        cmark_node *node = cmark_iter_get_node(it);
        if (cmark_node_get_type(node) == CMARK_NODE_TEXT)
            decoded += QString::fromUtf8(cmark_node_get_literal(node));
    }
    cmark_iter_free(it);
    cmark_node_free(root);
    return decoded.isEmpty() ? reference : decoded;
}

} // namespace

QString decode(const QString &text)
{
    static const QRegularExpression reference(
        QStringLiteral("&(?:#[0-9]{1,7}|#[xX][0-9A-Fa-f]{1,6}|[A-Za-z][A-Za-z0-9]{1,31});"));
    QString out;
    out.reserve(text.size());
    QHash<QString, QString> seen;
    qsizetype last = 0;
    auto it = reference.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        out += QStringView(text).mid(last, match.capturedStart() - last);
        const QString ref = match.captured();
        auto found = seen.constFind(ref);
        if (found == seen.constEnd())
            found = seen.insert(ref, decodeOne(ref));
        out += *found;
        last = match.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

} // namespace htmlent
