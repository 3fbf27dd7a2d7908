#include "app/files/batchrename.h"

#include "app/files/safefilenames.h"
#include "platform/nativefs.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>

namespace batchrename {

namespace {

QString titleCase(const QString &text)
{
    QString s = text.toLower();
    bool inRun = false;
    for (int i = 0; i < s.size(); ++i) {
        const bool alnum = s.at(i).isLetterOrNumber();
        if (alnum && !inRun)
            s[i] = s.at(i).toUpper();
        inRun = alnum;
    }
    return s;
}

QString sentenceCase(const QString &text)
{
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1).toLower();
}

// The position of the dot before the suffix, or -1 when the name has none that counts.
int suffixDot(const QString &name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? dot : -1;
}

} // namespace

QString insertAt(const QString &text, int position, const QString &piece)
{
    if (position < 0 || position >= text.size())
        return text + piece;
    QString s = text;
    s.insert(position, piece);
    return s;
}

QString slug(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString plain;
    plain.reserve(decomposed.size());
    for (QChar c : decomposed) {
        const auto cat = c.category();
        if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining)
            continue;
        plain += c;
    }
    plain = plain.toLower();
    QString out;
    bool pendingDash = false;
    for (QChar c : plain) {
        if (c.isLetterOrNumber()) {
            if (pendingDash && !out.isEmpty())
                out += QLatin1Char('-');
            pendingDash = false;
            out += c;
        } else {
            pendingDash = true;
        }
    }
    return out;
}

QString applyRule(const QString &text, const Rule &rule, const Entry &entry, int index)
{
    switch (rule.kind) {
    case Replace: {
        if (rule.find.isEmpty())
            return text;
        QString s = text;
        if (!rule.useRegex)
            return s.replace(rule.find,
                             rule.replaceWith,
                             rule.ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
        const QRegularExpression re(rule.find,
                                    rule.ignoreCase ? QRegularExpression::CaseInsensitiveOption
                                                    : QRegularExpression::NoPatternOption);
        if (!re.isValid())
            return text;
        return s.replace(re, rule.replaceWith);
    }
    case PrefixSuffix:
        return rule.prefix + text + rule.suffix;
    case Number: {
        QString n = QString::number(static_cast<qint64>(rule.start)
                                    + static_cast<qint64>(index) * rule.step);
        if (rule.digits >= 1 && n.size() < rule.digits)
            n = n.rightJustified(rule.digits, QLatin1Char('0'));
        return insertAt(text, rule.position, n);
    }
    case Case:
        switch (rule.caseMode) {
        case Upper:
            return text.toUpper();
        case Lower:
            return text.toLower();
        case Title:
            return titleCase(text);
        case Sentence:
            return sentenceCase(text);
        }
        return text;
    case Remove:
        if (rule.position >= 0 && rule.position < text.size() && rule.removeCount >= 1) {
            QString s = text;
            s.remove(rule.position, rule.removeCount);
            return s;
        }
        return text;
    case Insert:
        return insertAt(text, rule.position, rule.insertText);
    case Slug:
        return slug(text);
    case Date: {
        QDateTime t = rule.useCreationTime ? entry.creationTime : entry.modificationTime;
        if (!t.isValid())
            t = QDateTime::currentDateTime();
        return insertAt(text, rule.position, t.toString(rule.dateFormat));
    }
    }
    return text;
}

bool Filter::matches(const QString &name, bool isFolder) const
{
    if (isFolder)
        return false;
    if (!extensions.isEmpty()) {
        const int dot = suffixDot(name);
        const QString suffix = dot < 0 ? QString() : name.mid(dot + 1).toLower();
        if (!extensions.contains(suffix))
            return false;
    }
    if (!wildcard.isEmpty()) {
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(wildcard),
                                    QRegularExpression::CaseInsensitiveOption);
        if (!re.match(name).hasMatch())
            return false;
    }
    if (!regex.isEmpty()) {
        const QRegularExpression re(regex);
        if (!re.isValid() || !re.match(name).hasMatch())
            return false;
    }
    return true;
}

QList<PreviewRow> preview(const QList<Entry> &entries,
                          const QList<Rule> &rules,
                          bool applyToExtension,
                          const QStringList &otherNames)
{
    QList<PreviewRow> rows;
    rows.reserve(entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        const Entry &e = entries.at(i);
        QString base = e.name;
        QString tail;
        if (!applyToExtension) {
            const int dot = suffixDot(e.name);
            if (dot >= 0) {
                base = e.name.left(dot);
                tail = e.name.mid(dot);
            }
        }
        for (const Rule &r : rules)
            base = applyRule(base, r, e, i);
        rows << PreviewRow{e.name, base + tail, Ok};
    }

    QHash<QString, int> counts;
    for (const PreviewRow &r : rows)
        ++counts[r.newName.toLower()];
    QSet<QString> others;
    for (const QString &n : otherNames)
        others.insert(n.toLower());

    for (PreviewRow &r : rows) {
        const QString lower = r.newName.toLower();
        if (!workspacefiles::isValidFileName(r.newName))
            r.status = Invalid;
        else if (r.newName == r.oldName)
            r.status = Unchanged;
        else if (counts.value(lower) > 1)
            r.status = Conflict;
        else if (others.contains(lower) && lower != r.oldName.toLower())
            r.status = Conflict;
    }

    // A file that stays where it is blocks any row that wants its name.
    for (bool changed = true; changed;) {
        changed = false;
        QSet<QString> staying;
        for (const PreviewRow &r : rows) {
            if (r.status != Ok)
                staying.insert(r.oldName.toLower());
        }
        for (PreviewRow &r : rows) {
            if (r.status == Ok && staying.contains(r.newName.toLower())) {
                r.status = Conflict;
                changed = true;
            }
        }
    }
    return rows;
}

bool execute(const Plan &plan, QString *failedSource, QStringList *leftOver)
{
    if (plan.isEmpty())
        return true;
    const QString tag = QUuid::createUuid().toString(QUuid::Id128).left(12);
    QStringList temps;
    temps.reserve(plan.size());
    for (int i = 0; i < plan.size(); ++i) {
        temps << QFileInfo(plan.at(i).first).absolutePath()
                     + QStringLiteral("/.zuren-%1-%2").arg(tag).arg(i);
    }

    QStringList stranded;
    auto back = [&](const QString &from, const QString &to) {
        if (!nativefs::renameNoReplace(from, to))
            stranded << from;
    };

    for (int i = 0; i < plan.size(); ++i) {
        if (!nativefs::renameNoReplace(plan.at(i).first, temps.at(i))) {
            if (failedSource)
                *failedSource = plan.at(i).first;
            for (int j = i - 1; j >= 0; --j)
                back(temps.at(j), plan.at(j).first);
            if (leftOver)
                *leftOver = stranded;
            return false;
        }
    }
    for (int i = 0; i < plan.size(); ++i) {
        if (!nativefs::renameNoReplace(temps.at(i), plan.at(i).second)) {
            if (failedSource)
                *failedSource = plan.at(i).first;
            for (int j = i - 1; j >= 0; --j)
                back(plan.at(j).second, temps.at(j));
            // the targets that could not go back stay stranded; put the others home
            for (int j = plan.size() - 1; j >= 0; --j) {
                if (stranded.contains(plan.at(j).second))
                    continue;
                back(temps.at(j), plan.at(j).first);
            }
            if (leftOver)
                *leftOver = stranded;
            return false;
        }
    }
    return true;
}

} // namespace batchrename
