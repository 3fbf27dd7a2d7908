#include "app/core/subsystemregistry.h"
#include "support/realwindowprofile.h"
#include "window/mainwindow.h"

#include <QMenuBar>
#include <QToolButton>
#include <QtTest>

// What the real window shows must work: entries whose operation does not exist yet stay
// hidden, in the menus, the sidebar and the gear menu.
class TestRealWindowEntries : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;

    static QList<QAction *> allActions(QWidget *w)
    {
        QList<QAction *> out;
        for (QMenu *menu : w->findChildren<QMenu *>())
            out += menu->actions();
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(useTemporaryProfile(m_tmp));
        subsystemregistry::registerAll();
    }

    void unbuiltEntriesAreHidden()
    {
        const QString root = m_tmp.filePath("ws");
        QDir().mkpath(root);
        MainWindow w(root);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (QAction *a : allActions(&w)) {
            const QString text = a->text();
            if (text == "Geral · todas as janelas")
                QVERIFY2(!a->isVisible(), qPrintable(text));
        }
        // The light editor exists: its entry shows.
        bool lightEntry = false;
        for (QAction *a : allActions(&w)) {
            if (a->text().remove('&').startsWith("Abrir no editor leve")) {
                QVERIFY(a->isVisible());
                lightEntry = true;
            }
        }
        QVERIFY(lightEntry);
        // Only the explorer, the tags page and the pages that subsystems registered show in
        // the sidebar.
        for (QToolButton *tab : w.findChildren<QToolButton *>("sidebarTab")) {
            if (!tab->isVisibleTo(&w))
                continue;
            const QString tip = tab->toolTip();
            QVERIFY2(!tip.startsWith("Buscar") && !tip.startsWith("Versionamento")
                         && !tip.startsWith("Histórico") && !tip.startsWith("Pendências")
                         && !tip.startsWith("Favoritos"),
                     qPrintable(tip));
        }
        // Printing is offered; its entry shows, off while no tab can print.
        QVERIFY(w.hasCommand(WindowCommand::PrintCurrent));
        for (QAction *a : allActions(&w)) {
            if (a->text().startsWith("&Imprimir")) {
                QVERIFY(a->isVisible());
                QVERIFY(!a->isEnabled());
            }
        }
    }
};

QTEST_MAIN(TestRealWindowEntries)
#include "tst_realwindowentries.moc"
