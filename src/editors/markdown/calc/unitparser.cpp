#include "editors/markdown/calc/unitparser.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

namespace unitcalc {

namespace {

constexpr int kMaxDepth = 64;

QString tr(const char *text)
{
    return QCoreApplication::translate("unitcalc", text);
}

bool isIdentifierStart(QChar c)
{
    return c.isLetter() || c == u'_' || c == QChar(0x00B0) || c == QChar(0x00B5)
           || c == QChar(0x03A9) || c == QChar(0x2126);
}

double relative(double value, double uncertainty)
{
    return value == 0 ? 0.0 : uncertainty / std::fabs(value);
}

QString unitNameOf(const Quantity &q)
{
    return q.unitText.isEmpty() ? dimensionText(q.dims) : q.unitText;
}

void multiply(Quantity &a, const Quantity &b)
{
    const double value = a.value * b.value;
    a.uncertainty
        = std::fabs(value)
          * std::hypot(relative(a.value, a.uncertainty), relative(b.value, b.uncertainty));
    a.unitText = combineUnitText(a, b, QString(QChar(0x00B7)));
    a.value = value;
    a.dims = a.dims.plus(b.dims);
    a.displayFactor *= b.displayFactor;
    a.displayOffset = 0;
}

void divide(Quantity &a, const Quantity &b)
{
    const double value = a.value / b.value;
    a.uncertainty
        = std::fabs(value)
          * std::hypot(relative(a.value, a.uncertainty), relative(b.value, b.uncertainty));
    a.unitText = combineUnitText(a, b, QStringLiteral("/"));
    a.value = value;
    a.dims = a.dims.minus(b.dims);
    a.displayFactor /= b.displayFactor;
    a.displayOffset = 0;
}

void raise(Quantity &a, int k)
{
    const double value = std::pow(a.value, k);
    a.uncertainty = std::abs(k) * std::fabs(value) * relative(a.value, a.uncertainty);
    a.value = value;
    a.dims = a.dims.times(k);
    a.unitText = powerUnitText(a.unitText, k);
    a.displayFactor = std::pow(a.displayFactor, k);
}

} // namespace

Parser::Parser(const QString &expression)
    : text(expression)
{}

void Parser::skipSpaces()
{
    while (pos < text.size() && text[pos].isSpace())
        ++pos;
}

bool Parser::acceptSymbol(const QString &symbol)
{
    skipSpaces();
    if (QStringView(text).mid(pos).startsWith(symbol)) {
        pos += int(symbol.size());
        return true;
    }
    return false;
}

bool Parser::acceptWord(const QString &word)
{
    skipSpaces();
    if (!QStringView(text).mid(pos).startsWith(word))
        return false;
    const int after = pos + int(word.size());
    if (after < text.size() && (text[after].isLetterOrNumber() || text[after] == u'_'))
        return false;
    pos = after;
    return true;
}

bool Parser::failure(const QString &why, int kind)
{
    if (message.isEmpty()) {
        message = why;
        errorKind = kind;
    }
    return false;
}

QString Parser::readIdentifier()
{
    skipSpaces();
    const int start = pos;
    while (pos < text.size()
           && (isIdentifierStart(text[pos]) || (pos > start && text[pos].isDigit())))
        ++pos;
    return text.mid(start, pos - start);
}

int Parser::readExponent(int *exponent)
{
    skipSpaces();
    int p = pos;
    const bool negative = p < text.size() && text[p] == u'-';
    if (negative)
        ++p;
    const int digits = p;
    while (p < text.size() && text[p] >= u'0' && text[p] <= u'9')
        ++p;
    if (p == digits)
        return 0;
    bool ok = false;
    const qint64 value = QStringView(text).mid(digits, p - digits).toLongLong(&ok);
    pos = p;
    if (!ok || value > std::numeric_limits<int>::max())
        return -1;
    *exponent = int(negative ? -value : value);
    return 1;
}

bool Parser::parseNumber(double &value)
{
    skipSpaces();
    const int start = pos;
    int p = pos;
    while (p < text.size() && (text[p].isDigit() || text[p] == u'.' || text[p] == u','))
        ++p;
    if (p == start)
        return false;
    QString number = text.mid(start, p - start);
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    // An exponent needs at least one digit, or the "e" is not taken.
    if (p < text.size() && (text[p] == u'e' || text[p] == u'E')) {
        int q = p + 1;
        if (q < text.size() && (text[q] == u'+' || text[q] == u'-'))
            ++q;
        const int digits = q;
        while (q < text.size() && text[q] >= u'0' && text[q] <= u'9')
            ++q;
        if (q > digits) {
            number += text.mid(p, q - p);
            p = q;
        }
    }
    bool ok = false;
    value = QLocale::c().toDouble(number, &ok);
    if (!ok)
        return false;
    pos = p;
    return true;
}

bool Parser::parseUnitFactor(Quantity &unit)
{
    const QString name = readIdentifier();
    const UnitInfo info = name.isEmpty() ? UnitInfo() : lookupUnit(name);
    if (!info.found)
        return false;
    unit = Quantity();
    unit.value = info.factor;
    unit.dims = info.dims;
    unit.unitText = name;
    unit.displayFactor = info.factor;
    unit.displayOffset = info.offset;
    const int save = pos;
    if (acceptSymbol(QStringLiteral("^")) || acceptSymbol(QStringLiteral("**"))) {
        int k = 1;
        if (readExponent(&k) != 1) {
            pos = save; // no digits: the "^" is given back
            return true;
        }
        raise(unit, k);
        unit.unitText = withExponent(name, k);
        unit.displayOffset = 0;
    }
    return true;
}

bool Parser::parseUnitExpr(Quantity &unit)
{
    const int start = pos;
    if (!parseUnitFactor(unit)) {
        pos = start;
        return false;
    }
    for (;;) {
        const int save = pos;
        Quantity factor;
        if (acceptSymbol(QStringLiteral("/"))) {
            if (!parseUnitFactor(factor)) {
                pos = save;
                break;
            }
            divide(unit, factor);
            continue;
        }
        if (!QStringView(text).mid(pos).trimmed().startsWith(u"**"))
            acceptSymbol(QStringLiteral("*"));
        if (!parseUnitFactor(factor)) {
            pos = save;
            break;
        }
        multiply(unit, factor);
    }
    return true;
}

bool Parser::parseNamed(Quantity &q)
{
    const QString name = readIdentifier();
    if (name.isEmpty())
        return failure(tr("não entendi \"%1\".").arg(text.mid(pos, 12)));
    const ConstantInfo constant = findConstant(name);
    q = Quantity();
    if (constant.found) {
        q.value = constant.value;
        q.dims = constant.dims;
        q.unitText = dimensionText(constant.dims);
        return true;
    }
    const UnitInfo unit = lookupUnit(name);
    if (!unit.found)
        return failure(tr("não conheço \"%1\".").arg(name));
    // A unit alone is one such unit; its temperature offset is not applied.
    q.value = unit.factor;
    q.dims = unit.dims;
    q.unitText = name;
    q.displayFactor = unit.factor;
    return true;
}

bool Parser::parseMeasurement(Quantity &q)
{
    double n = 0;
    if (!parseNumber(n))
        return false;
    double m = 0;
    if (acceptSymbol(QString(QChar(0x00B1))) || acceptSymbol(QStringLiteral("+-"))) {
        if (!parseNumber(m))
            return failure(tr("depois de ± tem de vir um número."));
    }
    q = Quantity();
    Quantity unit;
    if (parseUnitExpr(unit)) {
        q.value = n * unit.displayFactor + unit.displayOffset;
        q.uncertainty = std::fabs(m) * unit.displayFactor;
        q.dims = unit.dims;
        q.unitText = unit.unitText;
        q.displayFactor = unit.displayFactor;
        q.displayOffset = unit.displayOffset;
    } else {
        q.value = n;
        q.uncertainty = std::fabs(m);
    }
    return true;
}

bool Parser::parsePrimary(Quantity &q)
{
    skipSpaces();
    if (atEnd())
        return failure(tr("expressão incompleta."));
    if (text[pos] == u'(') {
        if (depth >= kMaxDepth)
            return failure(tr("parênteses demais."));
        ++pos;
        ++depth;
        if (!parseSum(q))
            return false;
        if (!acceptSymbol(QStringLiteral(")")))
            return failure(tr("falta fechar o parêntese."));
        --depth;
        Quantity unit;
        if (parseUnitExpr(unit)) {
            q.value *= unit.displayFactor;
            q.uncertainty *= unit.displayFactor;
            q.dims = q.dims.plus(unit.dims);
            q.unitText = unit.unitText;
            q.displayFactor = unit.displayFactor;
        }
        return true;
    }
    const QChar c = text[pos];
    if (c.isDigit() || c == u'.' || c == u',')
        return parseMeasurement(q);
    return parseNamed(q);
}

bool Parser::parsePower(Quantity &q)
{
    bool negative = false;
    while (acceptSymbol(QStringLiteral("-")))
        negative = !negative;
    if (!parsePrimary(q))
        return false;
    const int save = pos;
    if (acceptSymbol(QStringLiteral("**")) || acceptSymbol(QStringLiteral("^"))) {
        int k = 0;
        const int read = readExponent(&k);
        if (read == 0)
            return failure(tr("o expoente tem de ser um número inteiro."));
        if (read < 0)
            return failure(tr("número grande demais."));
        if (q.value == 0 && k < 0)
            return failure(tr("divisão por zero."));
        raise(q, k);
    } else {
        pos = save;
    }
    if (negative)
        q.value = -q.value;
    return true;
}

bool Parser::parseProduct(Quantity &q)
{
    if (!parsePower(q))
        return false;
    for (;;) {
        const int save = pos;
        skipSpaces();
        // "**" is a power, never a product.
        if (QStringView(text).mid(pos).startsWith(u"**")) {
            pos = save;
            return true;
        }
        const bool times = acceptSymbol(QStringLiteral("*"));
        const bool over = !times && acceptSymbol(QStringLiteral("/"));
        if (!times && !over) {
            pos = save;
            return true;
        }
        Quantity right;
        if (!parsePower(right))
            return false;
        if (over) {
            if (right.value == 0)
                return failure(tr("divisão por zero."));
            divide(q, right);
        } else {
            multiply(q, right);
        }
    }
}

bool Parser::parseSum(Quantity &q)
{
    if (!parseProduct(q))
        return false;
    for (;;) {
        const int save = pos;
        skipSpaces();
        if (QStringView(text).mid(pos).startsWith(u"->")) {
            pos = save;
            return true;
        }
        const bool plus = acceptSymbol(QStringLiteral("+"));
        const bool minus = !plus && acceptSymbol(QStringLiteral("-"));
        if (!plus && !minus) {
            pos = save;
            return true;
        }
        Quantity right;
        if (!parseProduct(right))
            return false;
        if (q.dims != right.dims) {
            const QString verb = plus ? tr("somar") : tr("subtrair");
            return failure(tr("não dá para %1 %2 e %3: são grandezas diferentes.")
                               .arg(verb, unitNameOf(q), unitNameOf(right)),
                           2);
        }
        q.value = plus ? q.value + right.value : q.value - right.value;
        q.uncertainty = std::hypot(q.uncertainty, right.uncertainty);
        if (q.unitText.isEmpty()) {
            q.unitText = right.unitText;
            q.displayFactor = right.displayFactor;
            q.displayOffset = right.displayOffset;
        }
    }
}

Evaluation Parser::parseStatement()
{
    Evaluation result;
    Quantity q;
    bool ok = parseSum(q);
    if (ok) {
        const bool convert = acceptWord(QStringLiteral("in")) || acceptWord(QStringLiteral("em"))
                             || acceptWord(QStringLiteral("to"))
                             || acceptSymbol(QStringLiteral("->"));
        if (convert) {
            Quantity target;
            if (!parseUnitExpr(target)) {
                ok = failure(tr("falta a unidade de destino."));
            } else if (target.dims != q.dims) {
                ok = failure(tr("não dá para %1 %2 e %3: são grandezas diferentes.")
                                 .arg(tr("converter"), unitNameOf(q), unitNameOf(target)),
                             2);
            } else {
                q.unitText = target.unitText;
                q.displayFactor = target.displayFactor;
                q.displayOffset = target.displayOffset;
            }
        }
    }
    if (ok) {
        skipSpaces();
        if (!atEnd())
            ok = failure(tr("não entendi \"%1\".").arg(text.mid(pos).trimmed()));
    }
    if (ok && (!std::isfinite(q.value) || !std::isfinite(q.uncertainty)))
        ok = failure(tr("número grande demais."));
    if (ok) {
        result.ok = true;
        result.quantity = q;
        return result;
    }
    result.message = message.isEmpty() ? tr("expressão incompleta.") : message;
    result.errorKind = message.isEmpty() ? 1 : errorKind;
    return result;
}

} // namespace unitcalc
