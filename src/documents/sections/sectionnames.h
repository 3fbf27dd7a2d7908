#pragma once

#include <QString>

// Headings that name the special sections of an academic document (contents, references), in
// the comparison form in which they are matched. Pure functions.
namespace academic {

// Trimmed, lower case, Latin accents removed, surrounding "*" and "_" removed.
QString foldHeading(const QString &text);
bool isAbstractHeading(const QString &heading);
bool isContentsHeading(const QString &heading);
// Whether an existing heading already titles a generated block: the contents (`references`
// false) or the reference list (`references` true). `title` is the title the block would get.
bool isGeneratedBlockHeading(const QString &heading, bool references, const QString &title);

} // namespace academic

namespace docmodel {

bool isReferencesHeading(const QString &heading);

} // namespace docmodel
