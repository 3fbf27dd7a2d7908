#include "http/httptestfile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QByteArray HttpTestFile::toJson() const
{
    QJsonObject root;
    root.insert(QStringLiteral("version"), version);
    root.insert(QStringLiteral("method"), method);
    root.insert(QStringLiteral("url"), url);
    root.insert(QStringLiteral("headers"), headers);
    root.insert(QStringLiteral("body"), body);
    // Always present, also when there is no test yet.
    root.insert(QStringLiteral("tests"), QJsonArray());
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}
