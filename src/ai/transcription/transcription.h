#pragma once

#include "app/text/summaryheadings.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The transport-free pieces of speech-to-text through AI providers: the transcription
// endpoint and its form fields, the chat request that carries the audio, the reading of the
// transcript from an answer, and the prompt that summarises a transcript.
namespace transcription {

inline constexpr char endpointPath[] = "/audio/transcriptions";

// The provider's base address with "/audio/transcriptions" appended once.
QString endpointUrl(const QString &baseUrl);

// The upload's form fields in order: "model", then "response_format" "json".
QList<QPair<QString, QString>> formFields(const QString &model);

// A compact chat body with one user message: the transcription instruction, then the audio
// (WAV, already Base64) as "input_audio".
QByteArray chatRequestBody(const QString &model, const QByteArray &audioBase64);

// The "text" of a JSON object answer, else the trimmed answer as it is.
QString transcriptText(const QString &body);

// The English prompt that asks a model to summarise a transcript in the user's language
// (BCP-47 code, "en" when empty).
QString summaryPrompt(const QString &transcript, const QString &language);

} // namespace transcription
