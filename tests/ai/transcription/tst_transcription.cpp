#include "ai/transcription/transcription.h"

#include <QtTest>

class TestTranscription : public QObject
{
    Q_OBJECT

private slots:
    void endpoint_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("url");
        const QString full = QStringLiteral("https://api.x/v1/audio/transcriptions");
        QTest::newRow("plain") << "https://api.x/v1" << full;
        QTest::newRow("slashes") << " https://api.x/v1/// " << full;
        QTest::newRow("already") << full << full;
        QTest::newRow("already with slashes") << full + "//" << full;
        QTest::newRow("other case") << "https://api.x/v1/Audio/Transcriptions"
                                    << "https://api.x/v1/Audio/Transcriptions/audio/transcriptions";
    }

    void endpoint()
    {
        QFETCH(QString, base);
        QFETCH(QString, url);
        QCOMPARE(transcription::endpointUrl(base), url);
    }

    void transcript_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("json") << " {\"text\":\"  olá mundo \"} "
                              << "olá mundo";
        QTest::newRow("not a string") << "{\"text\":3}"
                                      << "";
        QTest::newRow("no text") << " {\"error\":{\"message\":\"x\"}}\n"
                                 << "{\"error\":{\"message\":\"x\"}}";
        QTest::newRow("array") << "[\"a\"]"
                               << "[\"a\"]";
        QTest::newRow("plain") << "  só texto \n"
                               << "só texto";
        QTest::newRow("broken json") << "{oops"
                                     << "{oops";
    }

    void transcript()
    {
        QFETCH(QString, body);
        QFETCH(QString, text);
        QCOMPARE(transcription::transcriptText(body), text);
    }

    void requests()
    {
        const auto fields = transcription::formFields("whisper-1");
        QCOMPARE(fields.size(), 2);
        QCOMPARE(fields.at(0), qMakePair(QStringLiteral("model"), QStringLiteral("whisper-1")));
        QCOMPARE(fields.at(1),
                 qMakePair(QStringLiteral("response_format"), QStringLiteral("json")));

        const QByteArray body = transcription::chatRequestBody("gpt-audio", "UklGRg==");
        QVERIFY(!body.contains('\n'));
        const QJsonObject root = QJsonDocument::fromJson(body).object();
        QCOMPARE(root.value("model").toString(), QStringLiteral("gpt-audio"));
        QCOMPARE(root.value("max_tokens").toInt(), 8192);
        const QJsonArray messages = root.value("messages").toArray();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.at(0).toObject().value("role").toString(), QStringLiteral("user"));
        const QJsonArray parts = messages.at(0).toObject().value("content").toArray();
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts.at(0).toObject().value("type").toString(), QStringLiteral("text"));
        QVERIFY(parts.at(0).toObject().value("text").toString().startsWith(
            "Transcribe this audio verbatim"));
        QVERIFY(parts.at(0).toObject().value("text").toString().contains(
            QStringLiteral("transcript text — no")));
        const QJsonObject audio = parts.at(1).toObject();
        QCOMPARE(audio.value("type").toString(), QStringLiteral("input_audio"));
        QCOMPARE(audio.value("input_audio").toObject().value("data").toString(),
                 QStringLiteral("UklGRg=="));
        QCOMPARE(audio.value("input_audio").toObject().value("format").toString(),
                 QStringLiteral("wav"));
    }

    void summary()
    {
        const QString prompt
            = transcription::summaryPrompt(QStringLiteral("50% %1 feito"), QString());
        QVERIFY(prompt.contains(QStringLiteral("(BCP-47 code: en).\n\n50% %1 feito")));
        QVERIFY(prompt.startsWith(QStringLiteral("You summarize audio transcripts.")));
        QVERIFY(transcription::summaryPrompt("t", "pt_BR").contains("(BCP-47 code: pt_BR)"));
        QCOMPARE(transcription::summaryHeadings().size(), 10);
        QCOMPARE(transcription::summaryHeadings().first(), QStringLiteral("Resumo"));
        QCOMPARE(&transcription::summaryHeadings(), &transcription::summaryHeadings());
    }
};

QTEST_GUILESS_MAIN(TestTranscription)
#include "tst_transcription.moc"
