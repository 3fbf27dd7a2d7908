#include "app/config/configmigrations.h"
#include "app/store/store.h"
#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/formatted/wysiwygeditor.h"
#include "editors/markdown/markdownhost.h"
#include "editors/markdown/notetab/markdownview.h"
#include "window/mainwindow.h"
#include "window/tabs/tesseltabwidget.h"

#include <QAction>
#include <QJsonArray>
#include <QMessageBox>
#include <QStatusBar>
#include <QtTest>

namespace {

const QByteArray kNote
    = "---\ntitle: Exemplo\n---\n# Título da nota\n\nTexto com **negrito**, "
      "_itálico_ e `código`.\n\n## Lista\n\n- primeiro item\n- segundo item\n"
      "- [ ] tarefa aberta\n\n> uma citação\n\n> [!TIP] Dica\n> dentro\n\n"
      "```cpp\nint main() { return 0; }\n```\n\n````md\n```\ncerca\n```\n````\n\n"
      "| Coluna | Valor |\n| --- | --- |\n| a | 1 |\n\n:::note\nCaixa\n:::\n\n"
      "Um [link](https://exemplo.org), [[outra nota]] e #etiqueta.\n";

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Puts the caret at the end of the first block holding `text`.
void caretAfter(WysiwygEditor *editor, const QString &text)
{
    for (QTextBlock b = editor->document()->begin(); b.isValid(); b = b.next()) {
        if (b.text().contains(text)) {
            QTextCursor cursor(b);
            cursor.movePosition(QTextCursor::EndOfBlock);
            editor->setTextCursor(cursor);
            return;
        }
    }
    QFAIL("text not found");
}

} // namespace

