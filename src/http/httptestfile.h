#pragma once

#include <QByteArray>
#include <QString>

// The least of the ".zuh" HTTP test format that creating a new test needs: the request's
// top-level members, written as the format's writer does (indented, keys in ascending order).
// Tests, variables, authentication and options arrive with the HTTP test engine.
class HttpTestFile
{
public:
    HttpTestFile() = default;

    // The bytes of the ".zuh" file.
    QByteArray toJson() const;

    int version = 1;
    QString method = QStringLiteral("GET");
    QString url;
    QString headers;
    QString body;
};
