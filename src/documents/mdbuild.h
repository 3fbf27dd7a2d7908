#pragma once

#include <QString>

// Small builders of Markdown text shared by the readers and the index.
namespace mdbuild {

// Escapes the characters that would start inline Markdown markup.
QString escapeInline(const QString &text);

} // namespace mdbuild
