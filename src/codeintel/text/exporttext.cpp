#include "codeintel/text/exporttext.h"

#include "app/text/frontmatter.h"

#include <QtEndian>

namespace textcmd {

void replaceBraced(QString &text,
                   const QString &prefix,
                   const std::function<QString(const QString &)> &convert)
{
    if (prefix.isEmpty() || !text.contains(prefix))
        return;
    QString out;
    out.reserve(text.size());
    qsizetype position = 0;
    while (true) {
        const qsizetype at = text.indexOf(prefix, position);
        if (at < 0) {
            out += QStringView(text).mid(position);
            break;
        }
        out += QStringView(text).mid(position, at - position);
        const qsizetype inner = at + prefix.size();
        int depth = 1;
        qsizetype close = inner;
        for (; close < text.size(); ++close) {
            const QChar c = text.at(close);
            if (c == u'{')
                ++depth;
            else if (c == u'}' && --depth == 0)
                break;
        }
        if (depth != 0) {
            out += QStringView(text).mid(at);
            break;
        }
        const QString converted = convert ? convert(text.mid(inner, close - inner)) : QString();
        if (converted.isEmpty())
            out += QStringView(text).mid(at, close + 1 - at);
        else
            out += converted;
        position = close + 1;
    }
    text = out;
}

} // namespace textcmd

namespace docmeta {

QString firstValue(const QString &note, const QStringList &keys)
{
    for (const QString &key : keys) {
        const QString value = frontmatter::value(note, key).trimmed();
        if (!value.isEmpty())
            return value;
    }
    return QString();
}

} // namespace docmeta

namespace imagesniff {

quint32 readU32BE(const QByteArray &bytes, qsizetype offset)
{
    // A caller that got the length check wrong reads 0, not past the array.
    if (offset < 0 || offset > bytes.size() - 4)
        return 0;
    return qFromBigEndian<quint32>(bytes.constData() + offset);
}

} // namespace imagesniff

namespace docwrite {

void dedupeWarnings(QList<Warning> &warnings)
{
    QList<Warning> kept;
    kept.reserve(warnings.size());
    for (const Warning &w : std::as_const(warnings)) {
        if (!kept.contains(w))
            kept.append(w);
    }
    warnings = kept;
}

} // namespace docwrite
