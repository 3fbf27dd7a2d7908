#include "ai/transcription/transcription.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace transcription {

namespace {

const char kInstruction[]
    = "Transcribe this audio verbatim, in the audio's original language. Output ONLY the "
      "transcript text \u2014 no introduction, no comments, no formatting.";

const char kSummaryTemplate[]
    = "You summarize audio transcripts. Summarize the text below with a short overview "
      "paragraph followed by bullet points with the main points and, if any, action items. "
      "Write the summary in the user's language (BCP-47 code: %1).\n\n";

} // namespace

QString endpointUrl(const QString &baseUrl)
{
    QString url = baseUrl.trimmed();
    while (url.endsWith(u'/'))
        url.chop(1);
    if (url.endsWith(QLatin1String(endpointPath)))
        return url;
    return url + QLatin1String(endpointPath);
}

QList<QPair<QString, QString>> formFields(const QString &model)
{
    return {{QStringLiteral("model"), model},
            {QStringLiteral("response_format"), QStringLiteral("json")}};
}

QByteArray chatRequestBody(const QString &model, const QByteArray &audioBase64)
{
    const QJsonObject text{{QStringLiteral("type"), QStringLiteral("text")},
                           {QStringLiteral("text"), QString::fromUtf8(kInstruction)}};
    const QJsonObject audio{{QStringLiteral("type"), QStringLiteral("input_audio")},
                            {QStringLiteral("input_audio"),
                             QJsonObject{{QStringLiteral("data"), QString::fromLatin1(audioBase64)},
                                         {QStringLiteral("format"), QStringLiteral("wav")}}}};
    const QJsonObject message{{QStringLiteral("role"), QStringLiteral("user")},
                              {QStringLiteral("content"), QJsonArray{text, audio}}};
    const QJsonObject body{{QStringLiteral("model"), model},
                           {QStringLiteral("messages"), QJsonArray{message}},
                           {QStringLiteral("max_tokens"), 8192}};
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

QString transcriptText(const QString &body)
{
    const QString trimmed = body.trimmed();
    if (trimmed.startsWith(u'{')) {
        const QJsonDocument doc = QJsonDocument::fromJson(trimmed.toUtf8());
        if (doc.isObject() && doc.object().contains(QStringLiteral("text")))
            return doc.object().value(QStringLiteral("text")).toString().trimmed();
    }
    return trimmed;
}

QString summaryPrompt(const QString &transcript, const QString &language)
{
    const QString code = language.isEmpty() ? QStringLiteral("en") : language;
    // The transcript is appended after filling, so its percent signs stay as they are.
    return QString::fromUtf8(kSummaryTemplate).arg(code) + transcript;
}

} // namespace transcription
