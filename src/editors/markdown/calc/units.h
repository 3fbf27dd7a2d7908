#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <array>

// What the unit calculator knows of physical quantities: SI dimensions, the tables of units,
// decimal prefixes and constants, the unit texts of composed values ("km/h", "kg·m^2/s^2") and
// the writing of a result. The tables are built once and never change.
namespace unitcalc {

// Exponents of the SI base quantities: length, mass, time, current, temperature, amount,
// luminous intensity.
struct Dimension
{
    std::array<int, 7> exponents{};

    bool operator==(const Dimension &other) const { return exponents == other.exponents; }
    bool operator!=(const Dimension &other) const { return !(*this == other); }
    Dimension plus(const Dimension &other) const;
    Dimension minus(const Dimension &other) const;
    Dimension times(int k) const;
    bool isNone() const;
};

struct Quantity
{
    double value = 0;       // in coherent SI units
    double uncertainty = 0; // absolute, never negative
    Dimension dims;
    QString unitText;           // the unit the result is shown in; empty: none chosen
    double displayFactor = 1.0; // SI value of one shown unit
    double displayOffset = 0.0; // SI value of the shown unit's zero (temperature scales)
};

struct UnitInfo
{
    bool found = false;
    double factor = 1.0;
    Dimension dims;
    double offset = 0.0;
};

struct ConstantInfo
{
    bool found = false;
    double value = 0;
    Dimension dims;
};

UnitInfo lookupUnit(const QString &name);
ConstantInfo findConstant(const QString &name);
QString withExponent(const QString &name, int n);
// The dimension in base units, mass first ("kg·m^2/s^2·K·mol"); empty when dimensionless.
QString dimensionText(const Dimension &dims);

// A running sum of exponents per factor name, in order of first appearance.
class UnitTally
{
public:
    void add(const QString &text, int sign);
    QString write() const;
    // False once a factor's exponent was not an integer.
    bool usable() const { return m_usable; }

private:
    QList<QPair<QString, int>> m_exponents;
    bool m_usable = true;
};

// op is "·" for a product and "/" for a quotient.
QString combineUnitText(const Quantity &left, const Quantity &right, const QString &op);
QString powerUnitText(const QString &text, int n);
// The number in the shown unit, with its uncertainty, in the default locale, and the unit.
QString formatResult(const Quantity &quantity);

} // namespace unitcalc
