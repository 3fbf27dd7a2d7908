#include "documents/readers/util/aijson.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace aijson {

QJsonObject parseBraced(const QString &text)
{
    const qsizetype open = text.indexOf(QLatin1Char('{'));
    const qsizetype close = text.lastIndexOf(QLatin1Char('}'));
    if (open < 0 || close < 0 || open >= close)
        return {};
    QJsonParseError error;
    const QJsonDocument doc
        = QJsonDocument::fromJson(text.mid(open, close - open + 1).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return {};
    return doc.object();
}

QJsonObject extractObject(const QString &reply)
{
    static const QRegularExpression fence(QStringLiteral("```[a-zA-Z]*\\s*\\n([\\s\\S]*?)```"));
    const QRegularExpressionMatch m = fence.match(reply);
    if (m.hasMatch()) {
        const QJsonObject inFence = parseBraced(m.captured(1));
        if (!inFence.isEmpty())
            return inFence;
    }
    return parseBraced(reply);
}

} // namespace aijson
