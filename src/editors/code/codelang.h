#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// The built-in language catalogue of the code editor: languages, how file names,
// suffixes and fence info strings resolve to them, comment tokens, lexers, the
// colouring rules of each lexer and the keyword lists handed to it.
namespace codelang {

struct CommentTokens
{
    QString line;
    QString blockStart;
    QString blockEnd;
    bool found = false;
};

enum StyleRole : int {
    NoRole = -1,
    Comment = 0,
    Keyword = 1,
    String = 2,
    Number = 3,
    Type = 4,
    Preprocessor = 5,
};

struct StyleRule
{
    qint32 style = 0;
    qint32 role = NoRole;
    bool bold = false;
    bool italic = false;
};

struct LexerProperty
{
    QByteArray name;
    QByteArray value;
};

struct KeywordSet
{
    qint32 slot = 0;
    QByteArray words;
};

const QHash<QString, QString> &extensionTable();
const QHash<QString, QString> &fileNameTable();
const QHash<QString, QString> &fenceAliasTable();

QString languageForFenceInfo(const QString &info);
CommentTokens commentTokens(const QString &language);
QByteArray lexerName(const QString &language);

// Empty when the catalogue has no entry; the argument must already be lower case.
QString languageForFileName(const QString &lowerCaseFileName);
QString languageForSuffix(const QString &lowerCaseSuffix);

const QList<StyleRule> &lexerStyles(const QByteArray &lexer);
int styleRole(const QString &language, int style);
QList<LexerProperty> lexerProperties(const QString &language);

QList<KeywordSet> keywordSets(const QString &language);

// Display name to language key (a typical suffix); empty for unknown names.
QString keyForDisplayName(const QString &name);

} // namespace codelang
