#pragma once

#include <QString>
#include <QStringList>

namespace textxform {

enum class CaseStyle {
    Camel = 0,
    UpperCamel = 1,
    Snake = 2,
    Kebab = 3,
    Constant = 4,
    Title = 5,
};

struct NumberingOptions
{
    int start = 1;
    int step = 1; // 0 counts as 1
    bool zeroFill = false;
    QString separator = QStringLiteral(". ");
};

// Line operations: the text is split into lines, transformed and joined again with one kind
// of line break (CR LF when the text held any, else LF), keeping a final break.
QString sortLines(const QString &text, bool ascending);
QString reverseLines(const QString &text);
QString removeDuplicateLines(const QString &text);
QString removeBlankLines(const QString &text);
QString joinLines(const QString &text);
QString numberLines(const QString &text, const NumberingOptions &options);
QString trimTrailingBlanks(const QString &text);
QString trimLeadingBlanks(const QString &text);
QString simplifyLines(const QString &text);
QString tabsToSpaces(const QString &text, int tabWidth);
QString leadingSpacesToTabs(const QString &text, int tabWidth);

QString toUpper(const QString &text);
QString toLower(const QString &text);
QString swapCase(const QString &text);
QString convertCase(const QString &text, CaseStyle style);

QStringList splitLines(const QString &text, bool *endedWithBreak);
QString lineBreakOf(const QString &text);
QString convertWords(const QString &text, CaseStyle style);
QString convertIdentifier(const QString &word, CaseStyle style);
QStringList splitWordParts(const QString &text);
QString capitalize(const QString &text);
int wordAt(const QString &text, int position, int *length);
int wordEnd(const QString &text, int start);

} // namespace textxform
