#pragma once

#include <QString>

#include <functional>

// Text decisions of pasting into the Markdown editors: an address that turns the selection into
// a link, how that link is written, whether plain text is Markdown, and the hand-over of pasted
// images stored on the local disk. The editors own the clipboard and all file access.
namespace mdclip {

// Takes a local file path and returns the image's new destination, or empty to keep it.
using ImageAdopter = std::function<QString(const QString &localPath)>;

// The trimmed text when it is one web, mail or file address; else empty.
QString urlFromText(const QString &text);
QString markdownLink(const QString &text, const QString &destination);
bool looksLikeMarkdown(const QString &text);
// Images outside code whose destination is a local file (a "file:" URL or an absolute path)
// get the destination the adopter returns.
QString rewriteImageTargets(const QString &markdown, const ImageAdopter &adopt);

} // namespace mdclip
