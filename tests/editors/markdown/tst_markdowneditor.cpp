#include "editors/markdown/editor/foldmark.h"
#include "editors/markdown/editor/markdowneditor.h"

#include <QtTest>

class TestMarkdownEditor : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_profile;
    QTemporaryDir m_dir;

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(bytes);
        return path;
    }
    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QList<bool> visibility(MarkdownEditor &e)
    {
        QList<bool> out;
        for (QTextBlock b = e.document()->begin(); b.isValid(); b = b.next())
            out << b.isVisible();
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_profile.isValid());
        QVERIFY(m_dir.isValid());
        qputenv("ORVELLE_PROFILE_DIR", m_profile.path().toLocal8Bit());
    }

    void bytesSurviveOpenAndSave_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<int>("lineEnding");
        QTest::newRow("utf8 bom crlf nbsp ls")
            << QByteArray("\xEF\xBB\xBF# T\xC3\xADtulo\r\nfoo\xC2\xA0"
                          "bar\xE2\x80\xA8"
                          "baz\r\n")
            << int(QStringConverter::Utf8) << 0;
        QTest::newRow("utf8 lf no final break") << QByteArray("a\nb\xC2\xA0"
                                                              "c")
                                                << int(QStringConverter::Utf8) << 1;
        QTest::newRow("cr") << QByteArray("a\rb\r") << int(QStringConverter::Utf8) << 2;
        QTest::newRow("utf16le bom") << QByteArray("\xFF\xFE"
                                                   "a\0\r\0\n\0\xA0\0"
                                                   "b\0",
                                                   10)
                                     << int(QStringConverter::Utf16LE) << 0;
        QTest::newRow("ansi") << QByteArray("caf\xE9\n\xA0\n") << int(QStringConverter::System)
                              << 1;
    }
    void bytesSurviveOpenAndSave()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, encoding);
        QFETCH(int, lineEnding);
        const QString path = writeFile("roundtrip.md", bytes);
        MarkdownEditor editor;
        QVERIFY(editor.loadFile(path));
        QCOMPARE(int(editor.encoding()), encoding);
        QCOMPARE(editor.lineEnding(), lineEnding);
        QVERIFY(!editor.toPlainText().contains(QChar(0xFEFF)));
        QVERIFY(!editor.isModified());
        QVERIFY(editor.save());
        QCOMPARE(readFile(path), bytes);
        QCOMPARE(editor.savedText(), editor.rawText());
    }

    void formatChanges()
    {
        const QString path = writeFile("bom.md", "\xEF\xBB\xBFx\r\ny");
        MarkdownEditor editor;
        QVERIFY(editor.loadFile(path));
        QVERIFY(editor.hasBom());
        editor.setLineEnding(0);
        QVERIFY(!editor.isModified());
        editor.setBom(false);
        QVERIFY(editor.isModified());
        editor.setLineEnding(1);
        QVERIFY(editor.save());
        QCOMPARE(readFile(path), QByteArray("x\ny"));
        // Mixed line ends: the first carriage return decides.
        const QString mixed = writeFile("mixed.md", "a\nb\r\nc");
        QVERIFY(editor.loadFile(mixed));
        QCOMPARE(editor.lineEnding(), 0);
        QVERIFY(editor.save());
        QCOMPARE(readFile(mixed), QByteArray("a\r\nb\r\nc"));
        // Without any line break a later break is written as CR LF.
        const QString single = writeFile("single.md", "a");
        QVERIFY(editor.loadFile(single));
        editor.moveCursor(QTextCursor::End);
        editor.insertPlainText("\nb");
        QVERIFY(editor.save());
        QCOMPARE(readFile(single), QByteArray("a\r\nb"));
    }

    void failedSaveKeepsTheOldFile()
    {
        MarkdownEditor untitled;
        QVERIFY(!untitled.save());

        const QString path = writeFile("ansi.md", "caf\xE9");
        MarkdownEditor editor;
        QVERIFY(editor.loadFile(path));
        editor.moveCursor(QTextCursor::End);
        editor.insertPlainText(QString::fromUcs4(U" \U0001F600"));
        QVERIFY(!editor.save());
        QVERIFY(!editor.saveError().isEmpty());
        QVERIFY(editor.isModified());
        QCOMPARE(readFile(path), QByteArray("caf\xE9"));

        // A target that cannot be written (a folder) fails and keeps path and flag.
        MarkdownEditor other;
        QVERIFY(other.loadFile(writeFile("ok.md", "x")));
        other.insertPlainText("y");
        QDir(m_dir.path()).mkdir("folder.md");
        QVERIFY(!other.saveAs(m_dir.filePath("folder.md")));
        QCOMPARE(other.filePath(), m_dir.filePath("ok.md"));
        QVERIFY(other.isModified());
        QVERIFY(other.save());
        QCOMPARE(readFile(m_dir.filePath("ok.md")), QByteArray("yx"));
    }

    void unreadableFileChangesNothing()
    {
        MarkdownEditor editor;
        QVERIFY(editor.loadFile(writeFile("a.md", "alpha")));
        QVERIFY(!editor.loadFile(m_dir.filePath("missing.md")));
        QCOMPARE(editor.toPlainText(), QString("alpha"));
        QCOMPARE(editor.filePath(), m_dir.filePath("a.md"));
    }

    void folds()
    {
        MarkdownEditor editor;
        editor.setPlainText("# A\na\n## B\nb\n### C\nc\n## D\nd");
        editor.toggleFold(1);
        QCOMPARE(editor.foldedCount(), 0);
        editor.toggleFold(2);
        QCOMPARE(visibility(editor),
                 QList<bool>({true, true, true, false, false, false, true, true}));
        editor.toggleFold(2);
        QCOMPARE(visibility(editor), QList<bool>(8, true));
        editor.toggleFold(0);
        QCOMPARE(visibility(editor),
                 QList<bool>({true, false, false, false, false, false, false, false}));
        editor.unfoldAll();

        // The caret inside a sub-section folds the sub-section and lands on its heading.
        QTextCursor c(editor.document()->findBlockByNumber(5));
        c.movePosition(QTextCursor::EndOfBlock);
        editor.setTextCursor(c);
        editor.toggleFoldAtCaret();
        QCOMPARE(editor.foldedHeadingLines(), QList<int>({4}));
        QCOMPARE(editor.textCursor().blockNumber(), 4);
        QCOMPARE(editor.textCursor().positionInBlock(), 5);

        // Revealing a line inside nested folds opens both.
        editor.setFoldedHeadings({0, 2});
        QCOMPARE(editor.foldedCount(), 2);
        editor.revealBlock(3);
        QVERIFY(editor.document()->findBlockByNumber(3).isVisible());
        QCOMPARE(editor.foldedHeadingLines(), QList<int>());

        // A heading that stops being one loses its mark.
        editor.setFoldedHeadings({6});
        QTextCursor h(editor.document()->findBlockByNumber(6));
        h.deleteChar();
        h.deleteChar();
        h.deleteChar();
        editor.applyFolds();
        QCOMPARE(editor.foldedHeadingLines(), QList<int>());
        QVERIFY(editor.document()->findBlockByNumber(7).isVisible());
    }

    void replaceLinesIsOneUndoStep()
    {
        MarkdownEditor editor;
        editor.setPlainText("a\nb\nc\nd");
        editor.replaceLines(1, 2, QString());
        QCOMPARE(editor.toPlainText(), QString("a\nd"));
        editor.undo();
        QCOMPARE(editor.toPlainText(), QString("a\nb\nc\nd"));
        editor.replaceLines(1, 0, "x\ny");
        QCOMPARE(editor.toPlainText(), QString("a\nx\ny\nb\nc\nd"));
        editor.replaceLines(4, 2, QString());
        QCOMPARE(editor.toPlainText(), QString("a\nx\ny\nb"));
    }

    void findAndSelection()
    {
        MarkdownEditor editor;
        editor.setPlainText("one two\nthree two\nfour\nfive");
        QVERIFY(!editor.findNext("zzz", false, false, false, true, false, true));
        QVERIFY(!editor.findNext("(", true, false, false, true, false, true));
        QVERIFY(editor.findNext("two", false, false, false, true, false, false));
        QCOMPARE(editor.textCursor().blockNumber(), 0);
        QVERIFY(editor.findNext("two", false, false, false, true, false, false));
        QCOMPARE(editor.textCursor().blockNumber(), 1);
        QVERIFY(!editor.findNext("two", false, false, false, true, false, false));
        QVERIFY(editor.findNext("two", false, false, false, true, false, true));
        QCOMPARE(editor.textCursor().blockNumber(), 0);
        QCOMPARE(editor.markAll("o", false, false, false), 4);

        int chars = 0, lines = 0;
        editor.selectRange(1, 2, 3, 0);
        editor.selectionStats(&chars, &lines);
        QCOMPARE(lines, 2);
        editor.selectRange(0, 1, 0, 3);
        editor.selectionStats(&chars, &lines);
        QCOMPARE(chars, 2);
        QCOMPARE(lines, 1);
        editor.goToLine(99);
        QCOMPARE(editor.textCursor().blockNumber(), 3);
        QCOMPARE(editor.lineText(3), QString("five\n"));
        QCOMPARE(editor.lineText(9), QString());
        int sl, sc, el, ec;
        editor.selectionRange(&sl, &sc, &el, &ec);
        QCOMPARE(sl, -1);
        editor.replaceCurrent("X");
        QCOMPARE(editor.toPlainText(), QString("one two\nthree two\nfour\nfive"));
    }

    void zoomAndShortcuts()
    {
        MarkdownEditor editor;
        QSignalSpy spy(&editor, &MarkdownEditor::zoomChanged);
        editor.setZoomFactor(5.0);
        QCOMPARE(editor.zoomFactor(), 3.0);
        editor.setZoomFactor(3.0);
        QCOMPARE(spy.count(), 1);
        editor.setZoomFactor(0.2);
        QCOMPARE(editor.zoomFactor(), 0.5);

        QKeyEvent ctrl1(QEvent::KeyPress, Qt::Key_1, Qt::ControlModifier);
        QKeyEvent keypad(QEvent::KeyPress, Qt::Key_1, Qt::ControlModifier | Qt::KeypadModifier);
        QKeyEvent ctrlShiftB(QEvent::KeyPress, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
        QKeyEvent ctrlShiftH(QEvent::KeyPress, Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(editor.isFormatShortcut(&ctrl1));
        QVERIFY(!editor.isFormatShortcut(&keypad));
        QVERIFY(!editor.isFormatShortcut(&ctrlShiftB));
        QVERIFY(editor.isFormatShortcut(&ctrlShiftH));
        editor.setReadOnly(true);
        QVERIFY(!editor.isFormatShortcut(&ctrl1));
    }

    // Ctrl+K is the window's "ask the AI" key: in a note without it, the key changes nothing
    // (Qt's own binding would delete to the end of the line, selection included).
    void ctrlKLeavesTheTextAlone()
    {
        QWidget window;
        auto *editor = new MarkdownEditor(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        editor->setPlainText("uma linha com texto\noutra");
        QTextCursor c = editor->textCursor();
        c.setPosition(4);
        c.setPosition(10, QTextCursor::KeepAnchor);
        editor->setTextCursor(c);
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(editor->toPlainText(), QString("uma linha com texto\noutra"));

        // When the window offers the key, its shortcut wins over the editor.
        auto *ask = new QAction(&window);
        ask->setShortcut(QKeySequence("Ctrl+K"));
        window.addAction(ask);
        QSignalSpy asked(ask, &QAction::triggered);
        QTest::keyClick(editor, Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(asked.count(), 1);
        QCOMPARE(editor->toPlainText(), QString("uma linha com texto\noutra"));
    }

    void centredColumnMargins()
    {
        MarkdownEditor editor;
        editor.resize(1000, 400);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.setCentredColumn(true);
        auto *gutter = editor.findChild<QWidget *>("mdChangeGutter");
        QVERIFY(gutter);
        QCOMPARE(editor.viewport()->x(), 134);
        QCOMPARE(gutter->x(), 120);
        QCOMPARE(gutter->width(), 14);
        editor.resize(500, 400);
        QTRY_COMPARE(editor.viewport()->x(), 14);
        QCOMPARE(gutter->x(), 0);
    }

    void tabDragsAreRefused()
    {
        MarkdownEditor editor;
        QMimeData tab;
        tab.setData("application/x-orvelle-tab", "1");
        QMimeData file;
        file.setUrls({QUrl::fromLocalFile("/tmp/x.png")});
        struct Probe : MarkdownEditor
        {
            using MarkdownEditor::canInsertFromMimeData;
        };
        auto *probe = static_cast<Probe *>(&editor);
        QVERIFY(!probe->canInsertFromMimeData(&tab));
        QVERIFY(probe->canInsertFromMimeData(&file));
    }
};

QTEST_MAIN(TestMarkdownEditor)
#include "tst_markdowneditor.moc"
