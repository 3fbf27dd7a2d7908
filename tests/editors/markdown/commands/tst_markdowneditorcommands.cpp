#include "editors/markdown/commands/pasteimage.h"
#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/markdownhost.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTimer>
#include <QtTest>

namespace {

void configure(const QHash<QString, QVariant> &values)
{
    MarkdownHost::instance().configSource = [values](const QString &key) {
        return values.value(key);
    };
}

// Caret at the position of the marker in `text`; a second marker makes a selection.
void setText(MarkdownEditor &e, QString text, QChar marker = QLatin1Char('|'))
{
    const int a = int(text.indexOf(marker));
    if (a >= 0)
        text.remove(a, 1);
    const int b = int(text.indexOf(marker));
    if (b >= 0)
        text.remove(b, 1);
    e.setPlainText(text);
    QTextCursor c(e.document());
    c.setPosition(qMax(0, a));
    if (b >= 0)
        c.setPosition(b, QTextCursor::KeepAnchor);
    e.setTextCursor(c);
}

QString caretText(const MarkdownEditor &e)
{
    QString text = e.toPlainText();
    const QTextCursor c = e.textCursor();
    if (c.hasSelection()) {
        text.insert(c.selectionEnd(), QLatin1Char('|'));
        text.insert(c.selectionStart(), QLatin1Char('|'));
    } else {
        text.insert(c.position(), QLatin1Char('|'));
    }
    return text;
}

// Pastes through the clipboard, as Ctrl+V does.
void paste(MarkdownEditor &e, QMimeData *data)
{
    QGuiApplication::clipboard()->setMimeData(data);
    e.paste();
}

QPoint pointAt(MarkdownEditor &e, int position)
{
    QTextCursor c(e.document());
    c.setPosition(position);
    return e.cursorRect(c).center() + QPoint(1, 0);
}

// The texts of the context menu the editor opens at a point, read while it is shown.
QStringList contextMenuTexts(MarkdownEditor &e, const QPoint &at)
{
    QStringList texts;
    QTimer::singleShot(0, [&texts] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions())
            texts << (action->isSeparator() ? QStringLiteral("--") : action->text());
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, e.viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(e.viewport(), &event);
    return texts;
}

} // namespace

// Format, insert and text commands, keys, links, completion and pasting of the note editor.
class TestMarkdownEditorCommands : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;

