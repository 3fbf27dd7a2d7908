#include "app/core/subsystemregistry.h"
#include "support/mainwindows.h"
#include "support/realwindowprofile.h"
#include "window/mainwindow.h"
#include "window/menus/mainwindowmenus.h"
#include "window/tabs/editortab.h"
#include "window/tabs/tesseltabwidget.h"
#include "window/toolbar/editortoolbar.h"

#include <QFile>
#include <QMessageBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

// The toolbar that the real window gives its code editor tabs.
class TestEditorToolbar : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;
    QString m_root;

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_root + QLatin1Char('/') + name;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write(bytes);
        return path;
    }

    static QToolBar *toolbarOf(MainWindow &w)
    {
        auto *tab = qobject_cast<EditorTab *>(w.mainTabWidget()->currentWidget());
        return tab ? tab->toolbar() : nullptr;
    }

    static QAction *named(QToolBar *bar, const char *name)
    {
        return bar->findChild<QAction *>(QLatin1String(name));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(useTemporaryProfile(m_tmp));
        subsystemregistry::registerAll();
        m_root = m_tmp.filePath(QStringLiteral("ws"));
        QVERIFY(QDir().mkpath(m_root));
    }

    void cleanup() { deleteMainWindows(); }

    void toolState_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("known language") << "py" << true << "py" << true;
        QTest::newRow("plain text without a type") << "" << false << "" << true;
        QTest::newRow("unknown suffix") << "xyz" << false << "xyz" << false;
        // The structured-text formatter's own kinds need no catalogue entry nor tool.
        QTest::newRow("JSON Lines") << "ndjson" << false << "ndjson" << true;
        QTest::newRow("XML project") << "csproj" << false << "csproj" << true;
    }

    void toolState()
    {
        QFETCH(QString, language);
        QFETCH(bool, known);
        QFETCH(QString, suffix);
        QFETCH(bool, enabled);
        const editortoolbar::ToolState s = editortoolbar::toolState(language, known, suffix);
        QCOMPARE(s.format, enabled);
        QCOMPARE(s.lint, enabled);
        QCOMPARE(s.formatTip,
                 enabled ? QStringLiteral("Formatar o código (beautify) — Shift+Alt+F")
                         : QStringLiteral("Texto puro não tem formatador — escolha o tipo do "
                                          "arquivo na barra de status (ex.: JSON)"));
        QCOMPARE(s.lintTip,
                 enabled ? QStringLiteral("Verificar com o linter da linguagem (F7)")
                         : QStringLiteral("Texto puro não tem verificador — escolha o tipo do "
                                          "arquivo na barra de status (ex.: JSON)"));
    }

    void codeTabsCarryTheWindowsActions()
    {
        const QString script = write(QStringLiteral("a.py"), "print(1)\n");
        const QString odd = write(QStringLiteral("b.xyz"), "texto\n");
        MainWindow w(m_root);
        w.askSaveChanges = [](QWidget *, const QString &) {
            return int(QMessageBox::Discard);
        };
        w.resize(1100, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        w.openInTab(script, false);
        QToolBar *bar = toolbarOf(w);
        QVERIFY(bar);
        QVERIFY(bar->isVisibleTo(&w));
        // The same action objects as the menus, so states and keys are shared.
        const WindowActions &actions = w.menus()->actions;
        QVERIFY(bar->actions().contains(actions.undoAction));
        QVERIFY(bar->actions().contains(actions.findAction));
        QVERIFY(bar->actions().contains(actions.wrapAction));
        // The window's entries come first, the tab's own (the symbol list) after them.
        QCOMPARE(bar->actions().first(), actions.undoAction);
        const int symbols
            = int(bar->actions().indexOf(w.mainTabWidget()->currentWidget()->findChild<QAction *>(
                QStringLiteral("symbolsToggle"))));
        QVERIFY(symbols > bar->actions().indexOf(named(bar, "editorLintAct")));
        QVERIFY(bar->findChild<QToolButton *>(QStringLiteral("editorCaseButton")));
        QAction *format = named(bar, "editorFormatAct");
        QAction *lint = named(bar, "editorLintAct");
        QVERIFY(format);
        QVERIFY(lint);
        QVERIFY(format->isVisible());
        QVERIFY(format->isEnabled());
        QVERIFY(lint->isEnabled());

        w.openInTab(odd, false);
        QToolBar *second = toolbarOf(w);
        QVERIFY(second && second != bar);
        QVERIFY(!named(second, "editorFormatAct")->isEnabled());
        QCOMPARE(named(second, "editorLintAct")->toolTip(),
                 QStringLiteral("Texto puro não tem verificador — escolha o tipo do arquivo na "
                                "barra de status (ex.: JSON)"));
    }

    void executablesSayWhyTheyDoNotRun()
    {
        const QString plain = write(QStringLiteral("sem-permissao.sh"), "#!/bin/sh\nexit 0\n");
        const QString runnable = write(QStringLiteral("roda.sh"), "#!/bin/sh\nexit 0\n");
        QVERIFY(
            QFile::setPermissions(runnable, QFile::permissions(runnable) | QFileDevice::ExeOwner));
        MainWindow w(m_root);
        w.runExecutable(plain, false);
        QCOMPARE(w.statusBar()->currentMessage(),
                 QStringLiteral("\"sem-permissao.sh\" não tem permissão de execução (chmod +x)."));
        w.statusBar()->clearMessage();
        w.runExecutable(m_root + QStringLiteral("/nada.sh"), false);
        QCOMPARE(w.statusBar()->currentMessage(),
                 QStringLiteral("Não foi possível executar \"nada.sh\"."));
        w.statusBar()->clearMessage();
        w.runExecutable(runnable, false);
        QVERIFY(w.statusBar()->currentMessage().isEmpty());
    }
};

QTEST_MAIN(TestEditorToolbar)
#include "tst_editortoolbar.moc"
