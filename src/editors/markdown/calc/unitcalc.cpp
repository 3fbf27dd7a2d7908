#include "editors/markdown/calc/unitcalc.h"

#include "editors/markdown/calc/codelinescanner.h"
#include "editors/markdown/calc/unitparser.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

namespace unitcalc {

namespace {

int lengthWithoutTrailingBlanks(const QString &line)
{
    int n = int(line.size());
    while (n > 0 && line[n - 1].isSpace())
        --n;
    return n;
}

} // namespace

LineResult evaluate(const QString &line)
{
    static const QRegularExpression markdownPrefix(QStringLiteral(
        R"(^ {0,3}(?:> ?)*(?:(?:[-+*]|\d{1,9}[.)])[ \t]+(?:\[[ xX]\][ \t]+)?|#{1,6}[ \t]+)?)"));
    LineResult none;
    const QString trimmed = line.trimmed();
    // Code and formulas are never calculated.
    if (!trimmed.endsWith(QLatin1Char('=')) || trimmed.contains(QLatin1Char('`'))
        || trimmed.contains(QLatin1Char('$')))
        return none;
    QString expression = trimmed.chopped(1);
    if (expression.endsWith(QLatin1Char('=')))
        return none;
    const int lastEquals = int(expression.lastIndexOf(QLatin1Char('=')));
    if (lastEquals >= 0)
        expression = expression.mid(lastEquals + 1);
    else
        expression.remove(0, int(markdownPrefix.match(expression).capturedLength(0)));
    expression = expression.trimmed();

    Evaluation evaluation;
    if (expression.isEmpty())
        evaluation.message = QCoreApplication::translate("unitcalc", "expressão vazia.");
    else
        evaluation = Parser(expression).parseStatement();

    LineResult result;
    result.insertAt = lengthWithoutTrailingBlanks(line);
    if (evaluation.ok) {
        result.status = Result;
        result.text = formatResult(evaluation.quantity);
        return result;
    }
    if (evaluation.errorKind == 2) {
        result.status = Error;
        result.text = evaluation.message;
        return result;
    }
    return none;
}

QString fillResults(const QString &text)
{
    if (!text.contains(QLatin1Char('=')))
        return text;
    QStringList lines = text.split(QLatin1Char('\n'));
    CodeLineScanner scanner;
    for (QString &line : lines) {
        if (scanner.isCode(line))
            continue;
        const LineResult r = evaluate(line);
        if (r.status == NoCalculation)
            continue;
        line = line.left(r.insertAt) + QLatin1Char(' ') + r.text + line.mid(r.insertAt);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace unitcalc