// The note tab's formatted mode in the real window: reached by the mode key, edits saved as
// Markdown without losing what the editor did not touch, folds kept in the view state.
class TestMarkdownViewFormatted : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;
    int m_counter = 0;

    QString makeNote()
    {
        const QString root = m_tmp.filePath(QStringLiteral("ws%1").arg(++m_counter));
        QDir().mkpath(root);
        const QString path = root + QStringLiteral("/nota.md");
        writeFile(path, kNote);
        return path;
    }

    static MarkdownView *openInFormattedMode(MainWindow &w, const QString &path)
    {
        w.askSaveChanges = [](QWidget *, const QString &) {
            return int(QMessageBox::Discard);
        };
        w.openInTab(path, false);
        MarkdownView *view = w.currentMarkdownView();
        if (!view)
            return nullptr;
        // Ctrl+E steps through the modes; the formatted one is among them.
        for (int i = 0; i < 4 && view->mode() != MarkdownView::FormattedMode; ++i) {
            view->focusEditor();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
        }
        return view->mode() == MarkdownView::FormattedMode ? view : nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        qputenv("ORVELLE_PROFILE_DIR", m_tmp.filePath(QStringLiteral("profile")).toLocal8Bit());
        QDir().mkpath(m_tmp.filePath(QStringLiteral("xdg-data")));
        qputenv("XDG_DATA_HOME", m_tmp.filePath(QStringLiteral("xdg-data")).toLocal8Bit());
        QVERIFY(Store::instance().isOpen());
        QVERIFY(configmigrations::run(Store::instance()));
    }

    // A note too large for the formatted document opens in the source editor with a word on
    // why, instead of holding the window for seconds; a small note opens formatted.
    void largeNoteOpensInTheSourceEditor()
    {
        const QString path = makeNote();
        const QString root = QFileInfo(path).absolutePath();
        QByteArray big;
        while (big.size() < 300 * 1024)
            big += "## Seção\n\nTexto com **negrito** e `code`.\n\n| a | b |\n|---|---|\n| 1 | 2 "
                   "|\n\n";
        writeFile(root + QStringLiteral("/grande.md"), big);
        MainWindow w(root);
        w.askSaveChanges = [](QWidget *, const QString &) {
            return int(QMessageBox::Discard);
        };
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(path, false);
        QCOMPARE(w.currentMarkdownView()->mode(), int(MarkdownView::FormattedMode));
        w.openInTab(root + QStringLiteral("/grande.md"), false);
        MarkdownView *view = w.currentMarkdownView();
        QVERIFY(view);
        QCOMPARE(view->mode(), int(MarkdownView::EditorMode));
        QCOMPARE(view->markdownText().toUtf8(), big);
        QTRY_VERIFY(w.statusBar()->currentMessage().startsWith(QStringLiteral("Nota grande")));
        QVERIFY(!view->isModified());
    }

    void editsInTheFormattedModeAreSavedAsMarkdown()
    {
        const QString path = makeNote();
        const QString root = QFileInfo(path).absolutePath();
        MainWindow w(root);
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        MarkdownView *view = openInFormattedMode(w, path);
        QVERIFY(view);
        WysiwygEditor *editor = view->formattedEditor();
        QVERIFY(editor && editor->isVisible());
        QVERIFY(!view->sourceEditor()->isVisible());
        QCOMPARE(w.currentEditTarget(), static_cast<IEditTarget *>(editor));
        QVERIFY(!view->isModified());

        // A save without edits writes the note as it was.
        QVERIFY(w.saveViewNow(w.mainTabWidget()->currentWidget(), true));
        QCOMPARE(readFile(path), kNote);

        editor->setFocus();
        caretAfter(editor, QStringLiteral("e código."));
        QTest::keyClicks(editor, QStringLiteral(" Mais"));
        QVERIFY(view->isModified());
        QVERIFY(w.saveViewNow(w.mainTabWidget()->currentWidget(), true));
        QByteArray expected = kNote;
        expected.replace("e `código`.", "e `código`. Mais");
        QCOMPARE(readFile(path), expected);
        QVERIFY(!view->isModified());
        // The source editor holds the same text.
        QCOMPARE(view->markdownText().toUtf8(), expected);

        // The window's undo reaches the formatted editor.
        w.currentEditTarget()->undo();
        QVERIFY(!editor->toPlainText().contains(QStringLiteral("Mais")));
        QTRY_VERIFY(!view->markdownText().contains(QStringLiteral("Mais")));
    }

    void undoBeforeSavingReachesTheSource()
    {
        const QString path = makeNote();
        MainWindow w(QFileInfo(path).absolutePath());
        w.show();
        MarkdownView *view = openInFormattedMode(w, path);
        QVERIFY(view);
        WysiwygEditor *editor = view->formattedEditor();
        editor->setFocus();
        caretAfter(editor, QStringLiteral("e código."));
        QTest::keyClicks(editor, QStringLiteral("X"));
        QTRY_VERIFY(view->sourceEditor()->toPlainText().contains(QStringLiteral("código`.X")));
        // Back to the formatted document's clean state: the source follows.
        editor->undo();
        QVERIFY(!editor->document()->isModified());
        QTRY_COMPARE(view->sourceEditor()->toPlainText(), QString::fromUtf8(kNote));
    }

    void sourceChangesReachTheFormattedEditor()
    {
        const QString path = makeNote();
        MainWindow w(QFileInfo(path).absolutePath());
        w.show();
        MarkdownView *view = openInFormattedMode(w, path);
        QVERIFY(view);
        view->replaceText(QString::fromUtf8(kNote) + QStringLiteral("\nNovo fim.\n"));
        QTRY_VERIFY(view->formattedEditor()->toPlainText().contains(QStringLiteral("Novo fim.")));
        // Leaving the mode carries nothing back that was not edited.
        view->setMode(MarkdownView::EditorMode);
        QCOMPARE(view->markdownText(), QString::fromUtf8(kNote) + QStringLiteral("\nNovo fim.\n"));
    }

    void settingsReachTheFormattedEditor()
    {
        QVariantMap config{{QStringLiteral("markdownDefaultView"), 3}};
        MarkdownHost &host = MarkdownHost::instance();
        const auto previous = host.configSource;
        host.configSource = [&config](const QString &key) {
            return config.value(key);
        };
        MarkdownView view;
        QVERIFY(view.formattedEditor());
        QVERIFY(!view.formattedEditor()->readingColumn());
        config.insert(QStringLiteral("markdownReadingColumn"), true);
        config.insert(QStringLiteral("typewriterScroll"), true);
        emit host.configChanged();
        QVERIFY(view.formattedEditor()->readingColumn());
        QVERIFY(view.formattedEditor()->typewriterScrolling());
        host.configSource = previous;
    }

    void foldsAreHeadingIndexesInTheViewState()
    {
        const QString path = makeNote();
        MainWindow w(QFileInfo(path).absolutePath());
        w.resize(900, 600);
        w.show();
        MarkdownView *view = openInFormattedMode(w, path);
        QVERIFY(view);
        auto *foldAll = w.findChild<QAction *>(QStringLiteral("mdFoldAllAct"));
        QVERIFY(foldAll);
        foldAll->trigger();
        WysiwygEditor *editor = view->formattedEditor();
        QCOMPARE(editor->foldedHeadings(), (QList<int>{0, 1}));
        editor->setFoldedHeadings({1});
        const QJsonObject state = view->fileTabViewState();
        QCOMPARE(state.value(QStringLiteral("foldedRich")).toArray(), QJsonArray{1});
        QCOMPARE(state.value(QStringLiteral("mode")).toString(), QStringLiteral("wysiwyg"));

        MarkdownView again;
        QVERIFY(again.loadFile(path));
        again.fileTabApplyViewState(state);
        QCOMPARE(again.mode(), int(MarkdownView::FormattedMode));
        QCOMPARE(again.formattedEditor()->foldedHeadings(), QList<int>{1});
        // Heading 1 ("Lista") is folded: its list is hidden, the first section is not.
        bool listHidden = false;
        bool introShown = false;
        for (QTextBlock b = again.formattedEditor()->document()->begin(); b.isValid();
             b = b.next()) {
            if (b.text() == QStringLiteral("primeiro item"))
                listHidden = !b.isVisible();
            if (b.text().startsWith(QStringLiteral("Texto com")))
                introShown = b.isVisible();
        }
        QVERIFY(listHidden);
        QVERIFY(introShown);
        // The window's unfold reaches the formatted editor too.
        auto *unfoldAll = w.findChild<QAction *>(QStringLiteral("mdUnfoldAllAct"));
        QVERIFY(unfoldAll);
        unfoldAll->trigger();
        QVERIFY(editor->foldedHeadings().isEmpty());
    }
};

QTEST_MAIN(TestMarkdownViewFormatted)
#include "tst_markdownviewformatted.moc"
