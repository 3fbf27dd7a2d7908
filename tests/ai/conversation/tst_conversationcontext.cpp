#include "ai/conversation/conversationcontext.h"

#include <QtTest>

using namespace chatsession;

namespace {

Turn turn(Role role, int chars, const QString &fill = QStringLiteral("x"))
{
    Turn t;
    t.role = role;
    t.text = fill.repeated(chars);
    return t;
}

QList<Turn> sample()
{
    return {turn(System, 10),
            turn(User, 4000),
            turn(Assistant, 4000),
            turn(User, 40),
            turn(Assistant, 40)};
}

} // namespace

class TestConversationContext : public QObject
{
    Q_OBJECT

private slots:
    void context()
    {
        QList<Turn> turns = sample();
        QCOMPARE(contextIndices(turns), (QList<int>{0, 1, 2, 3, 4}));
        addSummary(turns, QStringLiteral("R1"), 3);
        QCOMPARE(contextIndices(turns), (QList<int>{0, 5, 3, 4}));
        turns << turn(User, 4);
        addSummary(turns, QStringLiteral("R2"), 6);
        QCOMPARE(contextIndices(turns), (QList<int>{0, 7, 6}));
        QCOMPARE(contextTurns(turns).at(1).text, QStringLiteral("R2"));
        QCOMPARE(contextTokens(sample()), 3 + 1000 + 1000 + 10 + 10);
    }

    void compactionDue()
    {
        QVERIFY(!needsCompaction(0, 8192, 0));
        QVERIFY(needsCompaction(6200, 8192, 0));
        QVERIFY(!needsCompaction(6144, 8192, 0));
        QVERIFY(!needsCompaction(6200, 0, 0));
        QVERIFY(needsCompaction(190000, 200000, 0)); // reserve capped at 16000
        QCOMPARE(keepBudget(32768, 0), 12288);
        QCOMPARE(keepBudget(200000, 0), 20000);
        QCOMPARE(keepBudget(0, 0), 0);
        QCOMPARE(keepBudget(10000, 20000), 0);
    }

    void cut()
    {
        QCOMPARE(compactionCut(sample(), 100), 3);
        QCOMPARE(compactionCut(sample(), 0), 3);
        QCOMPARE(compactionCut(sample(), 5000), -1);
        QCOMPARE(compactionCut({turn(System, 3)}, 0), -1);
        QCOMPARE(compactionCut({turn(System, 3), turn(User, 5), turn(Assistant, 5)}, 0), -1);
    }

    void request()
    {
        QVERIFY(compactionPrompt(QString()).endsWith("answer only with the summary."));
        QCOMPARE(compactionPrompt("  as tabelas  ").mid(compactionPrompt(QString()).size()),
                 QStringLiteral("\nPay special attention to: as tabelas"));
        QCOMPARE(compactionPrompt("   "), compactionPrompt(QString()));

        QList<Turn> turns = sample();
        QList<Turn> sent = compactionTurns(turns, 3, QString());
        QCOMPARE(sent.size(), 4);
        QCOMPARE(sent.at(2).text.size(), 4000);
        QCOMPARE(sent.last().role, User);
        QCOMPARE(sent.last().text, compactionPrompt(QString()));
        QCOMPARE(compactionTurns(turns, -1, QString()).size(), 6);
        addSummary(turns, QStringLiteral("R"), 3);
        sent = compactionTurns(turns, 4, QString());
        QCOMPARE(sent.size(), 4); // system, summary, turn 3, prompt
        QCOMPARE(sent.at(1).role, Summary);
    }

    void trimming()
    {
        QList<Turn> turns = sample();
        trimToChars(turns, 0);
        QCOMPARE(turns.size(), 5);
        trimToChars(turns, 100);
        QCOMPARE(turns.size(), 3); // system, user 40, assistant 40
        QCOMPARE(turns.at(1).text.size(), 40);

        turns = sample();
        trimToChars(turns, 5); // smaller than the newest turn, an answer: dropped in the end
        QCOMPARE(turns.size(), 1);
        QCOMPARE(turns.first().role, System);

        turns = {turn(User, 10), turn(System, 5), turn(User, 50)};
        trimToChars(turns, 20);
        QCOMPARE(turns.size(), 2);
        QCOMPARE(turns.first().role, System);
        QCOMPARE(turns.last().text.size(), 50);

        Conversation c;
        c.turns = sample();
        c.costUsd = 1.5;
        QCOMPARE(toJsonLimited(c, 1000000), toJson(c));
        const QJsonObject limited = toJsonLimited(c, 100);
        QCOMPARE(limited.value("turns").toArray().size(), 3);
        QCOMPARE(limited.value("costUsd").toDouble(), 1.5);
    }

    void markdown()
    {
        Turn q;
        q.role = User;
        q.text = QStringLiteral("Pergunta?");
        Turn a;
        a.role = Assistant;
        a.text = QStringLiteral("Resposta.");
        a.webSources << qMakePair(QStringLiteral("https://d.org"), QStringLiteral("[Doc]"))
                     << qMakePair(QStringLiteral("https://e.org"), QString());
        Turn tools = a;
        tools.toolCalls << chatclient::ToolCall{
            QStringLiteral("1"), QStringLiteral("t"), QString(), {}};
        Turn summary;
        summary.role = Summary;
        summary.text = QStringLiteral("R");
        QCOMPARE(toMarkdown({q, tools, summary, a}, {}),
                 QStringLiteral("## Question\n\nPergunta?\n\n## Answer\n\nResposta.\n\nSources: "
                                "[(Doc)](https://d.org), [https://e.org](https://e.org)"));
        QCOMPARE(toMarkdown({q},
                            {QStringLiteral("Pergunta"),
                             QStringLiteral("Resposta"),
                             QStringLiteral("Fontes:")}),
                 QStringLiteral("## Pergunta\n\nPergunta?"));
    }
};

QTEST_GUILESS_MAIN(TestConversationContext)
#include "tst_conversationcontext.moc"
