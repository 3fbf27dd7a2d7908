#pragma once

#include <QString>
#include <QStringList>

// The #tags of notes: inline tags of the body and the values of the front-matter key "tags".
// Every Markdown consumer shares these so that highlighters, renderers and the index agree.
namespace notetags {

// Inline tags, then front-matter tags not yet present (case-insensitive), sorted
// case-insensitively.
QStringList extract(const QString &noteText);
// Inline tag names in order of first appearance, outside fenced code and code spans.
QStringList inlineTags(const QString &noteText);
// The values of the front-matter key "tags", leading "#" removed, in their order.
QStringList frontMatterTags(const QString &noteText);
// Regular expression text of an inline tag; group 1 is the name. Compile it with Unicode
// properties.
QString pattern();
// At most 256 characters and at most 31 "/".
bool isValid(const QString &name);

} // namespace notetags
