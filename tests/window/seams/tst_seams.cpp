#include "app/config/appconfig.h"
#include "app/core/subsystemregistry.h"
#include "editors/markdown/notetab/markdownview.h"
#include "support/realwindowprofile.h"
#include "tasks/activityindicator.h"
#include "viewers/unsupportedfileview.h"
#include "window/mainwindow.h"
#include "window/menus/mainwindowmenus.h"
#include "window/seams/iseamhost.h"
#include "window/seams/sidebarpages.h"
#include "window/seams/statussegments.h"
#include "window/seams/viewentries.h"
#include "window/seams/windowcommands.h"
#include "window/tabs/tesseltabwidget.h"
#include "window/views/viewfactory.h"

#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolButton>
#include <QtTest>

// Each seam on the real window: what a subsystem registers shows up in every window built
// afterwards, and what nobody registered stays out of sight. The registrations live for the
// whole process, so the slots run in order: nothing registered first, the real subsystems last.
class TestSeams : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    int m_counter = 0;

    // What a registered callback saw; the registrations outlive the slot that made them.
    struct Seen
    {
        int calls = 0;
        QList<QWidget *> windows;
        QList<ISeamHost *> hosts;
    };

    QString makeWorkspace()
    {
        const QString root = m_tmp.filePath(QStringLiteral("ws%1").arg(++m_counter));
        QDir().mkpath(root);
        for (const char *name : {"/notas.md", "/special.md", "/a.seam", "/b.seamnull"})
            write(root + QLatin1String(name), "# x\n");
        write(root + QStringLiteral("/x.exe"), "MZ");
        return root;
    }
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // The menu entry with the text, in any menu of the window.
    static QAction *entry(MainWindow &w, const QString &text)
    {
        QList<QMenu *> pending = w.menus()->menus.topMenus;
        while (!pending.isEmpty()) {
            for (QAction *action : pending.takeFirst()->actions()) {
                if (action->menu())
                    pending << action->menu();
                else if (action->text() == text)
                    return action;
            }
        }
        return nullptr;
    }
    static QToolButton *sidebarTab(MainWindow &w, const QString &tip)
    {
        for (auto *tab : w.sidebar()->findChildren<QToolButton *>(QStringLiteral("sidebarTab"))) {
            if (tab->toolTip() == tip)
                return tab;
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(useTemporaryProfile(m_tmp));
        QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
    }

    void unregisteredCommandsStayHidden()
    {
        MainWindow w(makeWorkspace());
        for (WindowCommand command : {WindowCommand::ShowLocalHistory, WindowCommand::CompareFiles})
            QVERIFY(!w.hasCommand(command));
        QAction *history = entry(w, QStringLiteral("&Histórico local..."));
        QVERIFY(history && !history->isVisible());
        QVERIFY(!w.menus()->menus.compareFilesAction->isVisible());
        // The window's own operations are still there.
        QVERIFY(w.hasCommand(WindowCommand::OpenFile));
        w.runCommand(WindowCommand::ShowLocalHistory);
    }

    void registeredCommandIsOfferedAndRuns()
    {
        auto seen = std::make_shared<Seen>();
        windowcommands::add(WindowCommand::CompareFiles, [seen](QWidget *window, ISeamHost &host) {
            seen->windows << window;
            seen->hosts << &host;
        });
        MainWindow w(makeWorkspace());
        QVERIFY(w.hasCommand(WindowCommand::CompareFiles));
        QAction *compare = w.menus()->menus.compareFilesAction;
        QVERIFY(compare->isVisible());
        compare->trigger();
        QCOMPARE(seen->windows, QList<QWidget *>{&w});
        QCOMPARE(seen->hosts, QList<ISeamHost *>{&w});
        // Only the registered command joined the window.
        QVERIFY(!w.hasCommand(WindowCommand::OpenNoteGraph));
        QVERIFY(!w.menus()->menus.graphAction->isVisible());
    }

    void viewEntriesJoinTheFactory()
    {
        auto seen = std::make_shared<Seen>();
        auto label = [seen](const QString &path, QWidget *parent, ISeamHost &host) {
            seen->windows << parent;
            seen->hosts << &host;
            auto *view = new QLabel(QFileInfo(path).fileName(), parent);
            view->setObjectName(QStringLiteral("seamView"));
            return view;
        };
        viewentries::add({viewentries::priority::Fallback - 1,
                          [](const QString &path, qint64) { return path.endsWith(".seam"); },
                          label});
        // An entry placed before the note view takes a note from it.
        viewentries::add({viewentries::priority::Markdown - 1,
                          [](const QString &path, qint64) { return path.endsWith("/special.md"); },
                          label});
        viewentries::add({viewentries::priority::Fallback - 1,
                          [](const QString &path, qint64) { return path.endsWith(".seamnull"); },
                          [](const QString &, QWidget *, ISeamHost &) {
                              return nullptr;
                          }});

        const QString root = makeWorkspace();
        MainWindow w(root);
        const int own = 11;
        QCOMPARE(w.viewFactory()->entryCount(), own + 3);

        w.openInTab(root + QStringLiteral("/sub/../a.seam"), false);
        QCOMPARE(w.currentTabPage()->objectName(), QStringLiteral("seamView"));
        QCOMPARE(w.mainTabWidget()->tabText(w.mainTabWidget()->currentIndex()),
                 QStringLiteral("a.seam"));
        // The path reaches the entry cleaned.
        QCOMPARE(w.mainTabWidget()->tabPath(w.mainTabWidget()->currentIndex()),
                 root + QStringLiteral("/a.seam"));
        QCOMPARE(seen->windows, QList<QWidget *>{w.mainTabWidget()});
        QCOMPARE(seen->hosts, QList<ISeamHost *>{&w});

        w.openInTab(root + QStringLiteral("/special.md"), false);
        QCOMPARE(w.currentTabPage()->objectName(), QStringLiteral("seamView"));
        w.openInTab(root + QStringLiteral("/notas.md"), false);
        QVERIFY(qobject_cast<MarkdownView *>(w.currentTabPage()));

        const int tabs = w.mainTabWidget()->count();
        w.openInTab(root + QStringLiteral("/b.seamnull"), false);
        QCOMPARE(w.mainTabWidget()->count(), tabs);
        QVERIFY(w.statusBar()->currentMessage().startsWith(QStringLiteral("Falha ao abrir")));
    }

    void sidebarPagesFollowTheOwnPages()
    {
        auto seen = std::make_shared<Seen>();
        sidebarpages::Page page;
        page.id = QStringLiteral("seamPage");
        page.order = 5;
        page.context = "TestSeams";
        page.tip = "Página de teste";
        page.title = "TESTE";
        page.icon = QStringLiteral("star");
        page.feature = Feature::Canvas;
        page.create = [seen](QWidget *parent, ISeamHost &host) -> QWidget * {
            ++seen->calls;
            seen->hosts << &host;
            auto *panel = new QLabel(QStringLiteral("painel"), parent);
            panel->setObjectName(QStringLiteral("seamPanel"));
            return panel;
        };
        sidebarpages::add(page);

        MainWindow w(makeWorkspace());
        QCOMPARE(w.sidebarStack()->count(), MainWindow::kOwnSidebarPages + 1);
        QToolButton *tab = sidebarTab(w, QStringLiteral("Página de teste"));
        QVERIFY(tab);
        QCOMPARE(seen->calls, 0);
        tab->click();
        QCOMPARE(seen->calls, 1);
        QCOMPARE(seen->hosts, QList<ISeamHost *>{&w});
        QCOMPARE(w.sidebarStack()->currentWidget()->objectName(), QStringLiteral("seamPanel"));
        auto *header = w.findChild<QLabel *>(QStringLiteral("sidebarHeader"));
        QCOMPARE(header->text(), QStringLiteral("TESTE"));
        w.showExplorerPanel();
        QCOMPARE(header->text(), QStringLiteral("EXPLORADOR"));
        tab->click();
        QCOMPARE(seen->calls, 1);

        // The tab follows its feature group; the open page gives way to the explorer.
        AppConfig::instance().setFeatureEnabled(Feature::Canvas, false);
        QVERIFY(tab->isHidden());
        QCOMPARE(w.sidebarStack()->currentIndex(), 0);
        AppConfig::instance().setFeatureEnabled(Feature::Canvas, true);
        QVERIFY(!tab->isHidden());

        // The explorer window leaves out the pages not meant for it.
        MainWindow explorer(makeWorkspace(), MainWindow::Explorer);
        QVERIFY(sidebarTab(explorer, QStringLiteral("Página de teste"))->isHidden());
    }

    void statusSegmentsJoinTheIndicators()
    {
        auto seen = std::make_shared<Seen>();
        statussegments::add({QStringLiteral("seamSegment"),
                             50,
                             [seen](QWidget *window, ISeamHost &host) -> QWidget * {
                                 seen->hosts << &host;
                                 auto *segment = new QLabel(QStringLiteral("segmento"), window);
                                 segment->setObjectName(QStringLiteral("seamSegment"));
                                 return segment;
                             }});
        MainWindow w(makeWorkspace());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *segment = w.statusBar()->findChild<QLabel *>(QStringLiteral("seamSegment"));
        QVERIFY(segment);
        QCOMPARE(segment->parentWidget()->objectName(), QStringLiteral("statusAppIndicators"));
        QVERIFY(segment->isVisible());
        QCOMPARE(seen->hosts, QList<ISeamHost *>{&w});
    }

    // What the program's own subsystems put through the seams.
    void subsystemsPlugInThroughTheSeams()
    {
        subsystemregistry::registerAll();
        const QString root = makeWorkspace();
        MainWindow w(root);

        // The local history is a registered window command.
        QVERIFY(w.hasCommand(WindowCommand::ShowLocalHistory));
        QVERIFY(entry(w, QStringLiteral("&Histórico local..."))->isVisible());

        // The unsupported-file view is a registered view-factory entry.
        std::unique_ptr<QWidget> view(w.viewFactory()->create(root + QStringLiteral("/x.exe")));
        QVERIFY(qobject_cast<UnsupportedFileView *>(view.get()));

        // The activity bell is a registered status segment.
        const QList<ActivityIndicator *> bells = w.findChildren<ActivityIndicator *>();
        QCOMPARE(bells.size(), 1);
        QCOMPARE(bells.first()->parentWidget()->objectName(),
                 QStringLiteral("statusAppIndicators"));

        // The database connections are a registered sidebar page; without its panel the tab
        // stays hidden, whatever the feature group says, and the page cannot be opened.
        QToolButton *connections = sidebarTab(w, QStringLiteral("Conexões de banco de dados"));
        QVERIFY(connections);
        AppConfig::instance().setFeatureEnabled(Feature::Databases, true);
        QVERIFY(connections->isHidden());
        QVERIFY(!w.showSidebarPage(QStringLiteral("connections")));
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("sidebarHeader"))->text(),
                 QStringLiteral("EXPLORADOR"));
    }
};

QTEST_MAIN(TestSeams)
#include "tst_seams.moc"
