#pragma once

#include <QString>

// The unit calculator of note lines: a line that ends in "=" may be a calculation with units,
// uncertainties, constants and a conversion ("10 km / 2 h =", "36 km/h -> m/s ="). Texts for the
// user are in the translation context "unitcalc".
namespace unitcalc {

enum Status : int {
    Result = 0,
    NoCalculation = 1, // not a calculation, or a failure the user is not told about
    Error = 2,
};

struct LineResult
{
    int status = NoCalculation;
    QString text;      // the result, or the message of an error
    int insertAt = -1; // just after the final "=": the line's length without trailing blanks
};

LineResult evaluate(const QString &line);
// The text with results written after each calculation line outside code.
QString fillResults(const QString &text);

} // namespace unitcalc
