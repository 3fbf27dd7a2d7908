#include "app/store/ndjson.h"

#include <QJsonDocument>

namespace ndjson {

Records parseRecords(const QByteArray &text)
{
    Records out;
    const QList<QByteArray> lines = text.split('\n');
    for (const QByteArray &raw : lines) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith("<<<<<<<") || line.startsWith("=======") || line.startsWith(">>>>>>>")
            || line.startsWith("|||||||"))
            continue;
        QJsonParseError err;
        const QJsonDocument doc = QJsonDocument::fromJson(line, &err);
        if (err.error == QJsonParseError::NoError && doc.isObject()) {
            out.objects.append(doc.object());
            out.lines.append(line);
        } else {
            out.unparsed.append(line);
        }
    }
    return out;
}

} // namespace ndjson
