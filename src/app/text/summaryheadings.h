#pragma once

#include <QStringList>

// The rest of the speech-to-text helpers live in "ai/transcription/transcription.h"; the
// heading list sits here because the audio notes of the foundation read it too.
namespace transcription {

// The words that make a level-two heading a summary section, in ten languages; the same
// list on every call.
const QStringList &summaryHeadings();

} // namespace transcription
