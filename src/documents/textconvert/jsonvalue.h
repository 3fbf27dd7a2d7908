#pragma once

#include "documents/textconvert/textconvert.h"

#include <QList>
#include <QPair>
#include <QString>

// The conversions' own JSON tree: member order, repeated keys and the written form of numbers
// survive a read and a write.
namespace textconvert {

struct JVal
{
    enum Type { Null = 0, Bool = 1, Number = 2, String = 3, Array = 4, Object = 5 };
    int type = Null;
    QString text; // Bool "true"/"false", Number as written, String decoded
    QList<JVal> items;
    QList<QPair<QString, JVal>> members;
};

struct JReader
{
    const QString *text = nullptr;
    int pos = 0;
    bool tooDeep = false;

    bool readDocument(JVal *value);
    bool readValue(JVal *value, int depth);
    bool readString(QString *out);
    void skipSpace();
};

// The JSON input step: on failure the result's problem says why.
bool parseJsonInput(Result *result, const QString &text, JVal *value);
QString toCompactJson(const JVal &value);
QString scalarText(const JVal &value);
QString indentJson(const QString &compact, const Options &options);

// Tables: a header and rows of cells, each row as long as the header.
QString joinLines(const QStringList &lines, const Options &options);
Problem
rowsFromJson(const JVal &value, QStringList *header, QList<QStringList> *rows, bool *flattened);
bool readCsvTable(const QString &text,
                  QStringList *header,
                  QList<QStringList> *rows,
                  const QString &columnPattern);
bool looksLikeCsv(const QString &text);
bool readMarkdownTable(const QString &text,
                       QStringList *header,
                       QList<QStringList> *rows,
                       const QString &columnPattern);
QString markdownCell(const QString &text);
QString writeMarkdownTable(const QStringList &header,
                           const QList<QStringList> &rows,
                           const Options &options);
QString tableToJson(const QStringList &header,
                    const QList<QStringList> &rows,
                    bool *typed,
                    const QString &columnPattern);
QString sqlIdentifier(const QString &name);
QString
insertStatements(const QStringList &header, const QList<QStringList> &rows, const Options &options);
QString writeCsv(const QStringList &header, const QList<QStringList> &rows, const Options &options);

// YAML and XML.
bool yamlNeedsQuotes(const QString &text);
// The text reads as a YAML map or list: tried for a "yaml"/"yml" hint or YAML-shaped lines.
bool looksLikeYaml(const QString &text, const QString &languageHint);
void emitYaml(const JVal &value, int depth, QStringList &lines, const QString &prefix);
void yamlTextToJson(const QString &text, const Options &options, Result *result);
QString jsonToXml(const JVal &root, const Options &options);
void xmlToJson(Result *result, const QString &text, const Options &options);

// URL query parameters.
QString queryPart(const QString &text);
bool looksLikeQuery(const QString &text);
QString decodeQueryComponent(const QString &text);
void queryToJson(const QString &text, const Options &options, Result *result);
void jsonToQuery(const JVal &root, Result *result);

} // namespace textconvert
