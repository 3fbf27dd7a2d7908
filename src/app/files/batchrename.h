#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Renames many files by an ordered list of rules, all or none.
namespace batchrename {

enum RuleKind : qint32 {
    Replace = 0,
    PrefixSuffix = 1,
    Number = 2,
    Case = 3,
    Remove = 4,
    Insert = 5,
    Slug = 6,
    Date = 7
};

enum CaseMode : qint32 { Upper = 0, Lower = 1, Title = 2, Sentence = 3 };

struct Rule
{
    RuleKind kind = Replace;
    QString find;
    QString replaceWith;
    bool useRegex = false;
    bool ignoreCase = false;
    QString prefix;
    QString suffix;
    qint32 position = 0;
    qint32 start = 1;
    qint32 step = 1;
    qint32 digits = 0;
    CaseMode caseMode = Upper;
    qint32 removeCount = 0;
    QString insertText;
    QString dateFormat = QStringLiteral("yyyy-MM-dd");
    bool useCreationTime = false;
};

struct Entry
{
    QString name;
    QDateTime modificationTime;
    QDateTime creationTime;
};

struct Filter
{
    QStringList extensions;
    QString wildcard;
    QString regex;
    bool includeSubfolders = false;

    bool matches(const QString &name, bool isFolder) const;
};

enum RowStatus : qint32 { Ok = 0, Unchanged = 1, Conflict = 2, Invalid = 3 };

struct PreviewRow
{
    QString oldName;
    QString newName;
    RowStatus status = Ok;
};

using Plan = QList<QPair<QString, QString>>;

QString applyRule(const QString &text, const Rule &rule, const Entry &entry, int index);
QString insertAt(const QString &text, int position, const QString &piece);
QString slug(const QString &text);
QList<PreviewRow> preview(const QList<Entry> &entries,
                          const QList<Rule> &rules,
                          bool applyToExtension,
                          const QStringList &otherNames);

// On failure, failedSource names the pair that failed. When the rollback itself fails,
// leftOver lists the paths where files now stand under a name that is not their old one,
// so the caller never claims that nothing was renamed.
bool execute(const Plan &plan, QString *failedSource = nullptr, QStringList *leftOver = nullptr);

} // namespace batchrename
