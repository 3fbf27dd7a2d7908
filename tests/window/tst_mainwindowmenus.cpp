#include "editors/code/iedittarget.h"
#include "window/iwindowcommands.h"
#include "window/mainwindowmenus.h"

#include <QAction>
#include <QLabel>
#include <QShortcut>
#include <QTabWidget>
#include <QtTest>

namespace {

class Target : public IEditTarget
{
public:
    QStringList calls;
    void undo() override { calls << "undo"; }
    void redo() override { calls << "redo"; }
    void cut() override { calls << "cut"; }
    void copy() override { calls << "copy"; }
    void paste() override { calls << "paste"; }
};

class Commands : public IWindowCommands
{
public:
    QList<QTabWidget *> panes;
    QList<QWidget *> saved;
    QStringList messages;
    IEditTarget *target = nullptr;
    QString root;
    int zen = 0;

    bool autosaveTab(QWidget *page, bool force) override
    {
        if (force)
            saved << page;
        return false;
    }
    QList<QTabWidget *> allTabWidgets() override { return panes; }
    IEditTarget *currentEditTarget() override { return target; }
    QString workspaceConfigRoot() const override { return root; }
    void toggleZenMode() override { ++zen; }
    void showStatusMessage(const QString &text, int) override { messages << text; }
};

} // namespace

class TestMainWindowMenus : public QObject
{
    Q_OBJECT

private slots:
    void shortcutsAreNotShared();
    void saveAllVisitsEveryPane();
    void editActionsFollowTarget();
    void groupsAndWorkspaceActions();
};

void TestMainWindowMenus::shortcutsAreNotShared()
{
    QWidget window;
    Commands commands;
    MainWindowMenus menus(&window, &commands);
    menus.setupActions();
    const WindowActions &a = menus.actions;
    QCOMPARE(a.findNextAction->shortcuts(), QList<QKeySequence>({QKeySequence(Qt::Key_F3)}));
    QCOMPARE(a.findPrevAction->shortcuts(),
             QList<QKeySequence>({QKeySequence(Qt::SHIFT | Qt::Key_F3)}));
    QCOMPARE(a.zoomInAction->shortcuts().size(), 2);
    QCOMPARE(a.zoomInAction->shortcuts().at(0), QKeySequence(QKeySequence::ZoomIn));
    QCOMPARE(a.zoomInAction->shortcuts().at(1), QKeySequence("Ctrl+="));

    // No key is held by two of these actions.
    QHash<QKeySequence, QString> owners;
    for (QAction *action : window.findChildren<QAction *>()) {
        for (const QKeySequence &key : action->shortcuts()) {
            QVERIFY2(
                !owners.contains(key),
                qPrintable(key.toString() + " in " + owners.value(key) + " and " + action->text()));
            owners.insert(key, action->text());
        }
    }
    QVERIFY(!owners.contains(QKeySequence("Ctrl+G")));
    QVERIFY(!owners.contains(QKeySequence("Ctrl+Shift+G")));

    QVERIFY(window.actions().contains(a.printAction));
    QVERIFY(window.actions().contains(a.zenModeAction));
    QVERIFY(window.actions().contains(a.reopenTabAction));
    QVERIFY(!a.zenExitShortcut->isEnabled());
    QCOMPARE(a.zenExitShortcut->key(), QKeySequence(Qt::Key_Escape));
    a.zenModeAction->trigger();
    QCOMPARE(commands.zen, 1);
}

void TestMainWindowMenus::saveAllVisitsEveryPane()
{
    QWidget window;
    Commands commands;
    QTabWidget first;
    QTabWidget second;
    auto *a = new QLabel;
    auto *b = new QLabel;
    first.addTab(a, "a");
    second.addTab(b, "b");
    commands.panes = {&first, &second};
    MainWindowMenus menus(&window, &commands);
    menus.setupActions();
    menus.actions.saveAllAction->trigger();
    QCOMPARE(commands.saved, QList<QWidget *>({a, b}));
    QCOMPARE(commands.messages, QStringList({"Tudo salvo"}));
}

void TestMainWindowMenus::editActionsFollowTarget()
{
    QWidget window;
    Commands commands;
    MainWindowMenus menus(&window, &commands);
    menus.setupActions();
    menus.actions.undoAction->trigger();
    Target target;
    commands.target = &target;
    menus.actions.undoAction->trigger();
    menus.actions.pasteAction->trigger();
    QCOMPARE(target.calls, QStringList({"undo", "paste"}));
    QVERIFY(menus.actions.undoAction->shortcuts().isEmpty());
    QCOMPARE(menus.actions.copyAction->toolTip(), QString("Copiar (Ctrl+C)"));
}

void TestMainWindowMenus::groupsAndWorkspaceActions()
{
    QWidget window;
    Commands commands;
    MainWindowMenus menus(&window, &commands);
    menus.setupActions();
    QCOMPARE(menus.actions.textTargetActions.size(), 10);
    QCOMPARE(menus.actions.textTargetActions.last(), menus.actions.findDialogAction);
    QCOMPARE(menus.actions.codeEditorActions.size(), 5);
    QList<QAction *> group = menus.actions.codeEditorActions;
    group << nullptr;
    MainWindowMenus::setGroupEnabled(group, false);
    QVERIFY(!menus.actions.wrapAction->isEnabled());

    QAction settings;
    QAction exportCopy;
    menus.actions.exportCopyAction = &exportCopy;
    menus.updateWorkspaceActions(&settings);
    QVERIFY(!settings.isEnabled());
    QVERIFY(!exportCopy.isEnabled());
    commands.root = "/w/proj";
    menus.updateWorkspaceActions(&settings);
    QVERIFY(settings.isEnabled());
    QVERIFY(exportCopy.isEnabled());
}

QTEST_MAIN(TestMainWindowMenus)
#include "tst_mainwindowmenus.moc"
