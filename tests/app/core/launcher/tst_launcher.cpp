#include "app/core/launcher/launcher.h"
#include "app/runtime/askaction.h"
#include "app/store/store.h"
#include "support/realwindowprofile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Answers the next confirmation box with the button of the given object name.
void answerNextBox(const char *buttonName)
{
    QTimer::singleShot(0, qApp, [buttonName] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (auto *button = box->findChild<QAbstractButton *>(QLatin1String(buttonName)))
            button->click();
    });
}

QAction *actionNamed(QMenu &menu, const QString &text)
{
    for (QAction *a : menu.actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

} // namespace

class TestLauncher : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QStringList m_folders;

    QListWidget *list(Launcher &l)
    {
        return l.findChild<QListWidget *>(QStringLiteral("launcherList"));
    }
    QLineEdit *search(Launcher &l)
    {
        return l.findChild<QLineEdit *>(QStringLiteral("launcherSearch"));
    }

    QStringList visibleNames(Launcher &l)
    {
        QStringList out;
        for (int i = 0; i < list(l)->count(); ++i) {
            if (!list(l)->item(i)->isHidden())
                out << list(l)->item(i)->data(Launcher::NameRole).toString();
        }
        return out;
    }

    void key(Launcher &l, Qt::Key k) { QTest::keyClick(search(l), k); }

private slots:
    void initTestCase() { QVERIFY(useTemporaryProfile(m_dir)); }

    // Without workspaces the list holds only the hint, which filtering hides and Enter skips.
    void emptyStoreShowsTheHint()
    {
        Launcher l;
        QSignalSpy opened(&l, &Launcher::openRequested);
        QSignalSpy loose(&l, &Launcher::standaloneRequested);
        l.setEntries({}, false);
        QCOMPARE(list(l)->count(), 1);
        QListWidgetItem *hint = list(l)->item(0);
        QVERIFY(Launcher::isHintRow(hint));
        QCOMPARE(hint->text(),
                 QStringLiteral("Nenhum espaço recente.\nUse \"Abrir pasta...\" para começar."));
        QCOMPARE(hint->flags(), Qt::NoItemFlags);
        search(l)->setText(QStringLiteral("x"));
        QVERIFY(hint->isHidden());
        key(l, Qt::Key_Return);
        QCOMPARE(opened.count() + loose.count(), 0);
    }

    // Rows of the stored workspaces, pinned first; open ones are marked and the first
    // workspace row is current.
    void rowsFromTheStore()
    {
        Store &store = Store::instance();
        for (const char *name : {"alfa", "beta", "gama"}) {
            const QString folder = m_dir.filePath(QString::fromLatin1(name));
            QDir().mkpath(folder);
            store.touchWorkspace(folder);
            m_folders << Store::workspaceKey(folder);
            QTest::qWait(1100); // distinct opening times
        }
        store.setGitEnabled(m_folders.at(0), true);
        store.setMcpEnabled(m_folders.at(0), true);
        Launcher l;
        l.setEntries({m_folders.at(1)}, false);
        QCOMPARE(visibleNames(l), QStringList({"gama", "beta", "alfa"}));
        QListWidgetItem *beta = list(l)->item(1);
        QVERIFY(beta->data(Launcher::OpenRole).toBool());
        QVERIFY(beta->toolTip().endsWith(QLatin1String("Janela aberta.")));
        QListWidgetItem *alfa = list(l)->item(2);
        QCOMPARE(alfa->data(Launcher::MarkersRole).toString(), QStringLiteral("Git · MCP"));
        QVERIFY(
            alfa->toolTip().contains(QStringLiteral("Git: versionamento ligado neste espaço.")));
        QCOMPARE(list(l)->currentRow(), 0);
        QCOMPARE(Launcher::markerText(false, true), QStringLiteral("MCP"));
        QVERIFY(Launcher::markerText(false, false).isEmpty());
    }

    // Typing filters by name or path and moves the current row to the first match; Up and
    // Down skip hidden rows; Enter opens the current one; Escape clears, then hides.
    void keysAndFilter()
    {
        Launcher l;
        l.show();
        l.setEntries({}, false);
        QSignalSpy opened(&l, &Launcher::openRequested);
        search(l)->setText(QStringLiteral("A"));
        QCOMPARE(visibleNames(l), QStringList({"gama", "beta", "alfa"}));
        search(l)->setText(QStringLiteral("bEt"));
        QCOMPARE(visibleNames(l), QStringList{QStringLiteral("beta")});
        QCOMPARE(list(l)->currentItem()->data(Launcher::NameRole).toString(),
                 QStringLiteral("beta"));
        search(l)->clear();
        list(l)->setCurrentRow(0);
        key(l, Qt::Key_Down);
        key(l, Qt::Key_Down);
        key(l, Qt::Key_Down);
        QCOMPARE(list(l)->currentRow(), 2);
        key(l, Qt::Key_Return);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.first().first().toString(), m_folders.at(0));
        search(l)->setText(QStringLiteral("zzzq9"));
        QTest::keyClick(&l, Qt::Key_Escape);
        QVERIFY(search(l)->text().isEmpty());
        QVERIFY(l.isVisible());
        QTest::keyClick(&l, Qt::Key_Escape);
        QVERIFY(!l.isVisible());
    }

    // The loose-files row comes first while its window is open; Up and Down never stop on it.
    void looseFilesRow()
    {
        Launcher l;
        QSignalSpy loose(&l, &Launcher::standaloneRequested);
        l.setEntries({}, true);
        QListWidgetItem *first = list(l)->item(0);
        QCOMPARE(first->data(Launcher::NameRole).toString(), QStringLiteral("Arquivos avulsos"));
        QCOMPARE(first->data(Launcher::SubtitleRole).toString(), QStringLiteral("Janela aberta"));
        QCOMPARE(list(l)->currentRow(), 1);
        key(l, Qt::Key_Up);
        QCOMPARE(list(l)->currentRow(), 1);
        l.activateItem(first);
        QCOMPARE(loose.count(), 1);
    }

    // Pinning moves a row to the pinned block and keeps it marked open; removing forgets it
    // after the confirmation, and a cancelled removal changes nothing.
    void rowMenu()
    {
        Launcher l;
        l.setEntries({m_folders.at(0)}, false);
        QListWidgetItem *alfa = list(l)->item(2);
        QMenu menu;
        l.fillRowMenu(&menu, alfa);
        QVERIFY(actionNamed(menu, QStringLiteral("Copiar caminho")));
        actionNamed(menu, QStringLiteral("Fixar no topo"))->trigger();
        QCOMPARE(visibleNames(l), QStringList({"alfa", "gama", "beta"}));
        QVERIFY(list(l)->item(0)->data(Launcher::PinnedRole).toBool());
        QVERIFY(list(l)->item(0)->data(Launcher::OpenRole).toBool());

        QMenu second;
        l.fillRowMenu(&second, list(l)->item(1));
        answerNextBox(askaction::cancelButtonName);
        actionNamed(second, QStringLiteral("Remover da lista..."))->trigger();
        QCOMPARE(visibleNames(l).size(), 3);
        answerNextBox(askaction::verbButtonName);
        actionNamed(second, QStringLiteral("Remover da lista..."))->trigger();
        QCOMPARE(visibleNames(l), QStringList({"alfa", "beta"}));
        QVERIFY(QDir(m_dir.filePath(QStringLiteral("gama"))).exists());

        QMenu none;
        l.setEntries({}, true);
        l.fillRowMenu(&none, list(l)->item(0));
        QVERIFY(none.isEmpty());
    }

    // The badge shows what is due, red with overdue tasks and amber without, hidden with none.
    void dueBadge()
    {
        Launcher l;
        l.show();
        auto *badge = l.findChild<QLabel *>(QStringLiteral("launcherDueBadge"));
        l.setDueCounts(0, 0);
        QVERIFY(!badge->isVisible());
        l.setDueCounts(2, 1);
        QVERIFY(badge->isVisible());
        QCOMPARE(badge->text(), QStringLiteral("2 tarefa(s) vencem hoje · 1 atrasada(s)"));
        const bool light = l.palette().color(QPalette::Window).lightness() > 127;
        QVERIFY(badge->styleSheet().contains(light ? QLatin1String("#c62828")
                                                   : QLatin1String("#e57373")));
        l.setDueCounts(3, 0);
        QCOMPARE(badge->text(), QStringLiteral("3 tarefa(s) vencem hoje"));
        QVERIFY(badge->styleSheet().contains(light ? QLatin1String("#a06000")
                                                   : QLatin1String("#ffd54f")));
    }
};

QTEST_MAIN(TestLauncher)
#include "tst_launcher.moc"
