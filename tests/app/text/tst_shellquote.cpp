#include "app/text/shellquote.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {

// What sh makes of a command line: printf shows each argument on a line of its own.
QStringList shellWords(const QString &line)
{
    QProcess p;
    p.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("printf '%s\\n' ") + line});
    p.waitForFinished(10000);
    QString out = QString::fromUtf8(p.readAllStandardOutput());
    out.chop(1);
    return out.split(u'\n');
}

} // namespace

class TestShellQuote : public QObject
{
    Q_OBJECT

private slots:
    void posixWordsComeBackLiterally_data()
    {
        QTest::addColumn<QString>("word");
        QTest::newRow("plain") << QStringLiteral("a/b-c.txt");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << QStringLiteral("a  b\tc");
        QTest::newRow("quotes") << QStringLiteral("it's \"x\"");
        QTest::newRow("expansions") << QStringLiteral("$HOME $(id) `id` ${PATH} *");
        QTest::newRow("operators") << QStringLiteral("a;b|c&d>e<f");
        QTest::newRow("backslashes") << QStringLiteral("a\\b\\'c");
    }

    void posixWordsComeBackLiterally()
    {
        QFETCH(QString, word);
        QCOMPARE(shellWords(shellquote::posix(word)), QStringList{word});
    }

    void otherSyntaxes()
    {
        QCOMPARE(shellquote::quote("plain", shellquote::Syntax::PowerShell),
                 QStringLiteral("plain"));
        QCOMPARE(shellquote::quote("it's", shellquote::Syntax::PowerShell),
                 QStringLiteral("'it''s'"));
        QCOMPARE(shellquote::quote(QStringLiteral("a\u2019b"), shellquote::Syntax::PowerShell),
                 QStringLiteral("'a\u2019\u2019b'"));
        QCOMPARE(shellquote::quote("a \"b\"", shellquote::Syntax::Cmd), QStringLiteral("\"a b\""));
        QCOMPARE(shellquote::quote("", shellquote::Syntax::Cmd), QStringLiteral("\"\""));
        QCOMPARE(shellquote::platformSyntax(), shellquote::Syntax::Posix);
    }

    void valuesQuotedForTheirPlace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("outside") << QStringLiteral("@V@");
        QTest::newRow("double") << QStringLiteral("\"pre @V@ post\"");
        QTest::newRow("single") << QStringLiteral("'pre @V@ post'");
        QTest::newRow("twice") << QStringLiteral("@V@'@V@'\"@V@\"");
    }

    void valuesQuotedForTheirPlace()
    {
        QFETCH(QString, text);
        const QString value = QStringLiteral("a b'c\"d$(id)`id`\\e$HOME");
        const QRegularExpression pattern(QStringLiteral("@(V)@"));
        const QString line = shellquote::substitutePosix(text, pattern, [&](const QString &name) {
            return name == QLatin1String("V") ? std::optional<QString>(value) : std::nullopt;
        });
        QString expected = text;
        expected.remove(u'\'').remove(u'"').replace(QLatin1String("@V@"), value);
        QCOMPARE(shellWords(line), QStringList{expected});
    }

    void unknownAndEscapedMatchesStay()
    {
        const QRegularExpression pattern(QStringLiteral("@(\\w+)@"));
        auto only = [](const QString &name) {
            return name == QLatin1String("V") ? std::optional<QString>(QStringLiteral("x y"))
                                              : std::nullopt;
        };
        QCOMPARE(shellquote::substitutePosix("@W@ @V@", pattern, only),
                 QStringLiteral("@W@ 'x y'"));
        // A backslash outside quotes takes the next character as it stands.
        QCOMPARE(shellquote::substitutePosix("\\@V@", pattern, only), QStringLiteral("\\@V@"));
    }
};

QTEST_GUILESS_MAIN(TestShellQuote)
#include "tst_shellquote.moc"
