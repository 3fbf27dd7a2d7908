#pragma once

#include "editors/markdown/calc/units.h"

#include <QString>

namespace unitcalc {

struct Evaluation
{
    bool ok = false;
    Quantity quantity;
    int errorKind = 1; // 2: a failure the user is told about
    QString message;
};

// One evaluation of one expression: sums, products, integer powers, parentheses, numbers with
// uncertainties and units, constants, and one conversion into another unit at the end.
class Parser
{
public:
    explicit Parser(const QString &expression);

    Evaluation parseStatement();

    bool parseSum(Quantity &q);
    bool parseProduct(Quantity &q);
    bool parsePower(Quantity &q);
    bool parsePrimary(Quantity &q);
    bool parseMeasurement(Quantity &q);
    bool parseNumber(double &value);
    bool parseNamed(Quantity &q);
    // A unit expression as a quantity: value and display factor are its SI factor.
    bool parseUnitExpr(Quantity &unit);
    QString readIdentifier();
    bool acceptSymbol(const QString &symbol);
    bool acceptWord(const QString &word);
    void skipSpaces();
    bool failure(const QString &why, int kind = 1);

    QString text;
    int depth = 0;
    int pos = 0;
    QString message;
    int errorKind = 1;

private:
    bool parseUnitFactor(Quantity &unit);
    // Reads an optional "-" and decimal digits; 0 none, 1 read, -1 out of range.
    int readExponent(int *exponent);
    bool atEnd() const { return pos >= text.size(); }
};

} // namespace unitcalc
