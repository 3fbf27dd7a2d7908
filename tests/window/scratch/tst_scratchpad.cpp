#include "editors/code/codeeditor.h"
#include "editors/markdown/editor/markdowneditor.h"
#include "support/fixturefiles.h"
#include "support/realwindowprofile.h"
#include "window/mainwindow.h"
#include "window/scratch/scratchpadview.h"
#include "window/seams/windowcommand.h"
#include "window/session/sessioncontroller.h"
#include "window/tabs/editortab.h"
#include "window/tabs/tesseltabwidget.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

// Scratchpads: the view's two editors, and the tabs the real window makes of them.
class TestScratchpad : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    int m_count = 0;

    QString workspace()
    {
        const QString root = m_tmp.filePath(QStringLiteral("ws%1").arg(++m_count));
        QDir().mkpath(root);
        return root;
    }

    static ScratchpadView *currentScratchpad(MainWindow &w)
    {
        return qobject_cast<ScratchpadView *>(w.mainTabWidget()->currentWidget());
    }

private slots:
    void initTestCase() { QVERIFY(useTemporaryProfile(m_tmp)); }

    void textTravelsBetweenEditors()
    {
        ScratchpadView view;
        QCOMPARE(view.aiSurfaceKind(), QString("code"));
        view.setText("# ideia\n");
        QVERIFY(!view.codeEditor()->isModified());
        view.setMode(ScratchpadView::Markdown);
        QCOMPARE(view.aiSurfaceKind(), QString("note"));
        MarkdownEditor *md = view.markdownEditor();
        QVERIFY(md);
        QCOMPARE(md->toPlainText(), QString("# ideia\n"));
        // The code editor is hidden: the tab code finds no code editor on the page.
        QCOMPARE(EditorTab::codeEditorOf(&view), nullptr);
        md->setPlainText("# ideia\nmais\n");
        view.setMode(ScratchpadView::Code);
        QCOMPARE(view.codeEditor()->allText(), QString("# ideia\nmais\n"));
        QVERIFY(!view.codeEditor()->isModified());
        QCOMPARE(EditorTab::codeEditorOf(&view), view.codeEditor());

        // A later switch replaces the Markdown text as one undo step.
        view.codeEditor()->setAllText("outro");
        view.setMode(ScratchpadView::Markdown);
        QCOMPARE(md->toPlainText(), QString("outro"));
        md->undo();
        QCOMPARE(md->toPlainText(), QString("# ideia\nmais\n"));
    }

    void noticeColourFollowsThePalette_data()
    {
        QTest::addColumn<QColor>("window");
        QTest::addColumn<QString>("colour");
        QTest::newRow("light") << QColor(Qt::white) << "#a06000";
        QTest::newRow("dark") << QColor(30, 30, 30) << "#ffd54f";
    }
    void noticeColourFollowsThePalette()
    {
        QFETCH(QColor, window);
        QFETCH(QString, colour);
        ScratchpadView view;
        QPalette palette = view.palette();
        palette.setColor(QPalette::Window, window);
        view.setPalette(palette);
        bool found = false;
        for (QLabel *label : view.findChildren<QLabel *>()) {
            if (label->text().startsWith("Rascunho"))
                found = label->styleSheet() == QString("color:%1;").arg(colour);
        }
        QVERIFY(found);
    }

    void newScratchpadFromTheWindowAndSaveIt()
    {
        const QString root = workspace();
        MainWindow w(root);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.hasCommand(WindowCommand::NewScratchpad));
        w.runCommand(WindowCommand::NewScratchpad);
        ScratchpadView *view = currentScratchpad(w);
        QVERIFY(view);
        QCOMPARE(w.mainTabWidget()->tabText(w.mainTabWidget()->currentIndex()),
                 QString("Rascunho"));
        view->setText("lista de compras\n");

        // Cancelling the path keeps the scratchpad.
        w.askSaveFileName = [](const QString &, const QString &, const QString &) {
            return QString();
        };
        QVERIFY(!w.saveCurrent());
        QCOMPARE(currentScratchpad(w), view);

        const QString path = root + "/compras.md";
        w.askSaveFileName = [path](const QString &title, const QString &, const QString &) {
            return title == "Salvar rascunho como" ? path : QString();
        };
        QVERIFY(w.saveCurrent());
        QCOMPARE(fixture::read(path), QByteArray("lista de compras\n"));
        QCOMPARE(w.currentFilePath(), path);
        QVERIFY(w.statusBar()->currentMessage().startsWith("Rascunho salvo: "));
        for (int i = 0; i < w.mainTabWidget()->count(); ++i)
            QVERIFY(!qobject_cast<ScratchpadView *>(w.mainTabWidget()->widget(i)));
    }

    void closingAsksOnlyForText()
    {
        MainWindow w(workspace());
        w.createScratchpad(QString(), true);
        const int before = w.mainTabWidget()->count();
        QVERIFY(w.closeTabAt(w.mainTabWidget(), w.mainTabWidget()->currentIndex()));
        QCOMPARE(w.mainTabWidget()->count(), before - 1);

        w.createScratchpad("texto", true);
        QString asked;
        QTimer::singleShot(0, [&asked] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                asked = box->text();
                box->button(QMessageBox::Cancel)->click();
            }
        });
        QVERIFY(!w.closeTabAt(w.mainTabWidget(), w.mainTabWidget()->currentIndex()));
        QCOMPARE(asked, QString("Fechar esta aba descarta o conteúdo do rascunho. Continuar?"));
        QVERIFY(currentScratchpad(w));
    }

    void sessionKeepsTextsNotModes()
    {
        const QString root = workspace();
        {
            MainWindow w(root);
            w.createScratchpad(QString(), false); // empty: not stored
            ScratchpadView *kept = w.createScratchpad("guardado", true);
            kept->setMode(ScratchpadView::Markdown);
            w.saveSession();
        }
        MainWindow again(root);
        QStringList texts;
        for (int i = 0; i < again.mainTabWidget()->count(); ++i) {
            if (auto *view = qobject_cast<ScratchpadView *>(again.mainTabWidget()->widget(i))) {
                texts << view->text();
                QCOMPARE(view->mode(), ScratchpadView::Code);
            }
        }
        QCOMPARE(texts, QStringList{"guardado"});
    }
};

QTEST_MAIN(TestScratchpad)
#include "tst_scratchpad.moc"
