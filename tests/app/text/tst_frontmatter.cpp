#include "app/text/frontmatter.h"
#include "app/text/proptype.h"

#include <QtTest>

#include <atomic>
#include <thread>

namespace {

// Notes as people write them: comments, quotes, lists, block scalars, odd spacing.
const QString meetingNote = QStringLiteral("---\n"
                                           "title: Reunião de planejamento\n"
                                           "date: 2024-03-15\n"
                                           "tags:\n"
                                           "  - trabalho\n"
                                           "  - \"projeto X\"\n"
                                           "# revisar antes de sexta\n"
                                           "status: 'em andamento'\n"
                                           "rating: 4,5\n"
                                           "resumo: >-\n"
                                           "  Uma linha longa\n"
                                           "  dobrada em duas.\n"
                                           "\n"
                                           "done: false\n"
                                           "---\n"
                                           "# Reunião\n"
                                           "\n"
                                           "Texto com **negrito**.\n");

const QString aliasNote = QStringLiteral("---\n"
                                         "aliases: [Planejamento, \"Plano: 2024\"]\n"
                                         "link: \"[[Outra nota]]\"\n"
                                         "empty:\n"
                                         "time: 10:30\n"
                                         "...\n"
                                         "Corpo\n"
                                         "sem linha final");

const QString spacedNote = QStringLiteral("---\n"
                                          "\n"
                                          "a b: c   \n"
                                          "path: C:\\notas\\x.md # comentário\n"
                                          "\n"
                                          "nested:\n"
                                          "  inner: 1\n"
                                          "  other: 2\n"
                                          "last: \"it's \\\"ok\\\"\"\n"
                                          "---  \n"
                                          "\n"
                                          "\n"
                                          "Corpo depois de linhas vazias.\n");

QString crlfOf(const QString &text)
{
    QString out = text;
    return out.replace(u'\n', QStringLiteral("\r\n"));
}

// The note with the key's entry (last occurrence) replaced by the given lines.
QString withEntryReplaced(const QString &note,
                          const QStringList &entry,
                          const QStringList &lines,
                          const QString &eol)
{
    const QString old = entry.join(eol) + eol;
    const qsizetype bodyAt = note.size() - [&] {
        QString body;
        frontmatter::split(note, &body);
        return body.size();
    }();
    const qsizetype at = note.lastIndexOf(old, bodyAt);
    Q_ASSERT(at > 0);
    const QString added = lines.isEmpty() ? QString() : lines.join(eol) + eol;
    return note.left(at) + added + note.mid(at + old.size());
}

} // namespace

class TestFrontMatter : public QObject
{
    Q_OBJECT

private slots:
    void parseReadsBlock_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QStringList>("keyValues"); // key=value pairs of properties
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("closingLine");
        QTest::addColumn<int>("lineCount");

