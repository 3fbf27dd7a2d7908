#include "app/core/subsystemregistry.h"
#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/notetab/markdownview.h"
#include "support/realwindowprofile.h"
#include "window/mainwindow.h"
#include "workspace/links/linkspanel.h"
#include "workspace/links/outlinepanel.h"
#include "workspace/properties/propertiesnotepanel.h"

#include <QMessageBox>
#include <QSignalSpy>
#include <QSplitter>
#include <QTextBlock>
#include <QTreeWidget>
#include <QtTest>

// The note tab's connections panel in the real window: shown from the toolbar, fed the note
// and its edits, and opening the notes it lists.
class TestNoteLinksPanelWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;

    QString root() const { return QDir::cleanPath(m_tmp.filePath("ws")); }

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = root() + QLatin1Char('/') + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(bytes);
        return path;
    }

    static QTreeWidgetItem *group(QTreeWidget *tree, const QString &prefix)
    {
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            if (tree->topLevelItem(i)->text(0).startsWith(prefix))
                return tree->topLevelItem(i);
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(useTemporaryProfile(m_tmp));
        subsystemregistry::registerAll();
    }

    void panelListsAndOpens()
    {
        const QString note
            = write("Projeto.md", "# Projeto\n\nVer [[Alvo#Parte|o alvo]] e [[Sumida]].\n");
        const QString target = write("Alvo.md", "# Alvo\n\n## Parte\n");
        const QString back = write("notas/Entrada.md", "[[Projeto]]\n");
        const QString mention = write("Mencao.md", "um\ndois\nsobre o PROJETO\n");
        MainWindow w(root());
        w.askSaveChanges = [](QWidget *, const QString &) {
            return int(QMessageBox::Discard);
        };
        w.resize(1200, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(note, false);
        MarkdownView *view = w.currentMarkdownView();
        QVERIFY(view);
        view->setMode(MarkdownView::EditorMode);
        QVERIFY(!view->linksPanel());

        // The properties panel opened first stays between the content and the links panel.
        view->findChild<QAction *>(QStringLiteral("mdPropsToggle"))->trigger();
        QVERIFY(view->propertiesPanel());
        auto *toggle = view->findChild<QAction *>(QStringLiteral("mdLinksToggle"));
        QVERIFY(toggle && toggle->isVisible());
        QCOMPARE(toggle->text(), QStringLiteral("Conexões"));
        toggle->trigger();
        LinksPanel *panel = view->linksPanel();
        QVERIFY(panel);
        QCOMPARE(panel->objectName(), QStringLiteral("mdLinksPanel"));
        QVERIFY(panel->isVisible());
        auto *splitter = qobject_cast<QSplitter *>(panel->parentWidget());
        QVERIFY(splitter);
        QCOMPARE(splitter->indexOf(panel), splitter->count() - 1);
        QCOMPARE(splitter->indexOf(view->propertiesPanel()), splitter->count() - 2);
        view->setOutlineShown(true);
        QCOMPARE(splitter->indexOf(view->outlinePanel()), 0);
        QCOMPARE(splitter->indexOf(panel), splitter->count() - 1);
        QCOMPARE(panel->workspaceRoot(), root());

        auto *tree = panel->findChild<QTreeWidget *>(QStringLiteral("linksTree"));
        QVERIFY(tree);
        QTRY_VERIFY_WITH_TIMEOUT(group(tree, "Links de entrada"), 10000);
        QTreeWidgetItem *in = group(tree, "Links de entrada");
        QCOMPARE(in->text(0), QStringLiteral("Links de entrada (1)"));
        QCOMPARE(in->child(0)->data(0, Qt::UserRole).toString(), back);
        QTreeWidgetItem *out = group(tree, "Links de saída");
        QCOMPARE(out->childCount(), 2);
        QCOMPARE(out->child(0)->text(0), QStringLiteral("Alvo"));
        QCOMPARE(out->child(1)->text(0), QStringLiteral("Sumida (não encontrada)"));
        QVERIFY(group(tree, "Menções"));

        // Editing the note updates its outgoing links without a new scan.
        QTextCursor cursor(view->sourceEditor()->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText("\n[[Mencao]]\n");
        QTRY_COMPARE_WITH_TIMEOUT(group(tree, "Links de saída")->childCount(), 3, 5000);

        // Activating an outgoing row opens the note in the window.
        panel->onItemActivated(group(tree, "Links de saída")->child(0));
        QTRY_COMPARE(w.currentMarkdownView() ? w.currentMarkdownView()->filePath() : QString(),
                     target);

        // A mention opens its note at the line, with the name selected.
        w.openInTab(note, false);
        QCOMPARE(w.currentMarkdownView(), view);
        QTreeWidgetItem *named = group(tree, "Menções");
        QVERIFY(named);
        panel->onItemActivated(named->child(0));
        MarkdownView *opened = w.currentMarkdownView();
        QVERIFY(opened);
        QCOMPARE(opened->filePath(), mention);
        const QTextCursor caret = opened->sourceEditor()->textCursor();
        QCOMPARE(caret.blockNumber(), 2);
        QCOMPARE(caret.selectedText(), QStringLiteral("PROJETO"));

        // Hidden, the panel stays; shown again it keeps its place.
        w.openInTab(note, false);
        toggle->trigger();
        QVERIFY(!panel->isVisible());
        toggle->trigger();
        QCOMPARE(view->linksPanel(), panel);
        QVERIFY(panel->isVisible());
        view->setModified(false);
    }

    void wikiLinksOpenTheNearestNamesake()
    {
        const QString near = write("proj/Plano.md", "# Plano do projeto\n\n## Metas\n");
        const QString top = write("Plano.md", "# Plano geral\n");
        const QString inProj = write("proj/a.md", "[[Plano#Metas|o plano]]\n");
        const QString other = write("outra/b.md", "[[plano]]\n");
        MainWindow w(root());
        w.askSaveChanges = [](QWidget *, const QString &) {
            return int(QMessageBox::Discard);
        };
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const auto current = [&w] {
            return w.currentMarkdownView() ? w.currentMarkdownView()->filePath() : QString();
        };

        w.openInTab(inProj, false);
        emit w.currentMarkdownView()->wikilinkActivated(QStringLiteral("Plano#Metas|o plano"));
        QTRY_COMPARE(current(), near);
        // The heading part places the source caret on its line.
        QCOMPARE(w.currentMarkdownView()->sourceEditor()->textCursor().blockNumber(), 2);

        w.openInTab(other, false);
        emit w.currentMarkdownView()->wikilinkActivated(QStringLiteral("plano"));
        QTRY_COMPARE(current(), top);
    }
};

QTEST_MAIN(TestNoteLinksPanelWindow)
#include "tst_notelinkspanelwindow.moc"
