#include "codeintel/snippets/snippets.h"

#include <QtTest>

using snippets::Segment;
using snippets::Snippet;
using snippets::TabStop;

Q_DECLARE_METATYPE(snippets::Segment)

namespace {

QStringList prefixes(const QList<Snippet> &list)
{
    QStringList out;
    for (const Snippet &s : list)
        out << s.prefix;
    return out;
}

Snippet builtin(const QString &prefix)
{
    for (const Snippet &s : snippets::builtins()) {
        if (s.prefix == prefix)
            return s;
    }
    return {};
}

} // namespace

class TestSnippets : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { snippets::setActive({}); }

    void builtinTable()
    {
        const QList<Snippet> list = snippets::builtins();
        QCOMPARE(list.size(), 15);
        QCOMPARE(prefixes(list),
                 QStringList({"todo",
                              "fixme",
                              "fori",
                              "forr",
                              "main",
                              "ifmain",
                              "def",
                              "sf",
                              "sc",
                              "sw",
                              "sj",
                              "sg",
                              "ins",
                              "upd",
                              "del"}));
        QCOMPARE(builtin("fori").languages,
                 QStringList({"C++", "Java", "C#", "JavaScript", "TypeScript"}));
        QCOMPARE(builtin("ifmain").body,
                 QStringLiteral("if __name__ == \"__main__\":\n\t${0:main()}"));
        QCOMPARE(snippets::legacyBodies().size(), 7);
        for (const Snippet &s : list)
            QVERIFY(!s.body.contains(u'\\'));
        QCOMPARE(snippets::active(), list);
    }

    void activeList()
    {
        snippets::setActive({{"x", "y", "", {}}});
        QCOMPARE(prefixes(snippets::active()), QStringList({"x"}));
        snippets::setActive({});
        QCOMPARE(snippets::active(), snippets::builtins());
    }

    void findPrefersLanguage()
    {
        snippets::setActive({{"todo", "general", "", {}},
                             {"todo", "python one", "", {"Python"}},
                             {"todo", "later general", "", {}}});
        Snippet found;
        QVERIFY(snippets::find("todo", "Python", &found));
        QCOMPARE(found.body, QStringLiteral("python one"));
        QVERIFY(snippets::find("todo", "C++", &found));
        QCOMPARE(found.body, QStringLiteral("general"));
        QVERIFY(!snippets::find(QString(), "C++"));
        QVERIFY(!snippets::find("tod", "C++"));
    }

    void findLetterCase()
    {
        Snippet found;
        QVERIFY(snippets::find("SF", "SQL", &found));
        QCOMPARE(found.prefix, QStringLiteral("sf"));
        QVERIFY(snippets::find("sf", "sql"));
        QVERIFY(!snippets::find("DEF", "Python"));
        QVERIFY(snippets::find("def", "python")); // language names ignore case
        QVERIFY(!snippets::find("def", "C++"));
        QVERIFY(snippets::find("todo", "Texto"));
    }

    void complete()
    {
        QCOMPARE(prefixes(snippets::complete("s", "SQL")),
                 QStringList({"sf", "sc", "sw", "sj", "sg"}));
        QCOMPARE(prefixes(snippets::complete("S", "sql")),
                 QStringList({"sf", "sc", "sw", "sj", "sg"}));
        QVERIFY(snippets::complete(QString(), "SQL").isEmpty());
        QCOMPARE(prefixes(snippets::complete("fo", "Java")), QStringList({"fori"}));
        QCOMPARE(prefixes(snippets::complete("fori", "C++")), QStringList({"fori"}));
        QVERIFY(snippets::complete("F", "C++").isEmpty());
    }

    void upgrade()
    {
        const QHash<QString, QString> legacy = snippets::legacyBodies();
        const QList<Snippet> stored{{"fori", legacy.value("fori"), "", {}},
                                    {"def", "def mine():", "", {}},
                                    {"forr", "x", "", {"Go"}},
                                    {"mine", "m", "", {}}};
        const QList<Snippet> up = snippets::upgrade(stored, 1);
        // The untouched first body takes the field body and the C family.
        QCOMPARE(up.at(0).body, builtin("fori").body);
        QCOMPARE(up.at(0).languages, builtin("fori").languages);
        // An edited body stays as the user left it.
        QCOMPARE(up.at(1), stored.at(1));
        QCOMPARE(up.at(2), stored.at(2));
        QCOMPARE(up.at(3), stored.at(3));
        // Missing built-ins follow in table order; "forr" bound to Go is not the C++ one.
        QCOMPARE(prefixes(up.mid(4)),
                 QStringList({"todo",
                              "fixme",
                              "forr",
                              "main",
                              "ifmain",
                              "sf",
                              "sc",
                              "sw",
                              "sj",
                              "sg",
                              "ins",
                              "upd",
                              "del"}));
        QCOMPARE(up.at(6), builtin("forr"));

        QCOMPARE(snippets::upgrade(stored, 2), stored);
        QCOMPARE(snippets::upgrade(stored, 3), stored);
    }

    void upgradeEveryTwin()
    {
        const QString first = snippets::legacyBodies().value("def");
        const QList<Snippet> stored{{"def", first, "", {}}, {"def", first, "", {"python"}}};
        const QList<Snippet> up = snippets::upgrade(stored, 1);
        QCOMPARE(up.size(), 2 + 14);
        QCOMPARE(up.at(0).body, builtin("def").body);
        // Bound to a language already: left alone.
        QCOMPARE(up.at(1), stored.at(1));
    }

    void json()
    {
        const QByteArray file = R"([
            {"prefix": "a", "body": "x"},
            {"prefix": "", "body": "skipped"},
            {"prefix": " b ", "body": "", "description": "d", "languages": [" Python ", "", 3]},
            "not an object",
            {"prefix": 5, "body": "number prefix"},
            {"prefix": "c", "body": 7, "languages": "C++"}
        ])";
        const QList<Snippet> list = snippets::fromJson(file);
        QCOMPARE(list.size(), 3);
        QCOMPARE(list.at(0), (Snippet{"a", "x", "", {}}));
        QCOMPARE(list.at(1), (Snippet{" b ", "", "d", {"Python"}}));
        QCOMPARE(list.at(2), (Snippet{"c", "", "", {}}));
        QVERIFY(snippets::fromJson("{\"prefix\":\"a\"}").isEmpty());
        QVERIFY(snippets::fromJson("not json").isEmpty());

        const QByteArray written = snippets::toJson({{"p", "b", "", {}}});
        QVERIFY(!written.contains("description"));
        QVERIFY(!written.contains("languages"));
        QVERIFY(written.contains("\n    {\n        \"body\""));
        QCOMPARE(snippets::fromJson(written), (QList<Snippet>{{"p", "b", "", {}}}));
        const QList<Snippet> all = snippets::builtins();
        QCOMPARE(snippets::fromJson(snippets::toJson(all)), all);
    }

    void parseBody_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QList<Segment>>("segments");
        QTest::newRow("plain") << "abc" << QList<Segment>{{false, 0, false, "abc"}};
        QTest::newRow("fields") << "a$1b${2}c${3:def}$0"
                                << QList<Segment>{{false, 0, false, "a"},
                                                  {true, 1, false, ""},
                                                  {false, 0, false, "b"},
                                                  {true, 2, false, ""},
                                                  {false, 0, false, "c"},
                                                  {true, 3, true, "def"},
                                                  {true, 0, false, ""}};
        QTest::newRow("escaped dollar") << "\\$1" << QList<Segment>{{false, 0, false, "$1"}};
        QTest::newRow("escaped brace and backslash")
            << "\\}\\\\\\x" << QList<Segment>{{false, 0, false, "}\\\\x"}};
        QTest::newRow("trailing backslash") << "a\\" << QList<Segment>{{false, 0, false, "a\\"}};
        QTest::newRow("dollar letter") << "$x ${y}" << QList<Segment>{{false, 0, false, "$x ${y}"}};
        QTest::newRow("escaped brace in default")
            << "${1:a\\}b}" << QList<Segment>{{true, 1, true, "a}b"}};
        QTest::newRow("unclosed default")
            << "${1:abc" << QList<Segment>{{false, 0, false, "${1:abc"}};
        QTest::newRow("unclosed number") << "${12" << QList<Segment>{{false, 0, false, "${12"}};
        QTest::newRow("multi-digit") << "$10" << QList<Segment>{{true, 10, false, ""}};
        QTest::newRow("first brace ends default")
            << "${1:{x}}" << QList<Segment>{{true, 1, true, "{x"}, {false, 0, false, "}"}};
    }

    void parseBody()
    {
        QFETCH(QString, body);
        QFETCH(QList<Segment>, segments);
        QCOMPARE(snippets::parseBody(body), segments);
    }

    void expandFori()
    {
        const snippets::Expansion e
            = snippets::expand(builtin("fori").body, QStringLiteral("  "), QStringLiteral("    "));
        QCOMPARE(e.text, QStringLiteral("for (int i = 0; i < n; i++) {\n      \n  }"));
        QCOMPARE(e.stops,
                 (QList<TabStop>{{1, 9, 1}, {1, 16, 1}, {2, 20, 1}, {1, 23, 1}, {0, 36, 0}}));
        QCOMPARE(e.order, (QList<int>{1, 2, 0}));
    }

    void expandDefaults()
    {
        const snippets::Expansion e = snippets::expand("${1:foo} $1 ${1:bar}", "", "\t");
        QCOMPARE(e.text, QStringLiteral("foo foo foo"));
        QCOMPARE(e.order, QList<int>{1});
        QCOMPARE(snippets::expand("$3 $1 $0", "", "\t").order, (QList<int>{1, 3, 0}));
        QCOMPARE(snippets::expand("x $0", "", "\t").order, QList<int>{0});
        QVERIFY(snippets::expand("plain", "", "\t").order.isEmpty());
        QVERIFY(snippets::expand("plain", "", "\t").stops.isEmpty());
        QCOMPARE(snippets::expand("${0:end}", "", "").order, QList<int>{0});
    }

    void expandIndents()
    {
        const snippets::Expansion e = snippets::expand("a\n\tb\r\nc", "\t", "  ");
        QCOMPARE(e.text, QStringLiteral("a\n\t  b\r\n\tc"));
    }

    void stopsCountUtf8Bytes()
    {
        const snippets::Expansion e = snippets::expand("é$1 ${2:ção}$0", "", "");
        QCOMPARE(e.stops, (QList<TabStop>{{1, 2, 0}, {2, 3, 5}, {0, 8, 0}}));
        const snippets::Expansion emoji = snippets::expand("\U0001F600$1", "", "");
        QCOMPARE(emoji.stops.first().start, 4);
    }
};

QTEST_GUILESS_MAIN(TestSnippets)
#include "tst_snippets.moc"
