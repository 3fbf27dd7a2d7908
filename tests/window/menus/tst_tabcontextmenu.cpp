#include "app/config/configmigrations.h"
#include "app/store/store.h"
#include "editors/code/codeeditor.h"
#include "window/mainwindow.h"
#include "window/menus/tabcontextmenu.h"
#include "window/tabs/editortab.h"
#include "window/tabs/panemanager.h"
#include "window/tabs/tesseltabbar.h"
#include "window/tabs/tesseltabwidget.h"
#include "window/tree/filetreecontroller.h"
#include "window/tree/filetreemenu.h"

#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include <memory>

// The menu of a right click on a tab, in the real window.
class TestTabContextMenu : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;
    int m_counter = 0;
    QString m_root;
    std::unique_ptr<MainWindow> m_window;

    QString file(const char *name) const { return m_root + QLatin1Char('/') + QLatin1String(name); }

    static QAction *action(QMenu *menu, const QString &text)
    {
        for (QAction *a : menu->actions()) {
            if (a->text() == text)
                return a;
        }
        return nullptr;
    }

    static QStringList texts(QMenu *menu)
    {
        QStringList out;
        for (QAction *a : menu->actions()) {
            if (!a->isSeparator())
                out << a->text();
        }
        return out;
    }

    QStringList paths(QTabWidget *pane) const
    {
        QStringList out;
        for (int i = 0; pane && i < pane->count(); ++i)
            out << m_window->tabDocumentPath(pane->widget(i));
        return out;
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

    void init()
    {
        m_root = m_tmp.filePath(QStringLiteral("ws%1").arg(++m_counter));
        QDir().mkpath(m_root);
        for (const char *name : {"a.txt", "b.md", "c.cpp", "d.txt", "quadro.zut"}) {
            QFile f(file(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("linha 1\n");
        }
        m_window = std::make_unique<MainWindow>(m_root);
        m_window->askSaveChanges = [](QWidget *, const QString &) {
            return int(QMessageBox::Discard);
        };
        m_window->resize(2400, 800);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        for (const char *name : {"a.txt", "b.md", "c.cpp", "d.txt"})
            m_window->openInTab(file(name), false);
        QCOMPARE(m_window->mainTabWidget()->count(), 4);
    }

    void cleanup()
    {
        if (m_window) {
            m_window->askSaveChanges = [](QWidget *, const QString &) {
                return int(QMessageBox::Discard);
            };
        }
        m_window.reset();
    }

    void mainPaneEntries()
    {
        TabContextMenu *tm = m_window->tabContextMenu();
        QMenu menu;
        tm->fill(&menu, m_window->mainTabWidget(), 1);
        QCOMPARE(texts(&menu),
                 QStringList({"Fixar aba",
                              "Cor da aba",
                              "Copiar nome ou caminho",
                              "Adicionar aos favoritos",
                              "Mover para um novo painel à direita",
                              "Mover para o próximo painel",
                              "Mover para o painel anterior",
                              "Abrir em nova janela",
                              "Fechar aba",
                              "Fechar as outras",
                              "Fechar todas as abas"}));
        // A single pane: no other pane to move to, and the reason shows.
        auto *next = menu.findChild<QAction *>(QStringLiteral("moveTabNextPaneAct"));
        QVERIFY(next);
        QVERIFY(!next->isEnabled());
        QCOMPARE(next->toolTip(), QStringLiteral("Não há outro painel"));
        QVERIFY(menu.findChild<QAction *>(QStringLiteral("moveTabRightAct"))->isEnabled());
        QVERIFY(menu.findChild<QAction *>(QStringLiteral("detachTabAct"))->isEnabled());

        // Pinning acts on the clicked tab.
        action(&menu, QStringLiteral("Fixar aba"))->trigger();
        QVERIFY(TesselTabWidget::barOf(m_window->mainTabWidget())->isPinned(1));
        QMenu again;
        tm->fill(&again, m_window->mainTabWidget(), 1);
        QVERIFY(action(&again, QStringLiteral("Desafixar aba")));
    }

    void workspaceBoundFileStays()
    {
        m_window->openInTab(file("quadro.zut"), false);
        TesselTabWidget *main = m_window->mainTabWidget();
        const int index = int(paths(main).indexOf(file("quadro.zut")));
        QVERIFY(index >= 0);
        QVERIFY(!m_window->tabContextMenu()->canDetach(index));
        QMenu menu;
        m_window->tabContextMenu()->fill(&menu, main, index);
        auto *detach = menu.findChild<QAction *>(QStringLiteral("detachTabAct"));
        QVERIFY(detach);
        QVERIFY(!detach->isEnabled());
        QCOMPARE(detach->toolTip(), QStringLiteral("Este tipo de arquivo depende do espaço."));
        QVERIFY(TabContextMenu::isWorkspaceBoundFile(QStringLiteral("/x/Conexao.ZUC")));
        QVERIFY(!TabContextMenu::isWorkspaceBoundFile(QStringLiteral("/x/nota.md")));
    }

    void detachClosesThenAsks()
    {
        QSignalSpy spy(m_window.get(), &MainWindow::requestDetachTab);
        QMenu menu;
        m_window->tabContextMenu()->fill(&menu, m_window->mainTabWidget(), 0);
        menu.findChild<QAction *>(QStringLiteral("detachTabAct"))->trigger();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), file("a.txt"));
        QVERIFY(!paths(m_window->mainTabWidget()).contains(file("a.txt")));
    }

    void secondaryPaneHasOneClose()
    {
        TesselTabWidget *main = m_window->mainTabWidget();
        TesselTabWidget *second = m_window->paneManager()->moveTabToNewPane(main, main, 2);
        QVERIFY(second);
        m_window->paneManager()->moveTab(main, 0, second, -1);
        QCOMPARE(second->count(), 2);
        QMenu menu;
        m_window->tabContextMenu()->fill(&menu, second, 0);
        const QStringList list = texts(&menu);
        QCOMPARE(list.count(QStringLiteral("Fechar aba")), 1);
        QVERIFY(!list.contains(QStringLiteral("Fechar as outras")));
        QVERIFY(!list.contains(QStringLiteral("Abrir em nova janela")));
        QVERIFY(menu.findChild<QAction *>(QStringLiteral("moveTabNextPaneAct"))->isEnabled());

        // The close goes through the pane's own close request.
        QWidget *page = second->widget(0);
        action(&menu, QStringLiteral("Fechar aba"))->trigger();
        QVERIFY(second->indexOf(page) < 0);

        // The only tab of a secondary pane cannot move to a new pane; the reason shows.
        QMenu only;
        m_window->tabContextMenu()->fill(&only, second, 0);
        auto *right = only.findChild<QAction *>(QStringLiteral("moveTabRightAct"));
        QVERIFY(!right->isEnabled());
        QString why;
        QVERIFY(!m_window->paneManager()->canMoveTabToNewPane(second, 0, &why));
        QVERIFY(!why.isEmpty());
        QCOMPARE(right->toolTip(), why);
    }

    void actsOnTheClickedPageAfterAMove()
    {
        TesselTabWidget *main = m_window->mainTabWidget();
        QMenu menu;
        m_window->tabContextMenu()->fill(&menu, main, 1); // b.md
        main->tabBar()->moveTab(1, 3);
        QCOMPARE(paths(main).at(3), file("b.md"));
        action(&menu, QStringLiteral("Fechar aba"))->trigger();
        QCOMPARE(paths(main), QStringList({file("a.txt"), file("c.cpp"), file("d.txt")}));

        // A page that is gone makes the entries do nothing.
        QMenu stale;
        m_window->tabContextMenu()->fill(&stale, main, 0);
        m_window->closeTabAt(static_cast<QTabWidget *>(main), 0);
        action(&stale, QStringLiteral("Fechar as outras"))->trigger();
        action(&stale, QStringLiteral("Fixar aba"))->trigger();
        QCOMPARE(main->count(), 2);
    }

    void closeOthersStopsAtACancel()
    {
        TesselTabWidget *main = m_window->mainTabWidget();
        QWidget *kept = main->widget(1);
        // The prompt of c.cpp is cancelled: it and every tab before it stay open.
        m_window->askSaveChanges = [this](QWidget *page, const QString &) {
            return m_window->tabDocumentPath(page) == file("c.cpp") ? int(QMessageBox::Cancel)
                                                                    : int(QMessageBox::Discard);
        };
        QVERIFY(m_window->activatePage(main->widget(2)));
        CodeEditor *editor = m_window->currentCodeEditor();
        QVERIFY(editor);
        editor->setAllText(QStringLiteral("mudou\n"));
        QMenu menu;
        m_window->tabContextMenu()->fill(&menu, main, 1);
        action(&menu, QStringLiteral("Fechar as outras"))->trigger();
        QCOMPARE(main->indexOf(kept) >= 0, true);
        QVERIFY(!paths(main).contains(file("d.txt")));
        QVERIFY(paths(main).contains(file("a.txt")));
    }

    void colorsBelongToFiles()
    {
        TesselTabWidget *main = m_window->mainTabWidget();
        QMenu menu;
        m_window->tabContextMenu()->fill(&menu, main, 0);
        QMenu *colors = action(&menu, QStringLiteral("Cor da aba"))->menu();
        QVERIFY(colors);
        QCOMPARE(texts(colors),
                 QStringList({"Vermelho",
                              "Laranja",
                              "Amarelo",
                              "Verde",
                              "Azul",
                              "Roxo",
                              "Personalizar...",
                              "Limpar"}));
        action(colors, QStringLiteral("Verde"))->trigger();
        TesselTabBar *bar = TesselTabWidget::barOf(main);
        QCOMPARE(bar->tabColor(0), QColor(QStringLiteral("#81c784")));
        QCOMPARE(m_window->fileTreeController()->fileColor(file("a.txt")),
                 QColor(QStringLiteral("#81c784")));

        QMenu second;
        m_window->tabContextMenu()->fill(&second, main, 0);
        QMenu *again = action(&second, QStringLiteral("Cor da aba"))->menu();
        QVERIFY(action(again, QStringLiteral("Verde"))->isChecked());
        // A custom colour, then a cancelled one, then none.
        m_window->tabContextMenu()->askColor = [](const QColor &start) {
            return start == QColor(QStringLiteral("#81c784")) ? QColor(Qt::blue) : QColor();
        };
        action(again, QStringLiteral("Personalizar..."))->trigger();
        QCOMPARE(bar->tabColor(0), QColor(Qt::blue));
        action(again, QStringLiteral("Limpar"))->trigger();
        QVERIFY(!bar->tabColor(0).isValid());
        QVERIFY(!m_window->fileTreeController()->fileColor(file("a.txt")).isValid());
    }

    void tabListAndSiblingMenus()
    {
        TesselTabWidget *main = m_window->mainTabWidget();
        auto *button = m_window->findChild<QToolButton *>(QStringLiteral("tabListButton"));
        QVERIFY(button && button->menu());
        emit button->menu()->aboutToShow();
        QCOMPARE(button->menu()->actions().size(), 4);
        QAction *first = button->menu()->actions().at(0);
        m_window->closeTabAt(static_cast<QTabWidget *>(main), 0);
        main->setCurrentIndex(1);
        first->trigger(); // its tab is closed: nothing happens
        QCOMPARE(main->currentIndex(), 1);

        // The file segment of an editor tab's breadcrumb lists the folder's files.
        QVERIFY(m_window->activatePage(main->widget(2)));
        auto *tab = qobject_cast<EditorTab *>(main->currentWidget());
        QVERIFY(tab);
        QMenu siblings;
        emit tab->siblingMenuRequested(&siblings, file("d.txt"));
        QTRY_VERIFY(siblings.actions().size() == 5);
        siblings.actions().at(0)->trigger(); // a.txt opens again
        QTRY_VERIFY(paths(main).contains(file("a.txt")));

        m_window->closeAllTabs(true);
        QCOMPARE(main->count(), 0);
        emit button->menu()->aboutToShow();
        QCOMPARE(button->menu()->actions().size(), 1);
        QCOMPARE(button->menu()->actions().at(0)->text(), QStringLiteral("(nenhuma aba aberta)"));
        QVERIFY(!button->menu()->actions().at(0)->isEnabled());
    }

    void fileTreeHasItsMenu()
    {
        QTreeView *tree = m_window->fileTree();
        QVERIFY(tree);
        QTRY_VERIFY(tree->model()->rowCount(tree->rootIndex()) >= 4);
        QModelIndex index;
        for (int r = 0; r < tree->model()->rowCount(tree->rootIndex()); ++r) {
            const QModelIndex i = tree->model()->index(r, 0, tree->rootIndex());
            if (i.data().toString() == QLatin1String("d.txt"))
                index = i;
        }
        QVERIFY(index.isValid());
        auto *menuOwner = m_window->findChild<FileTreeMenu *>();
        QVERIFY(menuOwner);
        QMenu menu;
        menuOwner->fill(&menu, tree->visualRect(index).center());
        QVERIFY(action(&menu, QStringLiteral("Abrir")));
        QVERIFY(action(&menu, QStringLiteral("Copiar nome ou caminho")));
        QMenu *colors = action(&menu, QStringLiteral("Aplicar cor"))->menu();
        QVERIFY(colors);
        action(colors, QStringLiteral("Azul"))->trigger();
        // The file's tab takes the colour too.
        const int tab = int(paths(m_window->mainTabWidget()).indexOf(file("d.txt")));
        QCOMPARE(TesselTabWidget::barOf(m_window->mainTabWidget())->tabColor(tab),
                 QColor(QStringLiteral("#64b5f6")));

        QMenu empty;
        menuOwner->fill(&empty, QPoint(5, tree->viewport()->height() - 2));
        QVERIFY(!action(&empty, QStringLiteral("Abrir")));
        QVERIFY(action(&empty, QStringLiteral("Criar pasta")));
    }

    void paletteIsSeededAndNamed()
    {
        Store::instance().setStringList(QStringLiteral("tabPalette"), {});
        const QList<QColor> seeded = m_window->tabContextMenu()->palette();
        QCOMPARE(seeded.size(), 6);
        QCOMPARE(Store::instance().stringList(QStringLiteral("tabPalette")).first(),
                 QStringLiteral("#e57373"));
        Store::instance().setStringList(
            QStringLiteral("tabPalette"),
            {QStringLiteral("#E57373"), QStringLiteral("#123456"), QStringLiteral("nada")});
        const QList<QColor> custom = m_window->tabContextMenu()->palette();
        QCOMPARE(custom.size(), 3);
        QCOMPARE(TabContextMenu::colorName(custom.at(0)), QStringLiteral("Vermelho"));
        QCOMPARE(TabContextMenu::colorName(custom.at(1)), QStringLiteral("#123456"));
        QVERIFY(!custom.at(2).isValid());
        Store::instance().setStringList(QStringLiteral("tabPalette"), {});
    }
};

QTEST_MAIN(TestTabContextMenu)
#include "tst_tabcontextmenu.moc"
