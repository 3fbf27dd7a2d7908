#include "app/core/subsystemregistry.h"
#include "editors/code/codeeditor.h"
#include "editors/code/largefile/largefileeditor.h"
#include "support/realwindowprofile.h"
#include "window/find/findbar.h"
#include "window/mainwindow.h"
#include "window/menus/mainwindowmenus.h"
#include "window/tabs/editortab.h"
#include "window/tabs/tesseltabwidget.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolButton>
#include <QtTest>

namespace {

// Memory not backed by a file: a copy of the content would show here, the mapping would not.
qint64 anonymousKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

QToolButton *toggleOf(FindBar *bar, const QString &text)
{
    for (QToolButton *button : bar->findChildren<QToolButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

} // namespace

// Files over 1 MiB open in the light editor on the real window, and the "Abrir no editor
// leve" road opens any file there.
class TestLargeFileView : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_root;

    QString write(const QString &name, qint64 size, char fill = 'a')
    {
        const QString path = m_root + QLatin1Char('/') + name;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        QByteArray line(63, fill);
        line += '\n';
        QByteArray bytes;
        while (bytes.size() + line.size() <= size)
            bytes += line;
        bytes += QByteArray(int(size - bytes.size()), fill);
        f.write(bytes);
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(useTemporaryProfile(m_tmp));
        subsystemregistry::registerAll();
        m_root = m_tmp.filePath(QStringLiteral("ws"));
        QDir().mkpath(m_root);
    }

    void sizeChoosesTheEditor_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("light");
        QTest::newRow("1 MiB + 1 log") << "a.log" << qint64(1048577) << true;
        QTest::newRow("1 MiB + 1 note") << "b.md" << qint64(1048577) << true;
        QTest::newRow("exactly 1 MiB") << "c.txt" << qint64(1048576) << false;
    }

    void sizeChoosesTheEditor()
    {
        QFETCH(QString, name);
        QFETCH(qint64, size);
        QFETCH(bool, light);
        const QString path = write(name, size);
        MainWindow w(m_root);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(path, false);
        QWidget *page = w.currentTabPage();
        auto *editor = qobject_cast<LargeFileEditor *>(page);
        QCOMPARE(editor != nullptr, light);
        if (!light)
            return;
        QVERIFY(editor->bannerText().startsWith(
            QStringLiteral("Arquivo grande — aberto no editor leve para poupar memória.")));
        QCOMPARE(w.mainTabWidget()->tabText(w.mainTabWidget()->currentIndex()), name);
        QTRY_VERIFY(!editor->isIndexing());
        QCOMPARE(editor->lineCount(), size / 64 + 1);
        auto *kind = w.findChild<QToolButton *>(QStringLiteral("viewTypeButton"));
        QVERIFY(kind);
        QTRY_COMPARE(kind->text(), QStringLiteral("Texto (leve)"));

        // An edit marks the tab; saving writes the file and clears the mark.
        editor->setFocus();
        QTest::keyClicks(editor, QStringLiteral("ok"));
        QCOMPARE(w.mainTabWidget()->tabText(w.mainTabWidget()->currentIndex()),
                 name + QStringLiteral(" \u2022"));
        QVERIFY(w.saveCurrent());
        QCOMPARE(w.mainTabWidget()->tabText(w.mainTabWidget()->currentIndex()), name);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.read(4), QByteArray("okaa"));
        QCOMPARE(f.size(), size + 2);

