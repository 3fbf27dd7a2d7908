#include "app/core/subsystemregistry.h"
#include "editors/code/codeeditor.h"
#include "support/realwindowprofile.h"
#include "window/mainwindow.h"
#include "window/tabs/editortab.h"
#include "window/tabs/tesseltabwidget.h"
#include "window/views/viewopener.h"

#include <QMessageBox>
#include <QStatusBar>
#include <QtTest>

// Opening any file in the plain code editor, as the unsupported-file view's button asks.
class TestViewOpener : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;

    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(useTemporaryProfile(m_tmp));
        subsystemregistry::registerAll();
    }

    void opensOnceAndReusesTheTab()
    {
        const QString root = m_tmp.filePath(QStringLiteral("ws"));
        QDir().mkpath(root);
        const QString data = root + QStringLiteral("/dados.bin");
        write(data, "abc\ndef\n");
        const QString big = root + QStringLiteral("/grande.py");
        write(big, QByteArray(600000, 'x'));
        MainWindow w(root);
        w.askSaveChanges = [](QWidget *, const QString &) {
            return int(QMessageBox::Discard);
        };
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        TesselTabWidget *pane = w.mainTabWidget();
        const int before = pane->count();

        w.openAsText(data);
        QCOMPARE(pane->count(), before + 1);
        auto *editor = qobject_cast<CodeEditor *>(EditorTab::codeEditorOf(pane->currentWidget()));
        QVERIFY(editor);
        QCOMPARE(editor->allText(), QStringLiteral("abc\ndef\n"));
        QCOMPARE(pane->tabPath(pane->currentIndex()), data);

        w.openAsText(big);
        QCOMPARE(pane->count(), before + 2);
        auto *large = qobject_cast<CodeEditor *>(EditorTab::codeEditorOf(pane->currentWidget()));
        QVERIFY(large);
        // Above the colouring limit the file opens as plain text.
        QCOMPARE(large->languageName(), QStringLiteral("Texto"));

        w.openAsText(data);
        QCOMPARE(pane->count(), before + 2);
        QCOMPARE(EditorTab::codeEditorOf(pane->currentWidget()), editor);

        const QString missing = root + QStringLiteral("/nada.txt");
        w.openAsText(missing);
        QCOMPARE(pane->count(), before + 2);
        // The failure says why the file could not be opened.
        QVERIFY(w.statusBar()->currentMessage().startsWith(QStringLiteral("Falha ao abrir")));
        QVERIFY(w.statusBar()->currentMessage().contains(QStringLiteral("não existe")));
        QCOMPARE(ViewOpener::of(&w), ViewOpener::of(&w));
    }
};

QTEST_MAIN(TestViewOpener)
#include "tst_viewopener.moc"
