#include "app/config/appconfig.h"
#include "app/core/subsystemregistry.h"
#include "codeintel/commands/editorcommands.h"
#include "editors/code/codeeditor.h"
#include "support/realwindowprofile.h"
#include "window/mainwindow.h"
#include "window/tabs/asciipanel.h"
#include "window/tabs/editortab.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

namespace {

QAction *menuAction(QWidget *window, const QString &text)
{
    for (QMenu *menu : window->findChildren<QMenu *>()) {
        for (QAction *action : menu->actions()) {
            if (action->text() == text)
                return action;
        }
    }
    return nullptr;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The editor commands as the real window's menus run them on its current code editor.
class TestEditorCommands : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_tmp.filePath("ws/" + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(bytes);
        return path;
    }

    QString status(MainWindow &w) { return w.statusBar()->currentMessage(); }

private slots:
    void initTestCase()
    {
        QVERIFY(useTemporaryProfile(m_tmp));
        subsystemregistry::registerAll();
        // Known programs only: the formatter and linter tests register their own.
        AppConfig::instance().setFormatters({{QStringLiteral("none"),
                                              QStringLiteral("zzz-none"),
                                              QStringLiteral("no-such-formatter")}});
        AppConfig::instance().setLinters({{QStringLiteral("shellcheck"),
                                           QStringLiteral("sh"),
                                           QStringLiteral("shellcheck -f gcc {arquivo}")}});
    }

    void cleanup()
    {
        AppConfig::instance().setFormatOnSave(false);
        AppConfig::instance().setLintOnSave(false);
    }

    void formatAndCompactFromTheEditMenu()
    {
        const QString path = write("data.json", "{\"a\":1,\"b\":[true,null]}\n");
        MainWindow w(m_tmp.filePath("ws"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QAction *format = menuAction(&w, QStringLiteral("&Formatar (beautify)"));
        QAction *compact = menuAction(&w, QStringLiteral("Co&mpactar (minificar)"));
        QVERIFY(format && format->isVisible());
        QVERIFY(compact && compact->isVisible());
        w.openInTab(path, false);
        CodeEditor *editor = w.currentCodeEditor();
        QVERIFY(editor);

        format->trigger();
        QCOMPARE(editor->allText(),
                 QStringLiteral(
                     "{\n    \"a\": 1,\n    \"b\": [\n        true,\n        null\n    ]\n}\n"));
        QCOMPARE(status(w), QStringLiteral("Formatado (JSON)"));
        // Formatting again changes nothing and leaves one undo step behind.
        format->trigger();
        compact->trigger();
        QCOMPARE(editor->allText(), QStringLiteral("{\"a\":1,\"b\":[true,null]}"));
        QCOMPARE(status(w), QStringLiteral("Compactado (JSON)"));
        editor->SendScintilla(QsciScintillaBase::SCI_UNDO);
        editor->SendScintilla(QsciScintillaBase::SCI_UNDO);
        QCOMPARE(editor->allText(), QStringLiteral("{\"a\":1,\"b\":[true,null]}\n"));
    }

    void unknownTypeFollowsItsContent()
    {
        const QString path = write("data.zzz", "[1,2]\n");
        MainWindow w(m_tmp.filePath("ws"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(path, false);
        CodeEditor *editor = w.currentCodeEditor();
        QVERIFY(editor);
        w.runCommand(WindowCommand::FormatCurrent);
        QCOMPARE(editor->allText(), QStringLiteral("[\n    1,\n    2\n]\n"));
        QCOMPARE(editor->languageKey(), QStringLiteral("json"));
    }

    void selectionAndMessages()
    {
        const QString py = write("calc.py", "def f():\n    x = [1,2]\n");
        const QString sql = write("q.sql", "select 1");
        MainWindow w(m_tmp.filePath("ws"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(py, false);
        CodeEditor *editor = w.currentCodeEditor();
        QVERIFY(editor);
        const long start = editor->positionAt(1, 8);
        editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, start, start + 5);
        w.runCommand(WindowCommand::FormatCurrent);
        QCOMPARE(editor->allText(),
                 QStringLiteral("def f():\n    x = [\n        1,\n        2\n    ]\n"));
        QCOMPARE(editor->languageKey(), QStringLiteral("py"));

        w.openInTab(sql, false);
        w.runCommand(WindowCommand::CompactCurrent);
        QCOMPARE(status(w), QStringLiteral("Compactar vale para JSON e XML."));

        // A known type without any formatter says where to add one; the text stays.
        const QString lua = write("main.lua", "print( 1 )\n");
        w.openInTab(lua, false);
        w.runCommand(WindowCommand::FormatCurrent);
        QVERIFY(status(w).startsWith(
            QStringLiteral("Nenhum formatador configurado para arquivos .lua")));
        QCOMPARE(w.currentCodeEditor()->allText(), QStringLiteral("print( 1 )\n"));
        // An untitled-like plain file whose content is no JSON asks for a type.
        const QString plain = write("words.zzz", "just words\n");
        w.openInTab(plain, false);
        w.runCommand(WindowCommand::FormatCurrent);
        QCOMPARE(status(w),
                 QStringLiteral(
                     "Escolha o tipo do arquivo na barra de status (ex.: JSON) para formatar."));
    }

    void errorsAreMarkedUntilTheNextEdit()
    {
        const QString path = write("bad.json", "{\"a\": 1,}");
        MainWindow w(m_tmp.filePath("ws"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(path, false);
        CodeEditor *editor = w.currentCodeEditor();
        QVERIFY(editor);
        w.runCommand(WindowCommand::FormatCurrent);
        QCOMPARE(editor->allText(), QStringLiteral("{\"a\": 1,}"));
        QCOMPARE(editor->diagnostics().size(), 1);
        QCOMPARE(editor->diagnostics().first().line, 1);
        QCOMPARE(editor->diagnostics().first().column, 8);
        QCOMPARE(editor->diagnostics().first().source, QStringLiteral("JSON"));
        QCOMPARE(status(w),
                 QStringLiteral("JSON inválido na linha 1, coluna 8: vírgula sobrando antes do "
                                "fechamento"));
        int line = -1, column = -1;
        editor->caretLineColumn(&line, &column);
        QCOMPARE(line, 0);
        QCOMPARE(column, 7);
        editor->insertAtCaret(QStringLiteral(" "));
        QVERIFY(editor->diagnostics().isEmpty());

        // The check validates the JSON without an external linter.
        editor->setAllText(QStringLiteral("{\"a\": 1}"));
        w.runCommand(WindowCommand::LintCurrent);
        QCOMPARE(status(w), QStringLiteral("JSON válido: sem problemas encontrados"));
    }

    void externalFormatterAndFormatOnSave()
    {
        AppConfig::instance().setFormatters(
            {{QStringLiteral("upper"), QStringLiteral("txt"), QStringLiteral("tr a-z A-Z")}});
        const QString path = write("note.txt", "hello\n");
        MainWindow w(m_tmp.filePath("ws"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(path, false);
        CodeEditor *editor = w.currentCodeEditor();
        QVERIFY(editor);
        w.runCommand(WindowCommand::FormatCurrent);
        QCOMPARE(status(w), QStringLiteral("Formatando…"));
        QTRY_COMPARE(editor->allText(), QStringLiteral("HELLO\n"));
        QCOMPARE(status(w), QStringLiteral("Formatado"));

        AppConfig::instance().setFormatOnSave(true);
        editor->setAllText(QStringLiteral("again\n"));
        QVERIFY(w.saveCurrent());
        QTRY_COMPARE(readFile(path), QByteArray("AGAIN\n"));
        QVERIFY(!editor->isModified());
        AppConfig::instance().setFormatters({{QStringLiteral("none"),
                                              QStringLiteral("zzz-none"),
                                              QStringLiteral("no-such-formatter")}});
    }

    void externalFormatterFailuresKeepTheText()
    {
        AppConfig::instance().setFormatters({{QStringLiteral("bad"),
                                              QStringLiteral("txt"),
                                              QStringLiteral("sh -c \"echo broken >&2; exit 3\"")},
                                             {QStringLiteral("slow"),
                                              QStringLiteral("log"),
                                              QStringLiteral("sh -c \"sleep 0.5; tr a-z A-Z\"")}});
        const QString path = write("fail.txt", "keep me\n");
        const QString slow = write("slow.log", "slow text\n");
        MainWindow w(m_tmp.filePath("ws"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(path, false);
        CodeEditor *editor = w.currentCodeEditor();
        QVERIFY(editor);
        QString detail;
        bool boxSeen = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || box->objectName() != QLatin1String("formatterFailedBox"))
                return;
            boxSeen = true;
            detail = box->detailedText();
            box->reject();
        });
        poll.start(20);
        w.runCommand(WindowCommand::FormatCurrent);
        QTRY_VERIFY_WITH_TIMEOUT(boxSeen, 10000);
        QCOMPARE(detail, QStringLiteral("broken"));
        QCOMPARE(editor->allText(), QStringLiteral("keep me\n"));
        poll.stop();

        w.openInTab(slow, false);
        CodeEditor *slowEditor = w.currentCodeEditor();
        w.runCommand(WindowCommand::FormatCurrent);
        w.runCommand(WindowCommand::FormatCurrent); // refused while the first run goes on
        QStringList messages;
        connect(w.statusBar(), &QStatusBar::messageChanged, this, [&messages](const QString &m) {
            messages << m;
        });
        slowEditor->insertAt(0, 0, QStringLiteral("x"));
        QTRY_VERIFY_WITH_TIMEOUT(messages.contains(QStringLiteral(
                                     "Formatação descartada: o texto mudou durante o processo.")),
                                 10000);
        QCOMPARE(slowEditor->allText(), QStringLiteral("xslow text\n"));
        QCOMPARE(status(w),
                 QStringLiteral("Formatação descartada: o texto mudou durante o processo."));
        QVERIFY(!slowEditor->property("zuFmtBusy").toBool());
        AppConfig::instance().setFormatters({{QStringLiteral("none"),
                                              QStringLiteral("zzz-none"),
                                              QStringLiteral("no-such-formatter")}});
    }

    void lintOnSaveMarksFindings()
    {
        const QString path = write("run.sh", "#!/bin/sh\necho $1\n");
        MainWindow w(m_tmp.filePath("ws"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(path, false);
        CodeEditor *editor = w.currentCodeEditor();
        QVERIFY(editor);
        AppConfig::instance().setLintOnSave(true);
        editor->insertAt(2, 0, QStringLiteral("\n"));
        QVERIFY(w.saveCurrent());
        QTRY_VERIFY(!editor->diagnostics().isEmpty());
        QCOMPARE(editor->diagnostics().first().line, 2);
    }

    void lintOnSaveSizeLimit_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("checked");
        QTest::newRow("at the limit") << 512000 << true;
        QTest::newRow("one byte more") << 512001 << false;
    }

    void lintOnSaveSizeLimit()
    {
        QFETCH(int, size);
        QFETCH(bool, checked);
        const QString script = write("tools/lint.sh", "#!/bin/sh\necho \"$1:1:1: error: seen\"\n");
        QVERIFY(
            QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        AppConfig::instance().setLinters({{QStringLiteral("fake"),
                                           QStringLiteral("lst"),
                                           script + QStringLiteral(" {arquivo}")}});
        QByteArray body(size - 1, 'x');
        body.append('\n');
        const QString path = write(QStringLiteral("big%1.lst").arg(size), body);
        MainWindow w(m_tmp.filePath("ws"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(path, false);
        CodeEditor *editor = w.currentCodeEditor();
        QVERIFY(editor);
        AppConfig::instance().setLintOnSave(true);
        editor->setModified(true);
        QVERIFY(w.saveCurrent());
        if (checked) {
            QTRY_COMPARE(editor->diagnostics().size(), 1);
            QCOMPARE(editor->diagnostics().first().message, QStringLiteral("seen"));
        } else {
            QTest::qWait(300);
            QVERIFY(editor->diagnostics().isEmpty());
        }
        AppConfig::instance().setLinters({{QStringLiteral("shellcheck"),
                                           QStringLiteral("sh"),
                                           QStringLiteral("shellcheck -f gcc {arquivo}")}});
    }

    void macrosRecordAndReplay()
    {
        const QString path = write("list.txt", "a\nb\nc\nd\n");
        MainWindow w(m_tmp.filePath("ws"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.runCommand(WindowCommand::MacroPlay);
        QCOMPARE(status(w),
                 QStringLiteral("A macro grava e reproduz no editor de código: abra um arquivo de "
                                "código ou de texto"));
        w.openInTab(path, false);
        CodeEditor *editor = w.currentCodeEditor();
        QVERIFY(editor);
        w.runCommand(WindowCommand::MacroPlay);
        QCOMPARE(status(w), QStringLiteral("Nenhuma macro gravada"));
        w.runCommand(WindowCommand::MacroStopRecording);
        QCOMPARE(status(w), QStringLiteral("Nenhuma gravação em andamento"));

        editor->goToLineColumn(0, 0);
        w.runCommand(WindowCommand::MacroStartRecording);
        QVERIFY(w.macroRecording());
        QCOMPARE(status(w), QStringLiteral("Gravando macro..."));
        QTest::keyClicks(editor, QStringLiteral("* "));
        QTest::keyClick(editor, Qt::Key_Down);
        QTest::keyClick(editor, Qt::Key_Home);
        w.runCommand(WindowCommand::MacroStopRecording);
        QVERIFY(!w.macroRecording());
        QCOMPARE(status(w), QStringLiteral("Macro gravada"));
        QCOMPARE(editor->allText(), QStringLiteral("* a\nb\nc\nd\n"));

        w.runCommand(WindowCommand::MacroPlay);
        QCOMPARE(editor->allText(), QStringLiteral("* a\n* b\nc\nd\n"));

        auto *commands = w.findChild<EditorCommands *>();
        QVERIFY(commands);
        commands->askPlayMany = [](int *) {
            return 2;
        };
        w.runCommand(WindowCommand::MacroPlayMany);
        QCOMPARE(editor->allText(), QStringLiteral("* a\n* b\n* c\n* d\n"));
        QCOMPARE(status(w), QStringLiteral("Macro reproduzida 2 vez(es)"));
        editor->SendScintilla(QsciScintillaBase::SCI_UNDO);
        QCOMPARE(editor->allText(), QStringLiteral("* a\n* b\nc\nd\n"));

        commands->askPlayMany = [](int *count) {
            *count = 3;
            return 1;
        };
        editor->goToLineColumn(0, 0);
        w.runCommand(WindowCommand::MacroPlayMany);
        QCOMPARE(editor->allText(), QStringLiteral("* * a\n* * b\n* c\nd\n"));
    }

    void commentsBookmarksAndSnippets()
    {
        const QString path = write("code.py", "x = 1\ny = 2\n");
        MainWindow w(m_tmp.filePath("ws"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QAction *comment = menuAction(&w, QStringLiteral("Comentar / descomentar &linha"));
        QVERIFY(comment && comment->isVisible());
        w.openInTab(path, false);
        CodeEditor *editor = w.currentCodeEditor();
        QVERIFY(editor);
        editor->goToLineColumn(1, 0);
        comment->trigger();
        QCOMPARE(editor->allText(), QStringLiteral("x = 1\n# y = 2\n"));
        comment->trigger();
        QCOMPARE(editor->allText(), QStringLiteral("x = 1\ny = 2\n"));

        w.runCommand(WindowCommand::ToggleBookmark);
        editor->goToLineColumn(0, 0);
        w.runCommand(WindowCommand::NextBookmark);
        int line = -1, column = -1;
        editor->caretLineColumn(&line, &column);
        QCOMPARE(line, 1);
        w.runCommand(WindowCommand::ClearBookmarks);
        editor->goToLineColumn(0, 0);
        w.runCommand(WindowCommand::NextBookmark);
        editor->caretLineColumn(&line, &column);
        QCOMPARE(line, 0);

        editor->goToLineColumn(0, 5);
        w.runCommand(WindowCommand::ExpandSnippet);
        QCOMPARE(status(w), QStringLiteral("Nenhum trecho corresponde à palavra antes do cursor"));
    }

    void markdownHeadingsAndEmphasis_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("endLine"); // -1: no selection
        QTest::addColumn<int>("endColumn");
        QTest::addColumn<QString>("command"); // a level, or the marker to wrap with
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("caretColumn"); // -1: not checked
        QTest::newRow("quoted heading removed") << "> ## Title\n"
                                                << 0 << 5 << -1 << 0 << "2"
                                                << "> Title\n"
                                                << 2;
        QTest::newRow("quoted heading changed") << "> ## Title\n"
                                                << 0 << 5 << -1 << 0 << "3"
                                                << "> ### Title\n"
                                                << 6;
        QTest::newRow("plain line") << "some text\n"
                                    << 0 << 4 << -1 << 0 << "2"
                                    << "## some text\n"
                                    << 7;
        QTest::newRow("three lines, empty middle") << "a\n\nb\n"
                                                   << 0 << 0 << 2 << 1 << "1"
                                                   << "# a\n\n# b\n"
                                                   << -1;
        QTest::newRow("selection ends at column 0") << "a\nb\nc\n"
                                                    << 0 << 0 << 1 << 0 << "1"
                                                    << "# a\nb\nc\n"
                                                    << -1;
        QTest::newRow("wrap at caret") << "ab\n"
                                       << 0 << 1 << -1 << 0 << "**"
                                       << "a****b\n"
                                       << 3;
        QTest::newRow("wrap list lines") << "- one \n  two\n"
                                         << 0 << 0 << 1 << 5 << "*"
                                         << "- *one* \n  *two*\n"
                                         << -1;
        QTest::newRow("wrap in line") << "say hi\n"
                                      << 0 << 4 << 0 << 6 << "_"
                                      << "say _hi_\n"
                                      << -1;
    }

    void markdownHeadingsAndEmphasis()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(int, endLine);
        QFETCH(int, endColumn);
        QFETCH(QString, command);
        QFETCH(QString, expected);
        QFETCH(int, caretColumn);
        const QString path = write("notes.md.txt", text.toUtf8());
        MainWindow w(m_tmp.filePath("ws"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(path, false);
        CodeEditor *editor = w.currentCodeEditor();
        QVERIFY(editor);
        if (endLine < 0) {
            editor->goToLineColumn(line, column);
        } else {
            editor->SendScintilla(QsciScintillaBase::SCI_SETSEL,
                                  editor->positionAt(line, column),
                                  editor->positionAt(endLine, endColumn));
        }
        EditorCommands *commands = EditorCommands::of(&w, w);
        bool isLevel = false;
        const int level = command.toInt(&isLevel);
        if (isLevel)
            commands->mdHeader(level);
        else
            commands->mdWrap(command);
        QCOMPARE(editor->allText(), expected);
        if (caretColumn >= 0) {
            int l = -1, c = -1;
            editor->caretLineColumn(&l, &c);
            QCOMPARE(c, caretColumn);
        }
    }

    void viewTogglesAndZoom()
    {
        const QString path = write("view.txt", "a\tb\n");
        MainWindow w(m_tmp.filePath("ws"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(path, false);
        CodeEditor *editor = w.currentCodeEditor();
        QVERIFY(editor);
        using S = QsciScintillaBase;
        w.toggleWhitespaceCurrent(true);
        QCOMPARE(editor->SendScintilla(S::SCI_GETVIEWWS), long(S::SCWS_VISIBLEALWAYS));
        QCOMPARE(editor->SendScintilla(S::SCI_GETVIEWEOL), 1L);
        w.toggleWhitespaceCurrent(false);
        QCOMPARE(editor->SendScintilla(S::SCI_GETVIEWWS), long(S::SCWS_INVISIBLE));
        QCOMPARE(editor->SendScintilla(S::SCI_GETVIEWEOL), 0L);
        w.toggleWrapCurrent(true);
        QCOMPARE(editor->SendScintilla(S::SCI_GETWRAPMODE), long(S::SC_WRAP_WORD));
        w.toggleIndentGuidesCurrent(true);
        QCOMPARE(editor->SendScintilla(S::SCI_GETINDENTATIONGUIDES), long(S::SC_IV_LOOKBOTH));
        const int zoom = editor->zoomPercent();
        w.zoomInCurrent();
        QVERIFY(editor->zoomPercent() > zoom);
        w.zoomResetCurrent();
        QCOMPARE(editor->zoomPercent(), 100);
    }

    void asciiTableInsertsIntoTheEditor()
    {
        const QString path = write("page.html", "<p></p>\n");
        MainWindow w(m_tmp.filePath("ws"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(path, false);
        auto *tab = qobject_cast<EditorTab *>(w.currentTabPage());
        QVERIFY(tab);
        CodeEditor *editor = w.currentCodeEditor();
        editor->goToLineColumn(0, 3);
        tab->asciiAction()->setChecked(true);
        auto *panel = tab->findChild<AsciiPanel *>();
        QVERIFY(panel);
        QVERIFY(panel->isVisibleTo(tab));
        emit panel->table()->cellDoubleClicked(233, 3);
        QCOMPARE(editor->allText(), QStringLiteral("<p>&eacute;</p>\n"));
        tab->asciiAction()->setChecked(false);
        QVERIFY(!panel->isVisibleTo(tab));
    }
};

QTEST_MAIN(TestEditorCommands)
#include "tst_editorcommands.moc"