        // Opening the path again shows the same tab.
        const int tabs = w.mainTabWidget()->count();
        w.openInTab(path, false);
        QCOMPARE(w.mainTabWidget()->count(), tabs);
        QCOMPARE(w.currentTabPage(), page);
    }

    // Ctrl+F, Enter, F3 and Shift+F3 of the window search the light editor through the mapping;
    // the controls it cannot serve are hidden, and come back on a code tab.
    void findBarSearchesTheLightEditor()
    {
        const QString path = m_root + QStringLiteral("/busca.log");
        constexpr qint64 kLines = 600000; // about 40 MiB
        qint64 early = -1;
        qint64 late = -1;
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QByteArray bytes;
            bytes.reserve(kLines * 70);
            for (qint64 i = 0; i < kLines; ++i) {
                if (i == 10) {
                    early = bytes.size() + 4;
                    bytes += "uma agulha no comeco\n";
                }
                if (i == kLines - 3) {
                    late = bytes.size() + 4;
                    bytes += "fim AGULHA perto do fim\n";
                }
                bytes += "linha " + QByteArray::number(i) + " de registro sem nada\n";
            }
            QCOMPARE(f.write(bytes), bytes.size());
        }
        const QString small = write(QStringLiteral("pequeno-busca.txt"), 300);

        MainWindow w(m_root);
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(small, false);
        w.showReplaceBar();
        FindBar *bar = w.findBar();
        QVERIFY(bar->isReplaceRowVisible());
        bar->hide();

        w.openInTab(path, false);
        auto *editor = qobject_cast<LargeFileEditor *>(w.currentTabPage());
        QVERIFY(editor);
        QTRY_VERIFY_WITH_TIMEOUT(!editor->isIndexing(), 30000);
        editor->setFocus();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));

        const WindowActions &a = w.menus()->actions;
        QVERIFY(a.findAction->isEnabled());
        QVERIFY(a.findNextAction->isEnabled());
        QVERIFY(a.findPrevAction->isEnabled());
        QVERIFY(!a.replaceAction->isEnabled());
        QVERIFY(!a.findDialogAction->isEnabled());

        const qint64 memoryBefore = anonymousKb();
        QTest::keyClick(editor, Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(bar->isVisible());
        QCOMPARE(bar->plainTarget(), static_cast<IPlainFindTarget *>(editor));
        QVERIFY(!bar->isReplaceRowVisible());
        QVERIFY(toggleOf(bar, QStringLiteral("W"))->isHidden());
        QVERIFY(toggleOf(bar, QStringLiteral(".*"))->isHidden());
        QVERIFY(bar->findChild<QToolButton *>(QStringLiteral("moreBtn"))->isHidden());
        QVERIFY(!toggleOf(bar, QStringLiteral("Aa"))->isHidden());
        QVERIFY(bar->findCombo()->lineEdit()->hasFocus());

        // Match case: the lower-case word near the top is passed over.
        toggleOf(bar, QStringLiteral("Aa"))->setChecked(true);
        QTest::keyClicks(bar->findCombo()->lineEdit(), QStringLiteral("AGULHA"));
        QCOMPARE(editor->caretOffset(), qint64(0)); // no search on every keystroke
        QTest::keyClick(bar->findCombo()->lineEdit(), Qt::Key_Return);
        QCOMPARE(editor->anchorOffset(), late);
        QCOMPARE(editor->caretOffset(), late + 6);
        QVERIFY(editor->firstVisibleLine() <= editor->lineOf(late));
        QVERIFY(editor->firstVisibleLine() + editor->visibleLines() > editor->lineOf(late));
        QVERIFY(bar->countLabel()->text().isEmpty());
        const qint64 memoryAfter = anonymousKb();
        QVERIFY2(
            memoryAfter - memoryBefore < 16 * 1024,
            qPrintable(
                QStringLiteral("anonymous memory grew by %1 KiB").arg(memoryAfter - memoryBefore)));

        // F3 wraps around to the only match; without match case it reaches the top one.
        QTest::keyClick(&w, Qt::Key_F3);
        QCOMPARE(editor->anchorOffset(), late);
        toggleOf(bar, QStringLiteral("Aa"))->setChecked(false);
        QTest::keyClick(&w, Qt::Key_F3);
        QCOMPARE(editor->anchorOffset(), early);
        QCOMPARE(editor->contentBytes(early, 6), QByteArray("agulha"));
        QCOMPARE(editor->firstVisibleLine(), editor->lineOf(early));
        QTest::keyClick(&w, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(editor->anchorOffset(), late);

        // A word that is nowhere leaves the selection and says so.
        bar->findCombo()->setCurrentText(QStringLiteral("inexistente"));
        QTest::keyClick(bar->findCombo()->lineEdit(), Qt::Key_Return);
        QCOMPARE(editor->anchorOffset(), late);
        QCOMPARE(bar->countLabel()->text(), QStringLiteral("0 de 0"));

        // Escape gives the keys back to the editor.
        QTest::keyClick(bar->findCombo()->lineEdit(), Qt::Key_Escape);
        QVERIFY(!bar->isVisible());
        QVERIFY(editor->hasFocus());

        // Back on the code tab the bar offers everything again.
        w.openInTab(small, false);
        QVERIFY(bar->target());
        QVERIFY(!bar->plainTarget());
        QVERIFY(!toggleOf(bar, QStringLiteral("W"))->isHidden());
        QVERIFY(!bar->findChild<QToolButton *>(QStringLiteral("moreBtn"))->isHidden());
        QVERIFY(a.replaceAction->isEnabled());

        // Closing the light tab leaves the bar pointing at no page of it.
        w.openInTab(path, false);
        QCOMPARE(bar->plainTarget(), static_cast<IPlainFindTarget *>(editor));
        w.closeCurrentTab();
        QVERIFY(bar->plainTarget() != static_cast<IPlainFindTarget *>(editor));
        w.findNextInFile();
    }

    void openInLightEditorTakesAnyFile()
    {
        const QString path = write(QStringLiteral("pequeno.txt"), 200);
        MainWindow w(m_root);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.hasCommand(WindowCommand::OpenLargeFile));
        w.openInLargeEditor(path);
        auto *editor = qobject_cast<LargeFileEditor *>(w.currentTabPage());
        QVERIFY(editor);
        QCOMPARE(editor->filePath(), path);
        QVERIFY(w.statusBar()->currentMessage().endsWith(QStringLiteral("(editor leve)")));
        const int tabs = w.mainTabWidget()->count();
        w.openInLargeEditor(path);
        QCOMPARE(w.mainTabWidget()->count(), tabs);

        w.openInLargeEditor(m_root + QStringLiteral("/nao-existe.txt"));
        QCOMPARE(w.mainTabWidget()->count(), tabs);
        QVERIFY(w.statusBar()->currentMessage().startsWith(QStringLiteral("Falha ao abrir")));
    }

    void openAsTextSendsLargeFilesToTheLightEditor()
    {
        const QString big = write(QStringLiteral("grande.bin.txt"), 2 * 1048576);
        const QString small = write(QStringLiteral("menor.txt"), 1000);
        MainWindow w(m_root);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openAsText(big);
        QVERIFY(qobject_cast<LargeFileEditor *>(w.currentTabPage()));
        w.openAsText(small);
        QVERIFY(!qobject_cast<LargeFileEditor *>(w.currentTabPage()));
    }
};

QTEST_MAIN(TestLargeFileView)
#include "tst_largefileview.moc"
