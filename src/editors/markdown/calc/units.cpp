#include "editors/markdown/calc/units.h"

#include <QHash>
#include <QLocale>
#include <QStringList>

#include <cmath>

namespace unitcalc {

namespace {

// Indexes of Dimension::exponents.
enum Base { L = 0, M, T, I, Th, N, J };

Dimension dim(std::initializer_list<std::pair<Base, int>> parts)
{
    Dimension d;
    for (const auto &[base, exponent] : parts)
        d.exponents[base] = exponent;
    return d;
}

struct UnitEntry
{
    QString name;
    double factor;
    Dimension dims;
    double offset;
    bool prefixes;
};

const QList<UnitEntry> &unitTable()
{
    static const QList<UnitEntry> table = [] {
        const Dimension energy = dim({{M, 1}, {L, 2}, {T, -2}});
        const Dimension pressure = dim({{M, 1}, {L, -1}, {T, -2}});
        const Dimension resistance = dim({{M, 1}, {L, 2}, {T, -3}, {I, -2}});
        const Dimension dose = dim({{L, 2}, {T, -2}});
        return QList<UnitEntry>{
            {QStringLiteral("m"), 1, dim({{L, 1}}), 0, true},
            {QStringLiteral("g"), 0.001, dim({{M, 1}}), 0, true},
            {QStringLiteral("s"), 1, dim({{T, 1}}), 0, true},
            {QStringLiteral("A"), 1, dim({{I, 1}}), 0, true},
            {QStringLiteral("K"), 1, dim({{Th, 1}}), 0, true},
            {QStringLiteral("mol"), 1, dim({{N, 1}}), 0, true},
            {QStringLiteral("cd"), 1, dim({{J, 1}}), 0, true},
            {QStringLiteral("Hz"), 1, dim({{T, -1}}), 0, true},
            {QStringLiteral("N"), 1, dim({{M, 1}, {L, 1}, {T, -2}}), 0, true},
            {QStringLiteral("Pa"), 1, pressure, 0, true},
            {QStringLiteral("J"), 1, energy, 0, true},
            {QStringLiteral("W"), 1, dim({{M, 1}, {L, 2}, {T, -3}}), 0, true},
            {QStringLiteral("C"), 1, dim({{T, 1}, {I, 1}}), 0, true},
            {QStringLiteral("V"), 1, dim({{M, 1}, {L, 2}, {T, -3}, {I, -1}}), 0, true},
            {QStringLiteral("F"), 1, dim({{T, 4}, {I, 2}, {M, -1}, {L, -2}}), 0, true},
            {QStringLiteral("ohm"), 1, resistance, 0, true},
            {QString(QChar(0x03A9)), 1, resistance, 0, true},
            {QStringLiteral("S"), 1, dim({{T, 3}, {I, 2}, {M, -1}, {L, -2}}), 0, true},
            {QStringLiteral("T"), 1, dim({{M, 1}, {T, -2}, {I, -1}}), 0, true},
            {QStringLiteral("Wb"), 1, dim({{M, 1}, {L, 2}, {T, -2}, {I, -1}}), 0, true},
            {QStringLiteral("H"), 1, dim({{M, 1}, {L, 2}, {T, -2}, {I, -2}}), 0, true},
            {QStringLiteral("lm"), 1, dim({{J, 1}}), 0, true},
            {QStringLiteral("lx"), 1, dim({{J, 1}, {L, -2}}), 0, true},
            {QStringLiteral("Bq"), 1, dim({{T, -1}}), 0, true},
            {QStringLiteral("Gy"), 1, dose, 0, true},
            {QStringLiteral("Sv"), 1, dose, 0, true},
            {QStringLiteral("min"), 60, dim({{T, 1}}), 0, false},
            {QStringLiteral("h"), 3600, dim({{T, 1}}), 0, false},
            {QStringLiteral("d"), 86400, dim({{T, 1}}), 0, false},
            {QStringLiteral("a"), 31557600, dim({{T, 1}}), 0, false},
            {QStringLiteral("L"), 0.001, dim({{L, 3}}), 0, true},
            {QStringLiteral("t"), 1000, dim({{M, 1}}), 0, false},
            {QStringLiteral("ha"), 10000, dim({{L, 2}}), 0, false},
            {QStringLiteral("bar"), 100000, pressure, 0, true},
            {QStringLiteral("atm"), 101325, pressure, 0, false},
            {QStringLiteral("mmHg"), 133.322387415, pressure, 0, false},
            {QStringLiteral("eV"), 1.602176634e-19, energy, 0, true},
            {QStringLiteral("cal"), 4.184, energy, 0, true},
            {QStringLiteral("Wh"), 3600, energy, 0, true},
            {QChar(0x00B0) + QStringLiteral("C"), 1, dim({{Th, 1}}), 273.15, false},
            {QChar(0x00B0) + QStringLiteral("F"),
             5.0 / 9.0,
             dim({{Th, 1}}),
             255.372222222222,
             false},
            {QStringLiteral("inch"), 0.0254, dim({{L, 1}}), 0, false},
            {QStringLiteral("ft"), 0.3048, dim({{L, 1}}), 0, false},
            {QStringLiteral("yd"), 0.9144, dim({{L, 1}}), 0, false},
            {QStringLiteral("mi"), 1609.344, dim({{L, 1}}), 0, false},
            {QStringLiteral("lb"), 0.45359237, dim({{M, 1}}), 0, false},
            {QStringLiteral("oz"), 0.028349523125, dim({{M, 1}}), 0, false},
        };
    }();
    return table;
}

const QList<QPair<QString, double>> &prefixTable()
{
    static const QList<QPair<QString, double>> table = {
        {QStringLiteral("Q"), 1e30},  {QStringLiteral("R"), 1e27},  {QStringLiteral("Y"), 1e24},
        {QStringLiteral("Z"), 1e21},  {QStringLiteral("E"), 1e18},  {QStringLiteral("P"), 1e15},
        {QStringLiteral("T"), 1e12},  {QStringLiteral("G"), 1e9},   {QStringLiteral("M"), 1e6},
        {QStringLiteral("k"), 1e3},   {QStringLiteral("h"), 1e2},   {QStringLiteral("d"), 1e-1},
        {QStringLiteral("c"), 1e-2},  {QStringLiteral("m"), 1e-3},  {QString(QChar(0x00B5)), 1e-6},
        {QStringLiteral("u"), 1e-6},  {QStringLiteral("n"), 1e-9},  {QStringLiteral("p"), 1e-12},
        {QStringLiteral("f"), 1e-15}, {QStringLiteral("a"), 1e-18}, {QStringLiteral("z"), 1e-21},
        {QStringLiteral("y"), 1e-24}, {QStringLiteral("r"), 1e-27}, {QStringLiteral("q"), 1e-30},
    };
    return table;
}

const QHash<QString, ConstantInfo> &constantTable()
{
    static const QHash<QString, ConstantInfo> table = [] {
        const Dimension action = dim({{M, 1}, {L, 2}, {T, -1}});
        return QHash<QString, ConstantInfo>{
            {QStringLiteral("c"), {true, 299792458, dim({{L, 1}, {T, -1}})}},
            {QStringLiteral("h"), {true, 6.62607015e-34, action}},
            {QStringLiteral("k_B"), {true, 1.380649e-23, dim({{M, 1}, {L, 2}, {T, -2}, {Th, -1}})}},
            {QStringLiteral("N_A"), {true, 6.02214076e23, dim({{N, -1}})}},
            {QStringLiteral("e"), {true, 1.602176634e-19, dim({{T, 1}, {I, 1}})}},
            {QStringLiteral("hbar"), {true, 1.054571817e-34, action}},
            {QStringLiteral("R"),
             {true, 8.31446261815324, dim({{M, 1}, {L, 2}, {T, -2}, {Th, -1}, {N, -1}})}},
            {QStringLiteral("G"), {true, 6.6743e-11, dim({{L, 3}, {M, -1}, {T, -2}})}},
            {QStringLiteral("g"), {true, 9.80665, dim({{L, 1}, {T, -2}})}},
            {QStringLiteral("eps0"),
             {true, 8.8541878128e-12, dim({{T, 4}, {I, 2}, {M, -1}, {L, -3}})}},
            {QStringLiteral("mu0"),
             {true, 1.25663706212e-6, dim({{M, 1}, {L, 1}, {T, -2}, {I, -2}})}},
            {QStringLiteral("m_e"), {true, 9.1093837015e-31, dim({{M, 1}})}},
            {QStringLiteral("m_p"), {true, 1.67262192369e-27, dim({{M, 1}})}},
            {QStringLiteral("sigma"), {true, 5.670374419e-8, dim({{M, 1}, {T, -3}, {Th, -4}})}},
        };
    }();
    return table;
}

const UnitEntry *exactUnit(const QString &name, bool needPrefixes)
{
    for (const UnitEntry &e : unitTable()) {
        if (e.name == name && (!needPrefixes || e.prefixes))
            return &e;
    }
    return nullptr;
}

// "name^k" or "name"; false when k is not an integer.
bool splitFactor(const QString &factor, QString *name, int *exponent)
{
    const int caret = int(factor.indexOf(QLatin1Char('^')));
    if (caret < 0) {
        *name = factor;
        *exponent = 1;
        return true;
    }
    bool ok = false;
    *name = factor.left(caret);
    *exponent = factor.mid(caret + 1).toInt(&ok);
    return ok;
}

} // namespace

Dimension Dimension::plus(const Dimension &other) const
{
    Dimension d;
    for (int i = 0; i < 7; ++i)
        d.exponents[i] = exponents[i] + other.exponents[i];
    return d;
}

Dimension Dimension::minus(const Dimension &other) const
{
    return plus(other.times(-1));
}

Dimension Dimension::times(int k) const
{
    Dimension d;
    for (int i = 0; i < 7; ++i)
        d.exponents[i] = exponents[i] * k;
    return d;
}

bool Dimension::isNone() const
{
    for (int e : exponents) {
        if (e != 0)
            return false;
    }
    return true;
}

UnitInfo lookupUnit(const QString &name)
{
    if (const UnitEntry *e = exactUnit(name, false))
        return {true, e->factor, e->dims, e->offset};
    for (const auto &[prefix, factor] : prefixTable()) {
        if (name.size() <= prefix.size() || !name.startsWith(prefix))
            continue;
        if (const UnitEntry *e = exactUnit(name.mid(prefix.size()), true))
            return {true, e->factor * factor, e->dims, 0.0};
    }
    return {};
}

ConstantInfo findConstant(const QString &name)
{
    return constantTable().value(name);
}

QString withExponent(const QString &name, int n)
{
    if (n == 0)
        return {};
    if (n == 1)
        return name;
    return name + QLatin1Char('^') + QString::number(n);
}

QString dimensionText(const Dimension &dims)
{
    static const QList<QPair<Base, QString>> order = {
        {M, QStringLiteral("kg")},
        {L, QStringLiteral("m")},
        {T, QStringLiteral("s")},
        {I, QStringLiteral("A")},
        {Th, QStringLiteral("K")},
        {N, QStringLiteral("mol")},
        {J, QStringLiteral("cd")},
    };
    if (dims.isNone())
        return {};
    QStringList numerator;
    QStringList denominator;
    for (const auto &[base, unit] : order) {
        const int e = dims.exponents[base];
        if (e > 0)
            numerator.append(withExponent(unit, e));
        else if (e < 0)
            denominator.append(withExponent(unit, -e));
    }
    const QString dot(QChar(0x00B7));
    QString text = numerator.isEmpty() ? QStringLiteral("1") : numerator.join(dot);
    if (!denominator.isEmpty())
        text += QLatin1Char('/') + denominator.join(dot);
    return text;
}

void UnitTally::add(const QString &text, int sign)
{
    const QStringList pieces = text.split(QLatin1Char('/'));
    for (int p = 0; p < pieces.size(); ++p) {
        const int pieceSign = p == 0 ? sign : -sign;
        for (const QString &factor : pieces[p].split(QChar(0x00B7), Qt::SkipEmptyParts)) {
            QString name;
            int exponent = 1;
            if (!splitFactor(factor, &name, &exponent)) {
                m_usable = false;
                return;
            }
            if (name == QLatin1String("1"))
                continue;
            auto it = std::find_if(m_exponents.begin(), m_exponents.end(), [&](const auto &entry) {
                return entry.first == name;
            });
            if (it == m_exponents.end())
                m_exponents.append({name, exponent * pieceSign});
            else
                it->second += exponent * pieceSign;
        }
    }
}

QString UnitTally::write() const
{
    QStringList numerator;
    QStringList denominator;
    for (const auto &[name, exponent] : m_exponents) {
        if (exponent > 0)
            numerator.append(withExponent(name, exponent));
        else if (exponent < 0)
            denominator.append(withExponent(name, -exponent));
    }
    if (numerator.isEmpty() && denominator.isEmpty())
        return {};
    const QString dot(QChar(0x00B7));
    QString text = numerator.isEmpty() ? QStringLiteral("1") : numerator.join(dot);
    if (!denominator.isEmpty())
        text += QLatin1Char('/') + denominator.join(dot);
    return text;
}

QString combineUnitText(const Quantity &left, const Quantity &right, const QString &op)
{
    const QString &a = left.unitText;
    const QString &b = right.unitText;
    const bool divide = op == QLatin1String("/");
    if (a.isEmpty() && b.isEmpty())
        return {};
    if (b.isEmpty())
        return a;
    if (a.isEmpty() && !divide)
        return b;
    UnitTally tally;
    if (!a.isEmpty())
        tally.add(a, 1);
    tally.add(b, divide ? -1 : 1);
    if (!tally.usable())
        return a + op + b;
    return tally.write();
}

QString powerUnitText(const QString &text, int n)
{
    if (text.isEmpty() || n == 0)
        return {};
    if (n == 1)
        return text;
    UnitTally tally;
    tally.add(text, n);
    if (!tally.usable())
        return text + QLatin1Char('^') + QString::number(n);
    return tally.write();
}

QString formatResult(const Quantity &quantity)
{
    const QLocale locale;
    const double f = quantity.displayFactor == 0 ? 1.0 : quantity.displayFactor;
    const double x = (quantity.value - quantity.displayOffset) / f;
    const double u = quantity.uncertainty / std::fabs(f);
    QString number;
    if (u > 0) {
        const int decimals = std::clamp(int(std::ceil(-std::log10(u))) + 1, 0, 12);
        number = locale.toString(x, 'f', decimals) + QStringLiteral(" ") + QChar(0x00B1)
                 + QStringLiteral(" ") + locale.toString(u, 'f', decimals);
    } else if (x != 0 && (std::fabs(x) >= 1e7 || std::fabs(x) < 1e-4)) {
        number = locale.toString(x, 'e', 4);
    } else {
        number = locale.toString(x, 'g', 6);
    }
    // Locales that write the exponent as "E" still show it the way results are written: "e".
    number.replace(QLatin1Char('E'), QLatin1Char('e'));
    const QString unit
        = quantity.unitText.isEmpty() ? dimensionText(quantity.dims) : quantity.unitText;
    return unit.isEmpty() ? number : number + QLatin1Char(' ') + unit;
}

} // namespace unitcalc
