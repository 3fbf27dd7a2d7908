#include "settings/macros/macrorecorder.h"

#include <Qsci/qsciscintillabase.h>

#include <QtTest>

namespace {

using S = QsciScintillaBase;

QString textOf(const QsciScintillaBase &editor)
{
    const long length = editor.SendScintilla(S::SCI_GETLENGTH);
    QByteArray bytes(length + 1, '\0');
    editor.SendScintilla(
        S::SCI_GETTEXT, static_cast<unsigned long>(length + 1), static_cast<void *>(bytes.data()));
    bytes.truncate(length);
    return QString::fromUtf8(bytes);
}

void setText(QsciScintillaBase &editor, const QByteArray &text)
{
    editor.SendScintilla(S::SCI_SETTEXT, static_cast<unsigned long>(0), text.constData());
}

long caret(const QsciScintillaBase &editor)
{
    return editor.SendScintilla(S::SCI_GETCURRENTPOS);
}

} // namespace

class TestMacroRecorder : public QObject
{
    Q_OBJECT

private slots:
    void recordsAndReplaysTyping()
    {
        QsciScintillaBase editor;
        setText(editor, "one\ntwo\nthree\n");
        MacroRecorder recorder(&editor);
        recorder.start();
        QVERIFY(recorder.isRecording());
        editor.SendScintilla(S::SCI_REPLACESEL, static_cast<unsigned long>(0), "- ");
        editor.SendScintilla(S::SCI_LINEDOWN);
        editor.SendScintilla(S::SCI_HOME);
        recorder.stop();
        QVERIFY(!recorder.isRecording());
        QCOMPARE(textOf(editor), QStringLiteral("- one\ntwo\nthree\n"));
        const QString macro = recorder.serialize();
        QVERIFY(!macro.isEmpty());

        MacroRecorder player(&editor);
        QVERIFY(player.load(macro));
        QCOMPARE(player.serialize(), macro);
        player.playOnce();
        QCOMPARE(textOf(editor), QStringLiteral("- one\n- two\nthree\n"));

        // To the end: every pass shortens what is after the caret, until the last line.
        setText(editor, "a\nb\nc\nd\n");
        editor.SendScintilla(S::SCI_EMPTYUNDOBUFFER);
        editor.SendScintilla(S::SCI_GOTOPOS, 0);
        editor.SendScintilla(S::SCI_BEGINUNDOACTION);
        const int passes = player.playUntilDone(1000000, {});
        editor.SendScintilla(S::SCI_ENDUNDOACTION);
        QCOMPARE(textOf(editor), QStringLiteral("- a\n- b\n- c\n- d\n"));
        QCOMPARE(passes, 4);
        editor.SendScintilla(S::SCI_UNDO);
        QCOMPARE(textOf(editor), QStringLiteral("a\nb\nc\nd\n"));
    }

    void relativeMoveIsClamped()
    {
        QsciScintillaBase editor;
        setText(editor, "abcdefghij");
        MacroRecorder recorder(&editor);
        recorder.start();
        editor.SendScintilla(S::SCI_GOTOPOS, 5);
        recorder.stop();
        QCOMPARE(recorder.steps().size(), 1);
        QVERIFY(recorder.steps().first().relative);

        MacroRecorder player(&editor);
        player.load(recorder.serialize());
        editor.SendScintilla(S::SCI_GOTOPOS, 2);
        player.playOnce();
        QCOMPARE(caret(editor), 7L);
        player.playOnce();
        QCOMPARE(caret(editor), 10L);
    }

    void loadSkipsBadParts()
    {
        MacroRecorder recorder(nullptr);
        recorder.load(QStringLiteral("2170 0 0 1 YQ== 0;;2300 0 0;2302 0 0 1"));
        const QList<MacroRecorder::Step> steps = recorder.steps();
        QCOMPARE(steps.size(), 2);
        QCOMPARE(steps.at(0).text, QByteArray("a"));
        QVERIFY(steps.at(1).hasText);
        QVERIFY(steps.at(1).text.isEmpty());
        recorder.playOnce(); // no editor: nothing happens
        QCOMPARE(recorder.playUntilDone(10, {}), 0);
    }

    void noProgressStopsAfterOnePass()
    {
        QsciScintillaBase editor;
        setText(editor, "xyz");
        MacroRecorder player(&editor);
        player.load(QStringLiteral("2170 0 0 1 YQ== 0")); // types "a" at the caret
        editor.SendScintilla(S::SCI_GOTOPOS, 0);
        QCOMPARE(player.playUntilDone(1000, {}), 1);
        QCOMPARE(textOf(editor), QStringLiteral("axyz"));
    }

    void closedEditorStopsReplay()
    {
        auto *editor = new QsciScintillaBase;
        setText(*editor, "a\nb\nc\nd\n");
        MacroRecorder player(editor);
        player.load(QStringLiteral("2300 0 0 0  0")); // line down
        int calls = 0;
        const int passes = player.playUntilDone(100, [&](int) {
            if (++calls == 2)
                delete editor;
            return true;
        });
        QCOMPARE(passes, 2);
        player.playOnce();
    }
};

QTEST_MAIN(TestMacroRecorder)
#include "tst_macrorecorder.moc"
