#include "diagnostics/crash/anonymizer.h"

#include <QtTest>

#include <cstring>

class TestAnonymizer : public QObject
{
    Q_OBJECT

private slots:
    void init() { crashreport::setAnonymizerNames({QStringLiteral("usuario")}); }

    void replacesWhatIdentifies_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("drive path runs over spaces to the line end")
            << "Falha ao abrir C:\\Users\\usuario\\Documentos\\segredo.md agora"
            << "Falha ao abrir <path>";
        QTest::newRow("path stops at a line feed") << "abrindo /home/ana/notas/a b.md\nseguinte"
                                                   << "abrindo <path>\nseguinte";
        QTest::newRow("path stops before comma and space") << "em /tmp/x/y.md, depois"
                                                           << "em <path>, depois";
        QTest::newRow("url with scheme, comma and words")
            << "veja https://exemplo.com/a?b=1, por favor"
            << "veja <url>, por favor";
        QTest::newRow("www host ending a sentence") << "Abra www.exemplo.com."
                                                    << "Abra <url>.";
        QTest::newRow("email") << "escreva para ana.silva@exemplo.com.br hoje"
                               << "escreva para <email> hoje";
        QTest::newRow("apostrophe inside a word") << "don't stop"
                                                  << "don't stop";
        QTest::newRow("word between apostrophes") << "abra 'segredo' agora"
                                                  << "abra <text> agora";
        QTest::newRow("unclosed quote hides the rest of its line")
            << "abrindo \"segredo e mais\nlinha dois"
            << "abrindo <text>\nlinha dois";
        QTest::newRow("typographic quotes") << "nota «Diário» e “Ideias”"
                                            << "nota <text> e <text>";
        QTest::newRow("source file name") << "em QWidget.cpp linha 3"
                                          << "em <file> linha 3";
        QTest::newRow("numbers stay") << "3.14 e 2.5x"
                                      << "3.14 e 2.5x";
        QTest::newRow("object description stays") << "click QPushButton#okButton"
                                                  << "click QPushButton#okButton";
        QTest::newRow("slash between words") << "and/or"
                                             << "<path>";
        QTest::newRow("unix path by the token rule") << "lib /usr/lib/x ok"
                                                     << "lib <path> ok";
        QTest::newRow("name inside a word") << "xusuario"
                                            << "x<user>";
        QTest::newRow("name in capitals") << "o USUARIO saiu"
                                          << "o <user> saiu";
        QTest::newRow("object name like a file name") << "click QLabel#relatorio.pdf"
                                                      << "click <file>";
        QTest::newRow("home tilde") << "em ~/notas/a.md."
                                    << "em <path>.";
        QTest::newRow("network share") << "\\\\servidor\\pasta x"
                                       << "<path>";
        QTest::newRow("empty") << ""
                               << "";
    }

    void replacesWhatIdentifies()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(crashreport::anonymize(input), expected);
    }

    void homeFolderWithBackslashesIsAPath()
    {
        crashreport::setAnonymizerNames({QStringLiteral("C:/Users/usuario")});
        QCOMPARE(crashreport::anonymize(QStringLiteral("em C:\\Users\\usuario\\x")),
                 QStringLiteral("em <path>"));
        // The short name of the home folder is a name of its own.
        crashreport::setAnonymizerNames(
            {QStringLiteral("C:/Users/usuario"), QStringLiteral("usuario")});
        QCOMPARE(crashreport::anonymize(QStringLiteral("perfil-usuario")),
                 QStringLiteral("perfil-<user>"));
    }

    void nameTableKeepsTwelveLongestFirst()
    {
        QStringList names;
        for (int i = 0; i < 20; ++i)
            names << QString(4 + i, QLatin1Char('a' + i));
        names << QStringLiteral("ab"); // too short to be a name
        crashreport::setAnonymizerNames(names);
        QCOMPARE(crashreport::anonymize(QStringLiteral("x ab aaaa")), QStringLiteral("x ab aaaa"));
        QCOMPARE(crashreport::anonymize(QString(23, QLatin1Char('t'))), QStringLiteral("<user>"));
    }

    void fixedBufferEdges()
    {
        char out[512];
        // Only a NUL gives an empty result.
        QCOMPARE(crashreport::anonymizeText("\0abc", 4, out, sizeof out), std::size_t(0));
        QCOMPARE(out[0], '\0');
        QCOMPARE(crashreport::anonymizeText(nullptr, 10, out, sizeof out), std::size_t(0));
        QCOMPARE(crashreport::anonymizeText("abc", 3, nullptr, 10), std::size_t(0));
        QCOMPARE(crashreport::anonymizeText("abc", 3, out, 0), std::size_t(0));

        // 510 ASCII bytes, then a two-byte character that cannot fit: it is dropped whole.
        QByteArray text(510, 'a');
        text += "\xC3\xA9";
        text += "bbb";
        const std::size_t n = crashreport::anonymizeText(
            text.constData(), std::size_t(text.size()), out, sizeof out);
        QCOMPARE(n, std::size_t(510));
        QCOMPARE(std::strlen(out), std::size_t(510));

        // 509 bytes and the two-byte character fit; the output ends after it.
        text = QByteArray(509, 'a') + "\xC3\xA9" + "zz";
        QCOMPARE(
            crashreport::anonymizeText(text.constData(), std::size_t(text.size()), out, sizeof out),
            std::size_t(511));
        QCOMPARE(QByteArray(out).right(3), QByteArray("a\xC3\xA9"));
    }

    void invalidUtf8PassesAsWordBytes()
    {
        char out[64];
        const char text[] = "x\xFF\xFEy fim";
        const std::size_t n = crashreport::anonymizeText(text, sizeof text - 1, out, sizeof out);
        QCOMPARE(QByteArray(out, int(n)), QByteArray(text));
    }
};

QTEST_GUILESS_MAIN(TestAnonymizer)
#include "tst_anonymizer.moc"