        QTest::newRow("simple") << QStringLiteral("---\ntitle: A\n---\nBody") << true
                                << QStringList{"title=A"} << QStringLiteral("Body")
                                << QStringLiteral("---") << 1;
        QTest::newRow("meeting note") << meetingNote << true
                                      << QStringList{"title=Reunião de planejamento",
                                                     "date=2024-03-15",
                                                     "status=em andamento",
                                                     "rating=4,5",
                                                     "resumo=>-",
                                                     "done=false"}
                                      << QStringLiteral("# Reunião\n\nTexto com **negrito**.\n")
                                      << QStringLiteral("---") << 13;
        QTest::newRow("alias note")
            << aliasNote << true
            << QStringList{"aliases=[Planejamento, \"Plano: 2024\"]",
                           "link=[[Outra nota]]",
                           "empty=",
                           "time=10:30"}
            << QStringLiteral("Corpo\nsem linha final") << QStringLiteral("...") << 4;
        QTest::newRow("spaced note, nested block skipped")
            << spacedNote << true
            << QStringList{"a b=c", "path=C:\\notas\\x.md # comentário", "last=it's \"ok\""}
            << QStringLiteral("\n\nCorpo depois de linhas vazias.\n") << QStringLiteral("---  ")
            << 8;
        QTest::newRow("crlf body made uniform")
            << QStringLiteral("---\r\na: 1\r\n---\r\nBody\nmore\r\n") << true << QStringList{"a=1"}
            << QStringLiteral("Body\r\nmore\r\n") << QStringLiteral("---") << 1;
        QTest::newRow("empty block") << QStringLiteral("---\n---\nBody") << true << QStringList{}
                                     << QStringLiteral("Body") << QStringLiteral("---") << 0;
        QTest::newRow("closing line last")
            << QStringLiteral("---\na: 1\n---") << true << QStringList{"a=1"} << QString()
            << QStringLiteral("---") << 1;
        QTest::newRow("duplicate key: last value, first place")
            << QStringLiteral("---\na: 1\nb: 2\na: 3\n---\n") << true << QStringList{"a=3", "b=2"}
            << QString() << QStringLiteral("---") << 3;
        QTest::newRow("blank first line")
            << QStringLiteral("\n---\na: 1\n---\n") << false << QStringList{}
            << QStringLiteral("\n---\na: 1\n---\n") << QString() << 0;
        QTest::newRow("unclosed") << QStringLiteral("---\na: 1\nBody") << false << QStringList{}
                                  << QStringLiteral("---\na: 1\nBody") << QString() << 0;
        QTest::newRow("byte-order mark")
            << QStringLiteral("\uFEFF---\na: 1\n---\n") << false << QStringList{}
            << QStringLiteral("\uFEFF---\na: 1\n---\n") << QString() << 0;
        QTest::newRow("four dashes")
            << QStringLiteral("----\na: 1\n---\n") << false << QStringList{}
            << QStringLiteral("----\na: 1\n---\n") << QString() << 0;
        QTest::newRow("opening without line feed")
            << QStringLiteral("---") << false << QStringList{} << QStringLiteral("---") << QString()
            << 0;
    }

    void parseReadsBlock()
    {
        QFETCH(QString, text);
        QFETCH(bool, present);
        QFETCH(QStringList, keyValues);
        QFETCH(QString, body);
        QFETCH(QString, closingLine);
        QFETCH(int, lineCount);

        const frontmatter::Document doc = frontmatter::parse(text);
        QCOMPARE(doc.present, present);
        QStringList got;
        for (const frontmatter::Property &p : doc.properties)
            got.append(p.key + u'=' + p.value);
        QCOMPARE(got, keyValues);
        QCOMPARE(doc.body, body);
        QCOMPARE(doc.closingLine, closingLine);
        QCOMPARE(doc.lines.size(), lineCount);
        QCOMPARE(frontmatter::properties(text).size(), keyValues.size());
    }

    void readsValuesAndKeys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");

        QTest::newRow("plain") << meetingNote << "title"
                               << "Reunião de planejamento";
        QTest::newRow("apostrophes") << meetingNote << "status"
                                     << "em andamento";
        QTest::newRow("block list is empty") << meetingNote << "tags"
                                             << "";
        QTest::newRow("block scalar header") << meetingNote << "resumo"
                                             << ">-";
        QTest::newRow("absent") << meetingNote << "nada"
                                << "";
        QTest::newRow("case-sensitive") << meetingNote << "Title"
                                        << "";
        QTest::newRow("time keeps colon") << aliasNote << "time"
                                          << "10:30";
        QTest::newRow("key with space") << spacedNote << "a b"
                                        << "c";
        QTest::newRow("nested block") << spacedNote << "nested"
                                      << "";
        QTest::newRow("indented key not read") << spacedNote << "inner"
                                               << "";
        QTest::newRow("escaped quote")
            << QStringLiteral("---\nq: \"say \\\"hi\\\" \\\\ now\"\n---\n") << "q"
            << "say \"hi\" \\ now";
        QTest::newRow("backslash n stays") << QStringLiteral("---\nq: \"a\\nb\"\n---\n") << "q"
                                           << "a\\nb";
        QTest::newRow("doubled apostrophe") << QStringLiteral("---\nq: 'it''s'\n---\n") << "q"
                                            << "it's";
        QTest::newRow("quote then comment kept")
            << QStringLiteral("---\nq: \"x\" # c\n---\n") << "q"
            << "\"x\" # c";
        QTest::newRow("lone quote") << QStringLiteral("---\nq: \"\n---\n") << "q"
                                    << "\"";
        QTest::newRow("crlf") << crlfOf(meetingNote) << "done"
                              << "false";
        QTest::newRow("type") << QStringLiteral("---\ntype: livro\n---\n") << "type"
                              << "livro";
    }

    void readsValuesAndKeys()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QCOMPARE(frontmatter::value(text, key), value);
        if (key == u"type")
            QCOMPARE(frontmatter::typeOf(text), value);
    }

    void keysIncludeBlockValues()
    {
        QCOMPARE(frontmatter::keys(meetingNote),
                 QStringList({"title", "date", "tags", "status", "rating", "resumo", "done"}));
        QCOMPARE(frontmatter::keys(QStringLiteral("---\nb: 1\na: 2\nb: 3\n---\n")),
                 QStringList({"b", "a"}));
        QCOMPARE(frontmatter::keys(QStringLiteral("texto")), QStringList());
    }

    void listValueOfGivesEntryLines()
    {
        QCOMPARE(frontmatter::listValueOf(meetingNote, "tags"),
                 QStringList({"tags:", "  - trabalho", "  - \"projeto X\""}));
        QCOMPARE(frontmatter::listValueOf(meetingNote, "resumo"),
                 QStringList({"resumo: >-", "  Uma linha longa", "  dobrada em duas."}));
        QCOMPARE(frontmatter::listValueOf(crlfOf(meetingNote), "title"),
                 QStringList({"title: Reunião de planejamento"}));
        QCOMPARE(frontmatter::listValueOf(QStringLiteral("---\ntags:\n- a\n---\n"), "tags"),
                 QStringList({"tags:", "- a"}));
        QCOMPARE(frontmatter::listValueOf(QStringLiteral("---\na: 1\na:\n  - x\n---\n"), "a"),
                 QStringList({"a:", "  - x"}));
        QCOMPARE(frontmatter::listValueOf(meetingNote, "nada"), QStringList());
        QCOMPARE(frontmatter::listValueOf(QStringLiteral("tags: a"), "tags"), QStringList());
    }

    void listValueReadsItems_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("items");

        QTest::newRow("block list")
            << meetingNote << "tags" << QStringList{"trabalho", "projeto X"};
        QTest::newRow("block list crlf")
            << crlfOf(meetingNote) << "tags" << QStringList{"trabalho", "projeto X"};
        QTest::newRow("flow list")
            << QStringLiteral("---\ntags: [a, b]\n---\n") << "tags" << QStringList{"a", "b"};
        QTest::newRow("quoted items") << QStringLiteral("---\nt:\n  - 'x y'\n  - \"z\"\n---\n")
                                      << "t" << QStringList{"x y", "z"};
        QTest::newRow("comma in quotes splits")
            << aliasNote << "aliases" << QStringList{"Planejamento", "Plano: 2024"};
        QTest::newRow("comma inside quotes") << QStringLiteral("---\ntags: [\"x, y\", z]\n---\n")
                                             << "tags" << QStringList{"\"x", "y\"", "z"};
        QTest::newRow("plain scalar")
            << QStringLiteral("---\ntags: solo\n---\n") << "tags" << QStringList{"solo"};
        QTest::newRow("comma list")
            << QStringLiteral("---\ntags: a, b\n---\n") << "tags" << QStringList{"a", "b"};
        QTest::newRow("empty items dropped")
            << QStringLiteral("---\ntags: [a, , b]\n---\n") << "tags" << QStringList{"a", "b"};
        QTest::newRow("items at line start not read")
            << QStringLiteral("---\ntags:\n- a\n---\n") << "tags" << QStringList{};
        QTest::newRow("comment inside list")
            << QStringLiteral("---\ntags:\n  - a\n  # c\n  - b\nnext: 1\n---\n") << "tags"
            << QStringList{"a", "b"};
        QTest::newRow("unclosed block still read")
            << QStringLiteral("---\ntags: [a]\nbody") << "tags" << QStringList{"a"};
        QTest::newRow("after closing line")
            << QStringLiteral("---\nx: 1\n---\ntags: a\n") << "tags" << QStringList{};
        QTest::newRow("indented key skipped")
            << QStringLiteral("---\nmeta:\n  tags: a\ntags: b\n---\n") << "tags"
            << QStringList{"b"};
        QTest::newRow("only first key line")
            << QStringLiteral("---\ntags: a\ntags: b\n---\n") << "tags" << QStringList{"a"};
        QTest::newRow("empty key") << QStringLiteral("---\n: a\n---\n") << "" << QStringList{};
        QTest::newRow("no front matter") << QStringLiteral("tags: a\n") << "tags" << QStringList{};
    }

    void listValueReadsItems()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QStringList, items);
        QCOMPARE(frontmatter::listValue(text, key), items);
    }

    void splitAndCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("block");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("count");

        QTest::newRow("simple") << QStringLiteral("---\ntitle: A\n---\nBody")
                                << QStringLiteral("---\ntitle: A\n---") << QStringLiteral("Body")
                                << 3;
        QTest::newRow("blank lines skipped")
            << QStringLiteral("---\na: 1\n---\n\n\nBody") << QStringLiteral("---\na: 1\n---")
            << QStringLiteral("Body") << 3;
        QTest::newRow("crlf keeps carriage returns")
            << QStringLiteral("---\r\na: 1\r\n---\r\n\r\nBody")
            << QStringLiteral("---\r\na: 1\r\n---\r") << QStringLiteral("\r\nBody") << 3;
        QTest::newRow("dots") << QStringLiteral("---\na\n...\nb") << QStringLiteral("---\na\n...")
                              << QStringLiteral("b") << 3;
        QTest::newRow("closing last") << QStringLiteral("---\na: 1\n---")
                                      << QStringLiteral("---\na: 1\n---") << QString() << 3;
        QTest::newRow("empty block")
            << QStringLiteral("---\n---\n") << QStringLiteral("---\n---") << QString() << 2;
        QTest::newRow("none") << QStringLiteral("Body") << QString() << QStringLiteral("Body") << 0;
        QTest::newRow("unclosed") << QStringLiteral("---\na") << QString()
                                  << QStringLiteral("---\na") << 0;
    }

    void splitAndCount()
    {
        QFETCH(QString, text);
        QFETCH(QString, block);
        QFETCH(QString, body);
        QFETCH(int, count);
        QString gotBody = QStringLiteral("stale");
        QCOMPARE(frontmatter::split(text, &gotBody), block);
        QCOMPARE(gotBody, body);
        QCOMPARE(frontmatter::split(text), block);
        QCOMPARE(frontmatter::blockLineCount(text), count);
    }

    void guessesTypes_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<int>("type");

        QTest::newRow("empty") << "" << int(proptype::Text);
        QTest::newRow("quoted empty") << "\"  \"" << int(proptype::Text);
        QTest::newRow("True") << "True" << int(proptype::Checkbox);
        QTest::newRow("quoted false") << "'false'" << int(proptype::Checkbox);
        QTest::newRow("link") << "[[Note]]" << int(proptype::Link);
        QTest::newRow("quoted link") << "\"[[Note]]\"" << int(proptype::Link);
        QTest::newRow("flow list") << "[a, b]" << int(proptype::List);
        QTest::newRow("comma decimal") << "3,5" << int(proptype::Number);
        QTest::newRow("negative") << "-12" << int(proptype::Number);
        QTest::newRow("point decimal") << "0.25" << int(proptype::Number);
        QTest::newRow("plus sign") << "+3" << int(proptype::Text);
        QTest::newRow("exponent") << "1e5" << int(proptype::Text);
        QTest::newRow("leading point") << ".5" << int(proptype::Text);
        QTest::newRow("trailing point") << "5." << int(proptype::Text);
        QTest::newRow("arabic-indic digits") << QStringLiteral("\u0663") << int(proptype::Text);
        QTest::newRow("date") << "2024-03-15" << int(proptype::Date);
        QTest::newRow("impossible date") << "2024-13-45" << int(proptype::Date);
        QTest::newRow("date time") << "2024-03-15T10:30" << int(proptype::Date);
        QTest::newRow("date space seconds") << "2024-03-15 10:30:59" << int(proptype::Date);
        QTest::newRow("date bad time") << "2024-03-15T10" << int(proptype::Text);
        QTest::newRow("date with zone") << "2024-03-15T10:30Z" << int(proptype::Text);
        QTest::newRow("comma space") << "a, b" << int(proptype::List);
        QTest::newRow("comma no space") << "a,b" << int(proptype::Text);
        QTest::newRow("text") << "Reunião" << int(proptype::Text);
    }

    void guessesTypes()
    {
        QFETCH(QString, raw);
        QFETCH(int, type);
        QCOMPARE(int(frontmatter::guessType(raw)), type);
    }

    void quotesScalars_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("written");

        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("plain") << "plain text"
                               << "plain text";
        QTest::newRow("true stays plain") << "true"
                                          << "true";
        QTest::newRow("number stays plain") << "42"
                                            << "42";
        QTest::newRow("colon") << "a: b"
                               << "\"a: b\"";
        QTest::newRow("hash") << "#x"
                              << "\"#x\"";
        QTest::newRow("dash") << "-x"
                              << "\"-x\"";
        QTest::newRow("leading space") << " x"
                                       << "\" x\"";
        QTest::newRow("trailing space") << "x "
                                        << "\"x \"";
        QTest::newRow("bracket") << "[x]"
                                 << "\"[x]\"";
        QTest::newRow("bang") << "!x"
                              << "\"!x\"";
        QTest::newRow("comma first") << ",x"
                                     << "\",x\"";
        QTest::newRow("inner comma plain") << "x,y"
                                           << "x,y";
        QTest::newRow("quote and backslash") << "C:\\a \"b\""
                                             << "\"C:\\\\a \\\"b\\\"\"";
        QTest::newRow("line feed") << "a\r\nb\nc"
                                   << "\"a b c\"";
    }

    void quotesScalars()
    {
        QFETCH(QString, value);
        QFETCH(QString, written);
        QCOMPARE(frontmatter::quoteScalar(value), written);
    }

    void valuesSurviveWriteAndRead_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("colon") << "Plano: 2024";
        QTest::newRow("quotes") << "ele disse \"oi\"";
        QTest::newRow("backslashes") << "C:\\notas\\\"x\"\\";
        QTest::newRow("apostrophe first") << "'citação'";
        QTest::newRow("hash") << "#tag";
        QTest::newRow("dash") << "- item";
        QTest::newRow("link") << "[[Nota]]";
        QTest::newRow("accents") << "ação é ótima";
    }

    void valuesSurviveWriteAndRead()
    {
        QFETCH(QString, value);
        for (const QString &note : {meetingNote, crlfOf(meetingNote), QStringLiteral("Só texto")}) {
            const QString edited = frontmatter::setValue(note, "novo", value);
            QCOMPARE(frontmatter::value(edited, "novo"), value);
            const QString again = frontmatter::setValue(edited, "title", value);
            QCOMPARE(frontmatter::value(again, "title"), value);
        }
    }

    void edits_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");

        // setValue: args[0] is the value
        QTest::newRow("set: new block before body")
            << "set" << QStringLiteral("Body text\n") << "title" << QStringList{"A"}
            << QStringLiteral("---\ntitle: A\n---\n\nBody text\n");
        QTest::newRow("set: empty note")
            << "set" << QString() << "a" << QStringList{"1"} << QStringLiteral("---\na: 1\n---\n");
        QTest::newRow("set: blank first line is no block")
            << "set" << QStringLiteral("\n---\na: 1\n---\nBody") << "a" << QStringList{"2"}
            << QStringLiteral("---\na: 2\n---\n\n---\na: 1\n---\nBody");
        QTest::newRow("set: unclosed is no block")
            << "set" << QStringLiteral("---\na: 1\nBody") << "b" << QStringList{"2"}
            << QStringLiteral("---\nb: 2\n---\n\n---\na: 1\nBody");
        QTest::newRow("set: byte-order mark is no block")
            << "set" << QStringLiteral("\uFEFF---\na: 1\n---\n") << "a" << QStringList{"2"}
            << QStringLiteral("---\na: 2\n---\n\n\uFEFF---\na: 1\n---\n");
        QTest::newRow("set: crlf note without block")
            << "set" << QStringLiteral("Linha 1\r\nLinha 2") << "a" << QStringList{"1"}
            << QStringLiteral("---\r\na: 1\r\n---\r\n\r\nLinha 1\r\nLinha 2");
        QTest::newRow("set: empty block")
            << "set" << QStringLiteral("---\n---\nBody") << "a" << QStringList{"1"}
            << QStringLiteral("---\na: 1\n---\nBody");
        QTest::newRow("set: crlf front matter, mixed body")
            << "set" << QStringLiteral("---\r\na: 1\r\n---\r\nBody\nmore") << "b"
            << QStringList{"2"} << QStringLiteral("---\r\na: 1\r\nb: 2\r\n---\r\nBody\r\nmore");
        QTest::newRow("set: dots closing kept, opening cleaned")
            << "set" << QStringLiteral("  ---  \na: 1\n...\nBody") << "a" << QStringList{"2"}
            << QStringLiteral("---\na: 2\n...\nBody");
        QTest::newRow("set: closing line spaces kept")
            << "set" << QStringLiteral("---\na: 1\n---  \nBody") << "a" << QStringList{"2"}
            << QStringLiteral("---\na: 2\n---  \nBody");
        QTest::newRow("set: closing line gains line end")
            << "set" << QStringLiteral("---\na: 1\n---") << "a" << QStringList{"2"}
            << QStringLiteral("---\na: 2\n---\n");
        QTest::newRow("set: last duplicate replaced")
            << "set" << QStringLiteral("---\na: 1\nb: x\na: 2\n---\n") << "a" << QStringList{"3"}
            << QStringLiteral("---\na: 1\nb: x\na: 3\n---\n");
        QTest::newRow("set: block list refused")
            << "set" << QStringLiteral("---\ntags:\n  - a\n  - b\n---\nBody") << "tags"
            << QStringList{"c"} << QStringLiteral("---\ntags:\n  - a\n  - b\n---\nBody");
        QTest::newRow("set: first occurrence block-valued refuses")
            << "set" << QStringLiteral("---\na:\n  - x\na: 1\n---\n") << "a" << QStringList{"2"}
            << QStringLiteral("---\na:\n  - x\na: 1\n---\n");
        QTest::newRow("set: empty key refused")
            << "set" << QStringLiteral("---\na: 1\n---\n") << "  " << QStringList{"2"}
            << QStringLiteral("---\na: 1\n---\n");
        QTest::newRow("set: key trimmed") << "set" << QStringLiteral("---\na: 1\n---\n") << " a "
                                          << QStringList{"2"} << QStringLiteral("---\na: 2\n---\n");
        QTest::newRow("set: empty value keeps space")
            << "set" << QStringLiteral("---\na: 1\n---\n") << "a" << QStringList{""}
            << QStringLiteral("---\na: \n---\n");
        QTest::newRow("set: empty scalar before blank line")
            << "set" << QStringLiteral("---\na:\n\nb: 1\n---\n") << "a" << QStringList{"x"}
            << QStringLiteral("---\na: x\n\nb: 1\n---\n");
        QTest::newRow("set: block scalar replaced whole")
            << "set" << QStringLiteral("---\nnote: >-\n  folded\n\n  text\nx: 1\n---\n") << "note"
            << QStringList{"plain"} << QStringLiteral("---\nnote: plain\nx: 1\n---\n");
        QTest::newRow("set: comments kept, value quoted")
            << "set"
            << QStringLiteral("---\n# comentário\ntitle: A # not a comment\n  # solto\n---\n")
            << "title" << QStringList{"B: c"}
            << QStringLiteral("---\n# comentário\ntitle: \"B: c\"\n  # solto\n---\n");
        QTest::newRow("set: appended after blank inner line")
            << "set" << QStringLiteral("---\na: 1\n\n---\n") << "b" << QStringList{"2"}
            << QStringLiteral("---\na: 1\n\nb: 2\n---\n");

        // setValues: args are the values
        QTest::newRow("values: block list")
            << "values" << QStringLiteral("---\ntags:\n  - a\n  - b\n---\nBody") << "tags"
            << QStringList{"c"} << QStringLiteral("---\ntags:\n  - c\n---\nBody");
        QTest::newRow("values: empty indent kept")
            << "values" << QStringLiteral("---\ntags:\n- a\n---\n") << "tags" << QStringList{"c"}
            << QStringLiteral("---\ntags:\n- c\n---\n");
        QTest::newRow("values: indent of four, crlf")
            << "values" << QStringLiteral("---\r\ntags:\r\n    - a\r\n---\r\nBody\r\n") << "tags"
            << QStringList{"b", "c: d"}
            << QStringLiteral("---\r\ntags:\r\n    - b\r\n    - \"c: d\"\r\n---\r\nBody\r\n");
        QTest::newRow("values: flow list")
            << "values" << QStringLiteral("---\ntags: [a, b]\n---\n") << "tags"
            << QStringList{"x y", "p,q"} << QStringLiteral("---\ntags: [x y, \"p,q\"]\n---\n");
        QTest::newRow("values: flow quotes escaped, backslash not doubled")
            << "values" << QStringLiteral("---\nt: []\n---\n") << "t" << QStringList{"a\"b", "c\\d"}
            << QStringLiteral("---\nt: [\"a\\\"b\", c\\d]\n---\n");
        QTest::newRow("values: scalar becomes block list")
            << "values" << QStringLiteral("---\ntags: x\nz: 1\n---\n") << "tags"
            << QStringList{" x ", "", "y"}
            << QStringLiteral("---\ntags:\n  - x\n  - y\nz: 1\n---\n");
        QTest::newRow("values: nested block becomes list")
            << "values" << QStringLiteral("---\nauthor:\n  name: X\n  mail: y\n---\n") << "author"
            << QStringList{"z"} << QStringLiteral("---\nauthor:\n  - z\n---\n");
        QTest::newRow("values: new key appended")
            << "values" << QStringLiteral("---\na: 1\n---\n") << "tags" << QStringList{"x"}
            << QStringLiteral("---\na: 1\ntags:\n  - x\n---\n");
        QTest::newRow("values: no block")
            << "values" << QStringLiteral("Body") << "tags" << QStringList{"x"}
            << QStringLiteral("---\ntags:\n  - x\n---\n\nBody");
        QTest::newRow("values: none left removes entry")
            << "values" << QStringLiteral("---\na: 1\ntags: [x]\n---\n") << "tags"
            << QStringList{" ", ""} << QStringLiteral("---\na: 1\n---\n");

        // setList: args are the lines
        QTest::newRow("list: only entry removed, block goes")
            << "list" << QStringLiteral("---\ntags:\n  - a\n---\n\nBody") << "tags" << QStringList{}
            << QStringLiteral("Body");
        QTest::newRow("list: absent key, no lines refused")
            << "list" << QStringLiteral("---\na: 1\n---\n") << "tags" << QStringList{}
            << QStringLiteral("---\na: 1\n---\n");
        QTest::newRow("list: replaced in place")
            << "list" << QStringLiteral("---\na: 1\ntags: [x]\nb: 2\n---\n") << "tags"
            << QStringList{"tags:", "  - y"}
            << QStringLiteral("---\na: 1\ntags:\n  - y\nb: 2\n---\n");
        QTest::newRow("list: no block")
            << "list" << QStringLiteral("Body") << "tags" << QStringList{"tags:", "  - a"}
            << QStringLiteral("---\ntags:\n  - a\n---\n\nBody");
        QTest::newRow("list: no block, no lines refused")
            << "list" << QStringLiteral("Body") << "tags" << QStringList{}
            << QStringLiteral("Body");

        // removeKey
        QTest::newRow("remove: only key, blank lines after go")
            << "remove" << QStringLiteral("---\ntitle: A\n---\n\n\nBody\n") << "title"
            << QStringList{} << QStringLiteral("Body\n");
        QTest::newRow("remove: only key, crlf")
            << "remove" << QStringLiteral("---\r\ntitle: A\r\n---\r\n\r\nBody\r\n") << "title"
            << QStringList{} << QStringLiteral("Body\r\n");
        QTest::newRow("remove: every scalar duplicate")
            << "remove" << QStringLiteral("---\na: 1\nb: x\na: 2\n---\n") << "a" << QStringList{}
            << QStringLiteral("---\nb: x\n---\n");
        QTest::newRow("remove: block scalar but not blank line after")
            << "remove" << QStringLiteral("---\nnote: |\n  line 1\n\n  line 2\n\nafter: x\n---\nB")
            << "note" << QStringList{} << QStringLiteral("---\n\nafter: x\n---\nB");
        QTest::newRow("remove: block list refused")
            << "remove" << QStringLiteral("---\ntags:\n  - a\n---\n") << "tags" << QStringList{}
            << QStringLiteral("---\ntags:\n  - a\n---\n");
        QTest::newRow("remove: absent refused")
            << "remove" << QStringLiteral("---\na: 1\n---\n") << "b" << QStringList{}
            << QStringLiteral("---\na: 1\n---\n");
        QTest::newRow("remove: no block refused") << "remove" << QStringLiteral("a: 1\n") << "a"
                                                  << QStringList{} << QStringLiteral("a: 1\n");
        QTest::newRow("remove: comment keeps block")
            << "remove" << QStringLiteral("---\n# só comentário\na: 1\n---\nB") << "a"
            << QStringList{} << QStringLiteral("---\n# só comentário\n---\nB");
    }

    void edits()
    {
        QFETCH(QString, op);
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QStringList, args);
        QFETCH(QString, expected);

        QString got;
        if (op == u"set")
            got = frontmatter::setValue(text, key, args.value(0));
        else if (op == u"values")
            got = frontmatter::setValues(text, key, args);
        else if (op == u"list")
            got = frontmatter::setList(text, key, args);
        else
            got = frontmatter::removeKey(text, key);
        QCOMPARE(got, expected);
    }

    // Every line outside the edited entry keeps its bytes and its line ending.
    void editsTouchOnlyTheirLines_data()
    {
        QTest::addColumn<QString>("note");
        for (const auto &[name, note] : {std::pair{"meeting", meetingNote},
                                         std::pair{"alias", aliasNote},
                                         std::pair{"spaced", spacedNote}}) {
            QTest::newRow(name) << note;
            QTest::newRow((QByteArray(name) + " crlf").constData()) << crlfOf(note);
        }
    }

    void editsTouchOnlyTheirLines()
    {
        QFETCH(QString, note);
        const QString eol = note.contains(u'\r') ? QStringLiteral("\r\n") : QStringLiteral("\n");

        for (const QString &key : frontmatter::keys(note)) {
            const QStringList entry = frontmatter::listValueOf(note, key);
            const bool blockValued = frontmatter::value(note, key).isEmpty() && entry.size() > 1;

            const QString set = frontmatter::setValue(note, key, "novo: valor");
            QCOMPARE(set,
                     blockValued
                         ? note
                         : withEntryReplaced(
                             note, entry, {key + QStringLiteral(": \"novo: valor\"")}, eol));

            const QString listed = frontmatter::setValues(note, key, {"um", "dois"});
            const QStringList listLines
                = entry.size() == 1 && entry.first().contains(QStringLiteral(": ["))
                      ? QStringList{key + QStringLiteral(": [um, dois]")}
                      : QStringList{
                          key + u':', QStringLiteral("  - um"), QStringLiteral("  - dois")};
            QCOMPARE(listed, withEntryReplaced(note, entry, listLines, eol));

            const QString removed = frontmatter::removeKey(note, key);
            QCOMPARE(removed, blockValued ? note : withEntryReplaced(note, entry, {}, eol));
        }
    }

    void propertyTypeNames()
    {
        bool found = false;
        QCOMPARE(proptype::fromName(" Number ", &found), proptype::Number);
        QVERIFY(found);
        QCOMPARE(proptype::fromName("LINK", &found), proptype::Link);
        QVERIFY(found);
        QCOMPARE(proptype::fromName("rating", &found), proptype::Text);
        QVERIFY(!found);
        QCOMPARE(proptype::fromName("text", &found), proptype::Text);
        QVERIFY(found);
        const QStringList names{"text", "number", "date", "checkbox", "select", "list", "link"};
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(proptype::name(proptype::Type(i)), names.at(i));
        QCOMPARE(proptype::name(proptype::Type(42)), QStringLiteral("text"));
    }

    void parsesFromManyThreads()
    {
        // Shared lookup tables are built on first use; several threads may race for it.
        std::vector<std::thread> threads;
        std::atomic<int> mismatches{0};
        for (int t = 0; t < 8; ++t) {
            threads.emplace_back([&mismatches] {
                for (int i = 0; i < 200; ++i) {
                    if (frontmatter::quoteScalar("a: b") != u"\"a: b\""
                        || frontmatter::guessType("2024-03-15") != proptype::Date
                        || frontmatter::value(meetingNote, "done") != u"false")
                        ++mismatches;
                }
            });
        }
        for (std::thread &t : threads)
            t.join();
        QCOMPARE(mismatches.load(), 0);
    }

    void documentLocale_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("locale");
        QTest::newRow("lang with a hyphen") << "---\nlang: pt-BR\n---\n"
                                            << "pt_BR";
        QTest::newRow("language") << "---\nlanguage: en_US\n---\n"
                                  << "en_US";
        QTest::newRow("no language falls through")
            << "---\nlang: xx\nlanguage: \"\"\nidioma: es\n---\n"
            << "es_ES";
        QTest::newRow("none gives the default") << "---\nlang: xx\n---\n"
                                                << "de_DE";
        QTest::newRow("no front matter") << "lang: en\n"
                                         << "de_DE";
    }
    void documentLocale()
    {
        QFETCH(QString, text);
        QFETCH(QString, locale);
        const QLocale before;
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        const QString name = frontmatter::documentLocale(text).name();
        QLocale::setDefault(before);
        QCOMPARE(name, locale);
    }
};

QTEST_GUILESS_MAIN(TestFrontMatter)
#include "tst_frontmatter.moc"