private slots:
    void init() { configure({}); }
    void cleanupTestCase() { MarkdownHost::instance().configSource = nullptr; }

    void formats_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("after");
        QTest::newRow("bold wraps") << "a |word| b"
                                    << "bold"
                                    << "a **|word|** b";
        QTest::newRow("bold unwraps inner") << "a **|word|** b"
                                            << "bold"
                                            << "a |word| b";
        QTest::newRow("bold unwraps outer") << "a |**word**| b"
                                            << "bold"
                                            << "a |word| b";
        QTest::newRow("italic empty pair") << "a |"
                                           << "italic"
                                           << "a *|*";
        QTest::newRow("italic pair removed") << "a *|*"
                                             << "italic"
                                             << "a |";
        QTest::newRow("italic keeps bold") << "|**x**|"
                                           << "italic"
                                           << "*|**x**|*";
        QTest::newRow("multi-line wrap") << "|one\n- two\nthree|"
                                         << "bold"
                                         << "|**one**\n- **two**\n**three**|";
        QTest::newRow("multi-line unwrap") << "|**one**\n- **two**\n**three**|"
                                           << "bold"
                                           << "|one\n- two\nthree|";
        QTest::newRow("ordered") << "|a\nb\nc|"
                                 << "ordered"
                                 << "|1. a\n2. b\n3. c|";
        QTest::newRow("ordered off") << "|1. a\n2. b\n3. c|"
                                     << "ordered"
                                     << "|a\nb\nc|";
        QTest::newRow("bullets to numbers") << "|- a\n- b|"
                                            << "ordered"
                                            << "|1. a\n2. b|";
        QTest::newRow("quote off") << "|> a\n> b|"
                                   << "quote"
                                   << "|a\nb|";
        QTest::newRow("bare quote replaced") << ">a|"
                                             << "quote"
                                             << "> a|";
        QTest::newRow("task") << "do it|"
                              << "task"
                              << "- [ ] do it|";
        QTest::newRow("heading toggles off") << "## Title|"
                                             << "heading.2"
                                             << "Title|";
        QTest::newRow("heading on") << "Title|"
                                    << "heading.2"
                                    << "## Title|";
        QTest::newRow("heading replaces") << "### Title|"
                                          << "heading.2"
                                          << "## Title|";
        QTest::newRow("heading after task box") << "- [ ] Title|"
                                                << "heading.1"
                                                << "- [ ] # Title|";
        QTest::newRow("paragraph") << "#### T|"
                                   << "heading.0"
                                   << "T|";
        QTest::newRow("heading skips blank lines") << "|a\n\nb\n|c"
                                                   << "heading.1"
                                                   << "|# a\n\n# b|\nc";
    }

    void formats()
    {
        QFETCH(QString, before);
        QFETCH(QString, key);
        QFETCH(QString, after);
        MarkdownEditor e;
        setText(e, before);
        e.applyFormat(key);
        QCOMPARE(caretText(e), after);
    }

    void inserts()
    {
        MarkdownEditor e;
        setText(e, "x|");
        e.insertTable(20, 0);
        const QStringList lines = e.toPlainText().split('\n');
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines.at(2).count('|'), 17);
        QCOMPARE(e.textCursor().selectedText(), QStringLiteral("Coluna 1"));

        setText(e, "see |");
        e.insertElement("link");
        QCOMPARE(caretText(e), QStringLiteral("see [texto](|url|)"));
        setText(e, "|word|");
        e.insertElement("image");
        QCOMPARE(caretText(e), QStringLiteral("![word](|url|)"));
        setText(e, "|Note|");
        e.insertElement("wikilink");
        QCOMPARE(caretText(e), QStringLiteral("[[Note|]]"));
        setText(e, "text|");
        e.insertElement("callout.TIP");
        QCOMPARE(caretText(e), QStringLiteral("text\n> [!TIP] \n> \n|"));
        setText(e, "text|");
        e.insertElement("hr");
        QCOMPARE(caretText(e), QStringLiteral("text\n\n---\n|"));
        setText(e, "|");
        e.insertElement("mermaid.0");
        QVERIFY(e.toPlainText().startsWith(QStringLiteral("```mermaid\n")));
        setText(e, "|");
        e.insertElement("calendar.week");
        QVERIFY(e.toPlainText().startsWith(QStringLiteral("```calendar")));
        configure({{"language", "pt_BR"}});
        setText(e, "|");
        e.insertElement("tplfield.pergunta");
        QCOMPARE(e.toPlainText(), QStringLiteral("{{pergunta:Assunto}}"));
        setText(e, "a|");
        e.insertElement("unknown");
        QCOMPARE(e.toPlainText(), QStringLiteral("a"));
    }

    void footnotes()
    {
        MarkdownEditor e;
        setText(e, "a[^1] b|\n\n[^1]: x\n[^3]: y\n");
        e.insertFootnote();
        QCOMPARE(caretText(e), QStringLiteral("a[^1] b[^2]\n\n[^1]: x\n[^3]: y\n\n[^2]: |"));
        setText(e, "plain|");
        e.insertFootnote();
        QCOMPARE(caretText(e), QStringLiteral("plain[^1]\n\n[^1]: |"));
    }

    void markerState()
    {
        MarkdownEditor e;
        setText(e, "**bold** and *ita|lic*");
        QVERIFY(e.isInsideMarker("*"));
        QVERIFY(!e.isInsideMarker("**"));
        setText(e, "**bo|ld** and *italic*");
        QVERIFY(e.isInsideMarker("**"));
        QVERIFY(!e.isInsideMarker("*"));
        QMenu menu;
        e.fillFormatActions(&menu);
        bool boldChecked = false;
        for (QAction *action : menu.actions())
            if (action->text().startsWith(QStringLiteral("Negrito")))
                boldChecked = action->isChecked();
        QVERIFY(boldChecked);
    }

    void textCommands()
    {
        MarkdownEditor e;
        setText(e, "a\n  b \n\nc|");
        e.transformLines([](const QString &t) {
            QStringList parts;
            for (const QString &line : t.split('\n'))
                if (!line.trimmed().isEmpty())
                    parts << line.trimmed();
            return parts.join(' ');
        });
        QCOMPARE(e.toPlainText(), QStringLiteral("a b c"));

        setText(e, "only|");
        e.deleteLines();
        QCOMPARE(e.toPlainText(), QString());
        setText(e, "one\ntwo|");
        e.deleteLines();
        QCOMPARE(e.toPlainText(), QStringLiteral("one"));
        setText(e, "one|\ntwo");
        e.duplicateLines();
        QCOMPARE(e.toPlainText(), QStringLiteral("one\none\ntwo"));

        setText(e, "l0\nl1\n|l2\nl3|\nl4");
        e.moveLinesDown();
        QCOMPARE(caretText(e), QStringLiteral("l0\nl1\nl4\n|l2\nl3|"));
        setText(e, "|l0\nl1");
        e.moveLinesUp();
        QCOMPARE(caretText(e), QStringLiteral("|l0\nl1"));
        setText(e, "l0\nl|1");
        e.moveLinesUp();
        QCOMPARE(caretText(e), QStringLiteral("l|1\nl0"));

        setText(e, "some wo|rd here");
        QVERIFY(e.transformSelectionOrWord([](const QString &t) { return t.toUpper(); }));
        QCOMPARE(caretText(e), QStringLiteral("some |WORD| here"));
        e.setReadOnly(true);
        QVERIFY(!e.transformSelectionOrWord([](const QString &t) { return t.toLower(); }));

        QMenu menu;
        e.setReadOnly(false);
        e.fillTextActions(&menu);
        QVERIFY(menu.actions().size() > 10);
    }

    void taskKeys_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("continues") << "- [x] done|"
                                   << "- [x] done\n- [ ] |";
        QTest::newRow("splits") << "  * [ ] ab|cd"
                                << "  * [ ] ab\n  * [ ] |cd";
        QTest::newRow("empty item ends") << "- [ ]   |"
                                         << "|";
        QTest::newRow("before bracket") << "- [|x] a"
                                        << "- [\n|x] a";
        QTest::newRow("plain bullet") << "- item|"
                                      << "- item\n|";
        QTest::newRow("numbered box") << "1. [ ] a|"
                                      << "1. [ ] a\n|";
        QTest::newRow("quoted task") << "> - [ ] a|"
                                     << "> - [ ] a\n|";
    }

    void taskKeys()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        MarkdownEditor e;
        setText(e, before);
        QTest::keyClick(&e, Qt::Key_Return);
        QCOMPARE(caretText(e), after);
    }

    void tableKeys()
    {
        MarkdownEditor e;
        setText(e, "| a | b |\n|---|---|\n| 1 | 2@|", u'@');
        QTest::keyClick(&e, Qt::Key_Tab);
        QStringList lines = e.toPlainText().split('\n');
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.at(3).count('|'), 3);
        QCOMPARE(e.textCursor().blockNumber(), 3);

        // Return on an empty body row removes it and leaves an empty line below.
        QTest::keyClick(&e, Qt::Key_Return);
        lines = e.toPlainText().split('\n');
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.last(), QString());
        QCOMPARE(e.textCursor().blockNumber(), 3);

        // Shift+Tab from the first body cell skips the delimiter row.
        setText(e, "| a | b |\n|---|---|\n| @1 | 2 |", u'@');
        QTest::keyClick(&e, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(e.textCursor().blockNumber(), 0);
        QVERIFY(e.textCursor().positionInBlock() >= 5);

        // Shift+Tab in the header's first cell stays there and realigns.
        setText(e, "| @a | bb |\n|---|---|", u'@');
        QTest::keyClick(&e, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(e.textCursor().blockNumber(), 0);
        QCOMPARE(e.toPlainText().split('\n').first(), QStringLiteral("| a   | bb  |"));

        // Return on the header adds a row; on the delimiter it is an ordinary Return.
        setText(e, "| a | b@|\n|---|---|", u'@');
        QTest::keyClick(&e, Qt::Key_Return);
        QCOMPARE(e.textCursor().blockNumber(), 2);
        QCOMPARE(e.document()->blockCount(), 3);
        QVERIFY(e.toPlainText().split('\n').at(1).contains(QLatin1Char('-')));
        setText(e, "| a | b |\n|---|-|--@|", u'@');
        QTest::keyClick(&e, Qt::Key_Return);
        QCOMPARE(e.document()->blockCount(), 3);
        setText(e, "| a | bbb |\n|-|-|\n| 1 | @2 |", u'@');
        QVERIFY(e.reflowTableAtCaret());
        QCOMPARE(e.toPlainText().split('\n').last(), QStringLiteral("| 1   | 2   |"));
        setText(e, "no table@", u'@');
        QVERIFY(!e.reflowTableAtCaret());
    }

    void listTab()
    {
        MarkdownEditor e;
        setText(e, "- a\n- b|");
        QTest::keyClick(&e, Qt::Key_Tab);
        QVERIFY(e.toPlainText().split('\n').at(1).startsWith(QLatin1Char(' ')));
        QTest::keyClick(&e, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(e.toPlainText(), QStringLiteral("- a\n- b"));
        setText(e, "plain|");
        QTest::keyClick(&e, Qt::Key_Tab);
        QCOMPARE(e.toPlainText(), QStringLiteral("plain\t"));
    }

    void formatShortcuts()
    {
        MarkdownEditor e;
        e.show();
        setText(e, "|word|");
        QTest::keyClick(&e, Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(e.toPlainText(), QStringLiteral("**word**"));
        setText(e, "## T|");
        QTest::keyClick(&e, Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(e.toPlainText(), QStringLiteral("T"));
        e.setReadOnly(true);
        setText(e, "|word|");
        QTest::keyClick(&e, Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(e.toPlainText(), QStringLiteral("word"));
    }

    void calculation()
    {
        MarkdownEditor e;
        e.show();
        QSignalSpy refused(&e, &MarkdownEditor::gestureRefused);
        configure({{"featureUnitCalc", true}});
        setText(e, "2 + 3 =|");
        QTest::keyClick(&e, Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(e.completer()->popup()->isVisible());
        e.onCompletionChosen(QStringLiteral("5"));
        QCOMPARE(caretText(e), QStringLiteral("2 + 3 = 5|"));
        setText(e, "no sum|");
        QTest::keyClick(&e, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(refused.size(), 1);
        QVERIFY(refused.first().first().toString().startsWith(QStringLiteral("Nada a calcular")));
        setText(e, "```\n2 + 3 =|\n```");
        QCOMPARE(e.calculationFor(e.textCursor().block()).status, int(unitcalc::NoCalculation));
        configure({});
        setText(e, "2 + 3 =|");
        QCOMPARE(e.calculationFor(e.textCursor().block()).status, int(unitcalc::NoCalculation));
    }

    void extraction()
    {
        const QString folder = m_tmp.filePath("extract");
        QDir().mkpath(folder);
        QString base;
        QCOMPARE(QFileInfo(newNotePath(folder, " a/b:c ", &base)).fileName(),
                 QStringLiteral("abc.md"));
        MarkdownEditor e;
        setText(e, "keep |moved text| keep");
        QCOMPARE(e.extractSelectionToNote("abc"), QString()); // untitled
        QFile existing(folder + "/abc.md");
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();
        QVERIFY(e.saveAs(folder + "/source.md"));
        setText(e, "keep |moved text| keep");
        QCOMPARE(e.extractSelectionToNote("a/b:c"), QStringLiteral("abc 2"));
        QCOMPARE(e.toPlainText(), QStringLiteral("keep [[abc 2]] keep"));
        QFile made(folder + "/abc 2.md");
        QVERIFY(made.open(QIODevice::ReadOnly));
        QCOMPARE(made.readAll(), QByteArray("moved text"));
        QCOMPARE(QFileInfo(newNotePath(folder, "x.md")).fileName(), QStringLiteral("x.md.md"));
        QCOMPARE(newNotePath(folder, " :/ "), QString());
    }

    void linksAndTags()
    {
        MarkdownEditor e;
        e.resize(600, 300);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        QSignalSpy wiki(&e, &MarkdownEditor::wikilinkActivated);
        QSignalSpy link(&e, &MarkdownEditor::linkActivated);
        QSignalSpy tag(&e, &MarkdownEditor::tagActivated);
        e.setPlainText("see [[ Note|alias ]] and [x](sub/my%20note.md#part \"t\") #topic "
                       "[w](https://example.com)");
        const QString text = e.toPlainText();
        QCOMPARE(e.linkTargetAt(pointAt(e, int(text.indexOf("Note")))),
                 QStringLiteral("Note|alias"));
        QCOMPARE(e.linkTargetAt(pointAt(e, int(text.indexOf("[x]")) + 1)),
                 QStringLiteral("sub/my note.md"));
        QCOMPARE(e.linkTargetAt(pointAt(e, int(text.indexOf("[w]")) + 1)), QString());
        QCOMPARE(e.tagAt(pointAt(e, int(text.indexOf("#topic")) + 2)), QStringLiteral("topic"));

        // With Ctrl held the pointer is a hand over a note link, an I-beam over a web link.
        auto hover = [&e](const QPoint &at) {
            QMouseEvent move(QEvent::MouseMove,
                             at,
                             e.viewport()->mapToGlobal(at),
                             Qt::NoButton,
                             Qt::NoButton,
                             Qt::ControlModifier);
            QCoreApplication::sendEvent(e.viewport(), &move);
            return e.viewport()->cursor().shape();
        };
        QCOMPARE(hover(pointAt(e, int(text.indexOf("Note")))), Qt::PointingHandCursor);
        QCOMPARE(hover(pointAt(e, int(text.indexOf("[w]")) + 1)), Qt::IBeamCursor);

        QTest::mouseClick(e.viewport(),
                          Qt::LeftButton,
                          Qt::ControlModifier,
                          pointAt(e, int(text.indexOf("Note"))));
        QCOMPARE(wiki.size(), 1);
        QCOMPARE(wiki.first().first().toString(), QStringLiteral("Note|alias"));
        QTest::mouseClick(e.viewport(),
                          Qt::LeftButton,
                          Qt::ControlModifier,
                          pointAt(e, int(text.indexOf("[x]")) + 1));
        QCOMPARE(link.size(), 1);
        QCOMPARE(link.first().first().toString(), QStringLiteral("sub/my%20note.md"));
        QTest::mouseClick(e.viewport(),
                          Qt::LeftButton,
                          Qt::ControlModifier,
                          pointAt(e, int(text.indexOf("#topic")) + 2));
        QCOMPARE(tag.size(), 1);
        QTest::mouseClick(e.viewport(),
                          Qt::LeftButton,
                          Qt::ControlModifier,
                          pointAt(e, int(text.indexOf("[w]")) + 1));
        QCOMPARE(link.size(), 1);
    }

    void taskBoxes()
    {
        MarkdownEditor e;
        e.resize(600, 300);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        e.setPlainText("- [ ] one\n- [X] two\n- [] three\n1. [ ] four");
        QTest::mouseClick(e.viewport(), Qt::LeftButton, Qt::NoModifier, pointAt(e, 3));
        QTest::mouseClick(e.viewport(), Qt::LeftButton, Qt::NoModifier, pointAt(e, 13));
        QTest::mouseClick(e.viewport(), Qt::LeftButton, Qt::NoModifier, pointAt(e, 23));
        QCOMPARE(e.toPlainText(), QStringLiteral("- [x] one\n- [ ] two\n- [x] three\n1. [ ] four"));
        QVERIFY(!e.toggleTaskAt(pointAt(e, int(e.toPlainText().indexOf("four")) - 3)));
        QVERIFY(!e.toggleTaskAt(pointAt(e, 7)));
        QTest::mouseClick(e.viewport(), Qt::LeftButton, Qt::ShiftModifier, pointAt(e, 3));
        QVERIFY(e.toPlainText().startsWith(QStringLiteral("- [x]")));
    }

    void wikilinkCompletion()
    {
        const QString root = m_tmp.filePath("ws");
        QDir().mkpath(root + "/sub");
        for (const QString &name : {QStringLiteral("Alpha.md"),
                                    QStringLiteral("sub/alpine.md"),
                                    QStringLiteral("Beta.md")}) {
            QFile f(root + "/" + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        MarkdownEditor e;
        e.resize(600, 300);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        e.setWorkspaceRoot(root);
        e.setFocus();
        QTest::keyClicks(&e, "x [[al");
        QTRY_VERIFY(e.completer()->popup()->isVisible());
        QCOMPARE(e.completer()->completionCount(), 2);
        e.completer()->popup()->setCurrentIndex(e.completer()->completionModel()->index(0, 0));
        QTest::keyClick(e.completer()->popup(), Qt::Key_Return);
        QCOMPARE(e.toPlainText(), QStringLiteral("x [[Alpha]]"));
        QVERIFY(!e.completer()->popup()->isVisible());

        // A choice while "]]" follows the caret does not double the brackets.
        setText(e, "[[Be|]]");
        e.updateCompletion();
        e.onCompletionChosen(QStringLiteral("Beta"));
        QCOMPARE(caretText(e), QStringLiteral("[[Beta]]|"));
        setText(e, "[[done]] more|");
        QCOMPARE(e.wikilinkPrefixStart(), -1);
    }

    void contextMenu()
    {
        configure({{"featureUnitCalc", true}});
        const QString folder = m_tmp.filePath("menu");
        QDir().mkpath(folder);
        MarkdownEditor e;
        e.resize(600, 300);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        QVERIFY(e.saveAs(folder + "/n.md"));
        setText(e, "# Title\n|2 + 3 =|");
        QStringList texts = contextMenuTexts(e, pointAt(e, 9));
        QVERIFY2(texts.size() > 8, qPrintable(texts.join(", ")));
        QCOMPARE(texts.first(), QStringLiteral("Extrair para nova nota…"));
        QCOMPARE(texts.at(2), QStringLiteral("Cabeçalhos"));
        QVERIFY(texts.at(4).startsWith(QStringLiteral("Inserir o resultado da conta")));
        QCOMPARE(texts.mid(6, 3), QStringList({"Formatar", "Inserir", "Texto"}));

        // Read-only: the headings and the standard entries only.
        e.setReadOnly(true);
        texts = contextMenuTexts(e, pointAt(e, 9));
        QCOMPARE(texts.first(), QStringLiteral("Cabeçalhos"));
        QVERIFY(!texts.contains(QStringLiteral("Formatar")));
        QVERIFY(!texts.contains(QStringLiteral("Extrair para nova nota…")));
        e.setReadOnly(false);
        e.setPlainText("no headings");
        texts = contextMenuTexts(e, pointAt(e, 2));
        QCOMPARE(texts.first(), QStringLiteral("Formatar"));
    }

    void pasting()
    {
        const QString root = m_tmp.filePath("paste");
        QDir().mkpath(root);
        MarkdownEditor e;
        e.setWorkspaceRoot(root);
        // An image into an untitled note writes nothing.
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::red);
        auto bitmap = [&] {
            auto *data = new QMimeData;
            data->setImageData(image);
            return data;
        };
        paste(e, bitmap());
        QCOMPARE(e.toPlainText(), QString());

        QVERIFY(e.saveAs(root + "/note.md"));
        paste(e, bitmap());
        const QString first = e.toPlainText();
        QVERIFY2(first.startsWith(QStringLiteral("![](<")), qPrintable(first));
        const QString rel = first.mid(5, first.size() - 7);
        QVERIFY(QFileInfo::exists(root + "/" + rel));
        QVERIFY(QFileInfo(rel).fileName().startsWith(QStringLiteral("Colado ")));

        // Files: a note becomes a wikilink, an image a relative link, others a path.
        QFile::copy(root + "/" + rel, root + "/pic.jpg");
        auto *files = new QMimeData;
        files->setUrls({QUrl::fromLocalFile(root + "/other.md"),
                        QUrl::fromLocalFile(root + "/pic.jpg"),
                        QUrl::fromLocalFile("/tmp/outside.pdf"),
                        QUrl("https://example.com")});
        e.setPlainText(QString());
        paste(e, files);
        QCOMPARE(e.toPlainText(), QStringLiteral("[[other]]\n![](pic.jpg)\n/tmp/outside.pdf"));

        // A web address over a selected word makes it a link; over two lines it is plain text.
        auto url = [] {
            auto *data = new QMimeData;
            data->setText(QStringLiteral("https://example.com/a"));
            return data;
        };
        setText(e, "a |word| b");
        paste(e, url());
        QCOMPARE(e.toPlainText(), QStringLiteral("a [word](https://example.com/a) b"));
        setText(e, "|a\nb|");
        paste(e, url());
        QCOMPARE(e.toPlainText(), QStringLiteral("https://example.com/a"));

        auto *tab = new QMimeData;
        tab->setData("application/x-orvelle-tab", "x");
        tab->setText("text");
        paste(e, tab);
        QCOMPARE(e.toPlainText(), QStringLiteral("https://example.com/a"));
        QCOMPARE(pasteimage::targetPath(root + "/missing", "x.png"), QString());
    }

    void fieldTabAfterLastField()
    {
        MarkdownEditor e;
        e.setPlainText("a {{ask:One}} b");
        e.startFieldNavigation(2, 11);
        QTest::keyClicks(&e, "x");
        QVERIFY(e.isFieldNavigationOn());
        // No field is left: the mode ends and Tab does its ordinary work.
        QTest::keyClick(&e, Qt::Key_Tab);
        QVERIFY(!e.isFieldNavigationOn());
        QCOMPARE(e.toPlainText(), QStringLiteral("a x\t b"));
    }
};

QTEST_MAIN(TestMarkdownEditorCommands)
#include "tst_markdowneditorcommands.moc"
