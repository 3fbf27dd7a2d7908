#include "documents/textconvert/textconvert.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

namespace textconvert {

bool bytesAsText(const QByteArray &bytes, QString *out)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFD)
            return false;
    }
    if (out)
        *out = text;
    return true;
}

bool decodeBase64Text(const QString &text, QString *out)
{
    static const QRegularExpression alphabet(QStringLiteral("^[A-Za-z0-9+/_-]+=*$"));
    QString rest;
    rest.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace())
            rest.append(c);
    }
    if (rest.isEmpty() || !rest.contains(alphabet))
        return false;
    const bool urlSafe = rest.contains(u'-') || rest.contains(u'_');
    QByteArray::Base64Options options = QByteArray::AbortOnBase64DecodingErrors;
    options |= urlSafe ? QByteArray::Base64UrlEncoding : QByteArray::Base64Encoding;
    const QByteArray::FromBase64Result decoded
        = QByteArray::fromBase64Encoding(rest.toLatin1(), options);
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        return false;
    return bytesAsText(decoded.decoded, out);
}

bool decodePercentText(const QString &text, QString *out)
{
    static const QRegularExpression escape(QStringLiteral("%[0-9A-Fa-f]{2}"));
    if (!text.contains(escape) && !text.contains(u'+'))
        return false;
    QString spaced = text;
    spaced.replace(u'+', u' ');
    return bytesAsText(QByteArray::fromPercentEncoding(spaced.toUtf8(), '%'), out);
}

QString percentEncode(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString jsonQuote(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out.append(u'"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            out.append(QLatin1String("\\\""));
            break;
        case u'\\':
            out.append(QLatin1String("\\\\"));
            break;
        case 0x08:
            out.append(QLatin1String("\\b"));
            break;
        case 0x0C:
            out.append(QLatin1String("\\f"));
            break;
        case u'\n':
            out.append(QLatin1String("\\n"));
            break;
        case u'\r':
            out.append(QLatin1String("\\r"));
            break;
        case u'\t':
            out.append(QLatin1String("\\t"));
            break;
        default:
            if (c.unicode() < 0x20)
                out.append(QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0')));
            else
                out.append(c);
        }
    }
    out.append(u'"');
    return out;
}

bool readJsonString(const QString &input, QString *out)
{
    const QString text = input.trimmed();
    if (text.size() < 2 || text.front() != u'"' || text.back() != u'"')
        return false;
    const formatter::Result checked = formatter::check(formatter::Json, text);
    if (checked.error != formatter::NoError || checked.usedFormat != formatter::Json)
        return false;
    // The check has passed: the text is exactly one string value; Qt decodes its escapes.
    QJsonParseError error;
    const QJsonDocument document
        = QJsonDocument::fromJson(QByteArray("[") + text.toUtf8() + QByteArray("]"), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()
        || document.array().size() != 1 || !document.array().at(0).isString()) {
        return false;
    }
    if (out)
        *out = document.array().at(0).toString();
    return true;
}

QStringList splitLines(const QString &text)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    return text.split(breaks);
}

bool epochToIso(const QString &line, QString *out)
{
    static const QRegularExpression pattern(QStringLiteral("^-?(\\d{10}|\\d{13})$"));
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch())
        return false;
    bool ok = false;
    const qint64 number = line.toLongLong(&ok, 10);
    if (!ok)
        return false;
    const bool seconds = match.capturedLength(1) < 12;
    const QDateTime instant = seconds ? QDateTime::fromSecsSinceEpoch(number, Qt::UTC)
                                      : QDateTime::fromMSecsSinceEpoch(number, Qt::UTC);
    if (!instant.isValid())
        return false;
    *out = instant.toString(seconds ? Qt::ISODate : Qt::ISODateWithMs);
    return true;
}

bool isoToEpoch(const QString &line, QString *out, bool *assumedUtc)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^\\d{4}-\\d{2}-\\d{2}([T ]\\d{2}:\\d{2}(:\\d{2}(\\.\\d{1,3})?)?(Z|[+-]\\d{2}:?"
        "\\d{2})?)?$"));
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch())
        return false;
    QString text = line;
    text.replace(u' ', u'T');
    if (text.size() == 10) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (!date.isValid())
            return false;
        *out = QString::number(date.startOfDay(Qt::UTC).toSecsSinceEpoch());
        if (assumedUtc)
            *assumedUtc = true;
        return true;
    }
    QDateTime instant = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!instant.isValid())
        return false;
    if (match.capturedLength(4) == 0) {
        instant.setTimeSpec(Qt::UTC);
        if (assumedUtc)
            *assumedUtc = true;
    }
    *out = match.capturedLength(3) > 0 ? QString::number(instant.toMSecsSinceEpoch())
                                       : QString::number(instant.toSecsSinceEpoch());
    return true;
}

} // namespace textconvert
