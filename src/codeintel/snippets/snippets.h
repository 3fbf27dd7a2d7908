#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The code editor's snippets: the built-in table, the one process-wide list the editors use,
// lookups by prefix and language, snippet files, and the expansion of a body into the text
// to insert with the byte positions of its fields. GUI thread.
namespace snippets {

struct Snippet
{
    QString prefix; // the trigger word
    QString body;   // the template, with fields such as $1, ${2} and ${3:default}
    QString description;
    QStringList languages; // editor language names; empty means every language
    bool operator==(const Snippet &) const = default;
};

struct Segment
{
    bool tabStop = false; // a field, or literal text
    int index = 0;        // the field number; 0 for literal text
    bool hasDefault = false;
    QString text; // the literal text, or the field's default
    bool operator==(const Segment &) const = default;
};

// Positions and lengths count UTF-8 bytes, as the editor component addresses its text.
struct TabStop
{
    int index = 0;
    int start = 0;
    int length = 0;
    bool operator==(const TabStop &) const = default;
};

struct Expansion
{
    QString text;
    QList<TabStop> stops; // in body order
    QList<int> order;     // the fields in the order Tab visits them
};

// The version of the built-in table that a stored list holds once upgraded.
constexpr int kCurrentSeed = 2;

QList<Snippet> builtins();
// The bodies that the first built-in table gave its prefixes.
QHash<QString, QString> legacyBodies();
bool isSqlLanguage(const QString &language);

QList<Snippet> active();
// An empty list makes the built-in table active.
void setActive(const QList<Snippet> &list);

bool find(const QString &word, const QString &language, Snippet *out = nullptr);
QList<Snippet> complete(const QString &word, const QString &language);
// Brings a stored list written with an older built-in table up to the current one.
QList<Snippet> upgrade(const QList<Snippet> &list, int seed);

QList<Snippet> fromJson(const QByteArray &bytes);
QByteArray toJson(const QList<Snippet> &list);

QList<Segment> parseBody(const QString &body);
Expansion expand(const QString &body, const QString &indent, const QString &indentStep);

} // namespace snippets
