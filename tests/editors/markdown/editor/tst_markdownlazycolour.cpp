#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/editor/markdownhighlighter.h"
#include "editors/markdown/markdownhost.h"
#include "editors/markdown/notetab/markdownview.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

// A note past the lazy limit is coloured on screen at once and to its end on the event loop,
// with the same colours and block states as a full pass gives.
class TestMarkdownLazyColour : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_profile;
    QTemporaryDir m_dir;

    static QByteArray bigNote(qsizetype size)
    {
        QString text = QStringLiteral("---\ntitle: Caderno\n---\n\n# Caderno\n\n");
        for (int s = 0; text.size() < size; ++s) {
            text += QStringLiteral("## Seção %1\n\nTexto com **negrito**, *itálico*, `código`, "
                                   "[link](https://exemplo.org/%1) e [[Nota %1]] #campo.\n\n"
                                   "- item\n- [ ] tarefa %1\n\n> citação\n\n")
                        .arg(s);
            // Every third section holds a fence, so block states run across the note.
            if (s % 3 == 0)
                text += QStringLiteral("```cpp\nint f%1();\n# não é título\n```\n\n").arg(s);
            text += QStringLiteral("| a | b |\n|---|---|\n| ==%1== | 2 |\n\n").arg(s);
        }
        return text.toUtf8();
    }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return {};
        return path;
    }

    // Colours and states a full synchronous pass gives for the editor's text.
    struct Reference
    {
        QTextDocument doc;
        MarkdownHighlighter highlighter{nullptr};

        explicit Reference(MarkdownEditor *editor)
        {
            doc.setDefaultFont(editor->document()->defaultFont());
            highlighter.setActiveBlock(editor->textCursor().blockNumber());
            highlighter.setDimMarkup(editor->highlighter()->dimMarkup());
            highlighter.setDocument(&doc);
            doc.setPlainText(editor->toPlainText());
            highlighter.rehighlight();
        }
    };

    // Compares blocks [first, last] of the editor with the reference; -1 runs to the end.
    static bool sameColours(MarkdownEditor *editor, Reference &ref, int first, int last)
    {
        QTextBlock b = editor->document()->findBlockByNumber(first);
        QTextBlock r = ref.doc.findBlockByNumber(first);
        for (; b.isValid() && (last < 0 || b.blockNumber() <= last); b = b.next(), r = r.next()) {
            if (!r.isValid() || MarkdownHighlighter::isPending(b) || b.userState() != r.userState()
                || b.layout()->formats() != r.layout()->formats()) {
                qWarning() << "block" << b.blockNumber() << b.text() << b.userState()
                           << r.userState();
                return false;
            }
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_profile.isValid());
        QVERIFY(m_dir.isValid());
        qputenv("ORVELLE_PROFILE_DIR", m_profile.path().toLocal8Bit());
        MarkdownHost::instance().configSource = [](const QString &) {
            return QVariant();
        };
    }

    void largeNoteIsColouredOnScreenAndThenThrough()
    {
        const QByteArray bytes = bigNote(600 * 1024);
        const QString path = writeFile("grande.md", bytes);
        MarkdownView view;
        view.resize(900, 700);
        QVERIFY(view.loadFile(path));
        MarkdownEditor *editor = view.sourceEditor();
        MarkdownHighlighter *highlighter = editor->highlighter();
        QVERIFY(highlighter->isLazy());
        QVERIFY(MarkdownHighlighter::isPending(editor->document()->lastBlock().previous()));

        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        Reference ref(editor);
        QVERIFY(sameColours(editor, ref, 0, 40));

        // Scrolled to the end, the lines shown are coloured by the time they are painted.
        QScrollBar *bar = editor->verticalScrollBar();
        bar->setValue(bar->maximum());
        editor->viewport()->repaint();
        const int lastBlock = editor->document()->blockCount() - 1;
        QVERIFY(sameColours(editor, ref, lastBlock - 5, lastBlock));

        QTRY_VERIFY_WITH_TIMEOUT(!highlighter->isLazy(), 30000);
        QVERIFY(sameColours(editor, ref, 0, -1));

        // The bytes saved are the bytes opened.
        const QString copy = m_dir.filePath("copia.md");
        QVERIFY(view.saveTo(copy));
        QFile saved(copy);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), bytes);
    }

    void editsWhileColouringKeepStates_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("hidden editor") << false;
        QTest::newRow("shown editor") << true;
    }
    void editsWhileColouringKeepStates()
    {
        QFETCH(bool, shown);
        MarkdownEditor editor;
        editor.resize(800, 600);
        QVERIFY(editor.loadBytes(bigNote(400 * 1024), QString()));
        QVERIFY(editor.highlighter()->isLazy());
        QVERIFY(MarkdownHighlighter::isPending(editor.document()->lastBlock().previous()));
        if (shown) {
            editor.show();
            QVERIFY(QTest::qWaitForWindowExposed(&editor));
        }
        // A fence opened far below the screen and one on screen turn whole stretches into code
        // until the next fence; a front matter delimiter closed on the first line.
        const int blocks = editor.document()->blockCount();
        QTextCursor far(editor.document()->findBlockByNumber(blocks * 3 / 4));
        far.insertText(QStringLiteral("```\n"));
        QTextCursor near(editor.document()->findBlockByNumber(8));
        near.insertText(QStringLiteral("~~~\n"));
        QTextCursor middle(editor.document()->findBlockByNumber(blocks / 2));
        middle.movePosition(QTextCursor::EndOfBlock);
        middle.insertText(QStringLiteral("\n# Título novo\ntexto"));

        QTRY_VERIFY_WITH_TIMEOUT(!editor.highlighter()->isLazy(), 30000);
        Reference ref(&editor);
        QVERIFY(sameColours(&editor, ref, 0, -1));
    }

    void recolouringALargeNote_data()
    {
        QTest::addColumn<bool>("throughReading");
        QTest::newRow("markup no longer dimmed") << false;
        QTest::newRow("back from the reading mode") << true;
    }
    void recolouringALargeNote()
    {
        QFETCH(bool, throughReading);
        const QString path = writeFile("recolour.md", bigNote(400 * 1024));
        MarkdownView view;
        view.resize(900, 700);
        QVERIFY(view.loadFile(path));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        MarkdownEditor *editor = view.sourceEditor();
        QTRY_VERIFY_WITH_TIMEOUT(!editor->highlighter()->isLazy(), 30000);

        const int mode = view.mode();
        if (throughReading) {
            view.setMode(MarkdownView::ReadingMode);
            view.setMode(mode);
        } else {
            editor->setDimMarkup(false);
        }
        QVERIFY(editor->highlighter()->isLazy());
        QTRY_VERIFY_WITH_TIMEOUT(!editor->highlighter()->isLazy(), 30000);
        Reference ref(editor);
        QVERIFY(sameColours(editor, ref, 0, -1));
        QCOMPARE(view.mode(), mode);
    }

    void smallNoteIsColouredWhole()
    {
        MarkdownEditor editor;
        QVERIFY(editor.loadBytes(bigNote(20 * 1024), QString()));
        QVERIFY(!editor.highlighter()->isLazy());
        Reference ref(&editor);
        QVERIFY(sameColours(&editor, ref, 0, -1));
    }
};

QTEST_MAIN(TestMarkdownLazyColour)
#include "tst_markdownlazycolour.moc"
