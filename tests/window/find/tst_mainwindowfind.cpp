#include "app/core/subsystemregistry.h"
#include "documents/print/printservice.h"
#include "editors/code/codeeditor.h"
#include "editors/code/sci.h"
#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/formatted/wysiwygeditor.h"
#include "editors/markdown/notetab/markdownview.h"
#include "support/realwindowprofile.h"
#include "window/find/findbar.h"
#include "window/find/finddialog.h"
#include "window/mainwindow.h"
#include "window/menus/mainwindowmenus.h"
#include "window/tabs/editortab.h"
#include "window/tabs/tesseltabwidget.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPdfDocument>
#include <QPrinter>
#include <QtTest>

// The find bar, the find dialog and printing as the real window offers them.
class TestMainWindowFind : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    int m_counter = 0;

    QString workspace()
    {
        const QString root = m_tmp.filePath(QStringLiteral("ws%1").arg(++m_counter));
        QDir().mkpath(root);
        write(root + QStringLiteral("/script.py"), "total = 1\ntotal = total + 2\nprint(total)\n");
        write(root + QStringLiteral("/nota.md"), "# Nota\n\numa nota com texto e mais texto\n");
        return root;
    }
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static void prepare(MainWindow &w)
    {
        w.askSaveChanges = [](QWidget *, const QString &) {
            return int(QMessageBox::Discard);
        };
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    }
    static CodeEditor *currentEditor(MainWindow &w)
    {
        return qobject_cast<CodeEditor *>(
            EditorTab::codeEditorOf(w.mainTabWidget()->currentWidget()));
    }
    static QPair<long, long> selectionOf(const CodeEditor *e)
    {
        return {sci::send(e, QsciScintillaBase::SCI_GETSELECTIONSTART),
                sci::send(e, QsciScintillaBase::SCI_GETSELECTIONEND)};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(useTemporaryProfile(m_tmp));
        subsystemregistry::registerAll();
    }

    void codeTabKeys()
    {
        const QString root = workspace();
        MainWindow w(root);
        prepare(w);
        w.openInTab(root + QStringLiteral("/script.py"), false);
        CodeEditor *editor = currentEditor(w);
        QVERIFY(editor);
        editor->setFocus();
        QTRY_VERIFY(editor->hasFocus());
        FindBar *bar = w.findBar();
        QVERIFY(bar);
        QVERIFY(!bar->isVisible());

        QTest::keyClick(editor, Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(bar->isVisible());
        QCOMPARE(bar->target(), static_cast<ITextTarget *>(editor));
        QVERIFY(!bar->isReplaceRowVisible());
        QTRY_VERIFY(bar->findCombo()->lineEdit()->hasFocus());
        QTest::keyClicks(bar->findCombo()->lineEdit(), QStringLiteral("total"));
        QCOMPARE(selectionOf(editor), (QPair<long, long>{0, 5}));
        QCOMPARE(bar->countLabel()->text(), QStringLiteral("1 de 4"));
        QCOMPARE(editor->allText().left(5), QStringLiteral("total"));

        // F3 and Shift+F3 step through the matches, wherever the focus is.
        QTest::keyClick(bar->findCombo()->lineEdit(), Qt::Key_F3);
        QCOMPARE(bar->countLabel()->text(), QStringLiteral("2 de 4"));
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_F3);
        QCOMPARE(bar->countLabel()->text(), QStringLiteral("3 de 4"));
        QTest::keyClick(editor, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(bar->countLabel()->text(), QStringLiteral("2 de 4"));

        // Ctrl+H on every desktop: the replace row; replace all is one undo step.
        bool bound = false;
        for (QAction *action : w.findChildren<QAction *>()) {
            if (action->text() == QLatin1String("&Substituir..."))
                bound = action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_H);
        }
        QVERIFY(bound);
        QTest::keyClick(editor, Qt::Key_H, Qt::ControlModifier);
        QTRY_VERIFY(bar->isReplaceRowVisible());
        bar->replaceCombo()->setEditText(QStringLiteral("soma"));
        bar->replaceAll();
        QCOMPARE(editor->allText(), QStringLiteral("soma = 1\nsoma = soma + 2\nprint(soma)\n"));
        editor->undo();
        QCOMPARE(editor->allText(), QStringLiteral("total = 1\ntotal = total + 2\nprint(total)\n"));

        // Escape closes the bar and hands the focus back.
        bar->findCombo()->lineEdit()->setFocus();
        QTest::keyClick(bar->findCombo()->lineEdit(), Qt::Key_Escape);
        QTRY_VERIFY(!bar->isVisible());
        QTRY_VERIFY(editor->hasFocus());
        QVERIFY(editor->highlightedLines(10).isEmpty());
    }

    void noteTabKeys()
    {
        const QString root = workspace();
        MainWindow w(root);
        prepare(w);
        w.openInTab(root + QStringLiteral("/nota.md"), false);
        auto *note = qobject_cast<MarkdownView *>(w.mainTabWidget()->currentWidget());
        QVERIFY(note);
        // The source editor's keys: the note shows it in the source mode.
        note->setMode(MarkdownView::EditorMode);
        MarkdownEditor *source = note->sourceEditor();
        const QString before = source->toPlainText();
        source->setFocus();
        QTRY_VERIFY(source->hasFocus());
        QTest::keyClick(source, Qt::Key_F, Qt::ControlModifier);
        FindBar *bar = w.findBar();
        QTRY_VERIFY(bar->isVisible());
        // The key opened the bar; nothing was typed into the note.
        QCOMPARE(source->toPlainText(), before);
        QCOMPARE(bar->target(), static_cast<ITextTarget *>(source));
        QTest::keyClicks(bar->findCombo()->lineEdit(), QStringLiteral("texto"));
        QCOMPARE(source->textCursor().selectedText(), QStringLiteral("texto"));
        QCOMPARE(bar->countLabel()->text(), QStringLiteral("1 de 2"));
        source->setFocus();
        QTest::keyClick(source, Qt::Key_F3);
        QCOMPARE(bar->countLabel()->text(), QStringLiteral("2 de 2"));
        QCOMPARE(source->toPlainText(), before);

        // Edit > Find advanced opens the dialog on the same note.
        w.showFindDialog(QString());
        FindDialog *dialog = w.findDialog();
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->findCombo()->currentText(), QStringLiteral("texto"));
        dialog->countClicked();
        QCOMPARE(dialog->statusLabel()->text(), QStringLiteral("2 ocorrência(s)."));
        dialog->hide();
    }

    void targetFollowsTheCurrentTab()
    {
        const QString root = workspace();
        MainWindow w(root);
        prepare(w);
        w.openInTab(root + QStringLiteral("/script.py"), false);
        CodeEditor *editor = currentEditor(w);
        w.showFindBar();
        QCOMPARE(w.findBar()->target(), static_cast<ITextTarget *>(editor));
        w.openInTab(root + QStringLiteral("/nota.md"), false);
        auto *note = qobject_cast<MarkdownView *>(w.mainTabWidget()->currentWidget());
        // A note opens in the formatted mode, whose editor is the target.
        QCOMPARE(note->mode(), int(MarkdownView::FormattedMode));
        QCOMPARE(w.findBar()->target(), static_cast<ITextTarget *>(note->formattedEditor()));
        // The advanced button hands the text and options to the dialog.
        w.findBar()->findCombo()->setEditText(QStringLiteral("nota"));
        emit w.findBar()->advancedRequested(QStringLiteral("nota"), true, false, true);
        QVERIFY(w.findDialog()->isVisible());
        QCOMPARE(w.findDialog()->findCombo()->currentText(), QStringLiteral("nota"));
        QVERIFY(w.findDialog()
                    ->findChild<QWidget *>(QStringLiteral("modeRegex"))
                    ->property("checked")
                    .toBool());
        w.findDialog()->hide();
    }

    void printing()
    {
        const QString root = workspace();
        MainWindow w(root);
        prepare(w);
        QAction *print = w.findChild<QAction *>(QStringLiteral("filePrint"));
        QVERIFY(print);
        QVERIFY(w.hasCommand(WindowCommand::PrintCurrent));
        QVERIFY(print->isVisible());
        QVERIFY(!print->isEnabled());
        QCOMPARE(print->toolTip(), printservice::unavailableReason(nullptr));

        // A note prints through its reading view.
        w.openInTab(root + QStringLiteral("/nota.md"), false);
        QTRY_VERIFY(print->isEnabled());

        w.openInTab(root + QStringLiteral("/script.py"), false);
        QTRY_VERIFY(print->isEnabled());
        auto *printable = dynamic_cast<IPrintable *>(w.mainTabWidget()->currentWidget());
        QVERIFY(printable);
        QCOMPARE(printable->printInfo().title, QStringLiteral("script.py"));

        // What the preview's print button does, into a PDF file.
        const QString pdfPath = m_tmp.filePath(QStringLiteral("script.pdf"));
        {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdfPath);
            printservice::applyPageMargins(&printer, printable->useMargins());
            printservice::renderPages(printable, &printer, QString());
        }
        QPdfDocument pdf;
        QCOMPARE(pdf.load(pdfPath), QPdfDocument::Error::None);
        QCOMPARE(pdf.pageCount(), 1);
        const QString text = pdf.getAllText(0).text();
        QVERIFY2(text.contains(QStringLiteral("print(total)")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("1 / 1")));
    }

    void codeZoomReachesTheEditor()
    {
        const QString root = workspace();
        MainWindow w(root);
        prepare(w);
        w.openInTab(root + QStringLiteral("/script.py"), false);
        CodeEditor *editor = currentEditor(w);
        const long before = sci::send(editor, QsciScintillaBase::SCI_GETZOOM);
        w.zoomInCurrent();
        QCOMPARE(sci::send(editor, QsciScintillaBase::SCI_GETZOOM), before + 1);
        w.zoomResetCurrent();
        QCOMPARE(editor->zoomPercent(), 100);
    }
};

QTEST_MAIN(TestMainWindowFind)
#include "tst_mainwindowfind.moc"
