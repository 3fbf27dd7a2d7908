#include "documents/textconvert/jsonvalue.h"

#include <QRegularExpression>
#include <QUrl>

namespace textconvert {

QString queryPart(const QString &input)
{
    QString text = input.trimmed();
    const qsizetype question = text.indexOf(u'?');
    if (question >= 0)
        text = text.mid(question + 1);
    const qsizetype hash = text.indexOf(u'#');
    if (hash >= 0)
        text = text.left(hash);
    return text;
}

bool looksLikeQuery(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[^=&#\\s]+=[^&#\\s]*(&[^=&#\\s]+(=[^&#\\s]*)?)*$"));
    return !text.trimmed().contains(u'\n') && pattern.match(queryPart(text)).hasMatch();
}

QString decodeQueryComponent(const QString &text)
{
    QString spaced = text;
    spaced.replace(u'+', u' ');
    return QUrl::fromPercentEncoding(spaced.toUtf8());
}

void queryToJson(const QString &text, const Options &options, Result *result)
{
    if (!looksLikeQuery(text)) {
        result->problem = Problem::NotQuery;
        return;
    }
    QStringList names;
    QHash<QString, QStringList> values;
    for (const QString &part : queryPart(text).split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype equals = part.indexOf(u'=');
        const QString name = decodeQueryComponent(equals < 0 ? part : part.left(equals));
        const QString value = equals < 0 ? QString() : decodeQueryComponent(part.mid(equals + 1));
        if (!values.contains(name))
            names.append(name);
        values[name].append(value);
    }
    QStringList members;
    for (const QString &name : names) {
        const QStringList &list = values.value(name);
        QString value;
        if (list.size() == 1) {
            value = jsonQuote(list.first());
        } else {
            QStringList quoted;
            for (const QString &item : list)
                quoted.append(jsonQuote(item));
            value = u'[' + quoted.join(u',') + u']';
        }
        members.append(jsonQuote(name) + u':' + value);
    }
    result->output = indentJson(u'{' + members.join(u',') + u'}', options);
    result->count = int(names.size());
}

void jsonToQuery(const JVal &root, Result *result)
{
    if (root.type != JVal::Object) {
        result->problem = Problem::NotFlatObject;
        return;
    }
    QStringList pairs;
    const auto pair = [](const QString &key, const JVal &value) {
        return percentEncode(key) + u'=' + percentEncode(scalarText(value));
    };
    for (const auto &member : root.members) {
        const JVal &value = member.second;
        if (value.type == JVal::Object) {
            result->problem = Problem::NotFlatObject;
            return;
        }
        if (value.type != JVal::Array) {
            pairs.append(pair(member.first, value));
            continue;
        }
        for (const JVal &item : value.items) {
            if (item.type == JVal::Object || item.type == JVal::Array) {
                result->problem = Problem::NotFlatObject;
                return;
            }
            pairs.append(pair(member.first, item));
        }
    }
    result->output = pairs.join(u'&');
    result->count = int(pairs.size());
}

} // namespace textconvert
