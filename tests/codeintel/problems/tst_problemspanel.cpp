#include "codeintel/lint/externaltools.h"
#include "codeintel/problems/problemspanel.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

namespace {

lint::Diagnostic
diag(int line, int column, int severity, const QString &message, const QString &code = {})
{
    lint::Diagnostic d;
    d.line = line;
    d.column = column;
    d.severity = severity;
    d.message = message;
    d.code = code;
    return d;
}

QString numberedFile(const QString &path, int lines)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    for (int i = 1; i <= lines; ++i)
        f.write(QByteArray("line ") + QByteArray::number(i) + (i < lines ? "\r\n" : ""));
    return path;
}

} // namespace

class TestProblemsPanel : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void cleanup() { ProblemsPanel::setAskAiHandler({}); }

    void emptyAndFilled()
    {
        ProblemsPanel panel;
        panel.resize(600, 300);
        panel.show();
        auto *tree = panel.findChild<QTreeWidget *>("problemsTree");
        QVERIFY(tree);
        QCOMPARE(tree->columnCount(), 4);
        QCOMPARE(tree->headerItem()->text(2), QStringLiteral("Código"));
        QVERIFY(!tree->isVisible());
        auto labels = panel.findChildren<QLabel *>();
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first()->text(), QStringLiteral("Sem problemas encontrados."));
        QVERIFY(labels.first()->isVisible());

        panel.setDiagnostics(
            "/p/a.py",
            {diag(3, 0, 1, "no column"), diag(4, 7, 0, "with column", "E1"), diag(5, 1, 9, "odd")});
        QVERIFY(tree->isVisible());
        QVERIFY(!labels.first()->isVisible());
        QCOMPARE(tree->topLevelItemCount(), 3);
        QCOMPARE(tree->currentItem(), tree->topLevelItem(0));
        QCOMPARE(tree->topLevelItem(0)->text(1), QStringLiteral("3"));
        QCOMPARE(tree->topLevelItem(1)->text(1), QStringLiteral("4:7"));
        QCOMPARE(tree->topLevelItem(1)->text(0), QStringLiteral("Erro"));
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Aviso"));
        QCOMPARE(tree->topLevelItem(2)->text(0), QString());
        QCOMPARE(tree->topLevelItem(2)->foreground(0).color(),
                 panel.palette().color(QPalette::WindowText));
        QCOMPARE(tree->topLevelItem(1)->toolTip(3), QStringLiteral("with column"));

        panel.setDiagnostics("/p/a.py", {});
        QVERIFY(labels.first()->isVisible());
        QCOMPARE(tree->topLevelItemCount(), 0);
    }

    void severityColoursFollowTheTheme()
    {
        ProblemsPanel panel;
        QPalette light = panel.palette();
        light.setColor(QPalette::Window, Qt::white);
        panel.setPalette(light);
        panel.setDiagnostics("/p/a.py", {diag(1, 1, 0, "e"), diag(2, 1, 1, "w")});
        auto *tree = panel.findChild<QTreeWidget *>("problemsTree");
        QCOMPARE(tree->topLevelItem(0)->foreground(0).color(), QColor(198, 40, 40));
        QCOMPARE(tree->topLevelItem(1)->foreground(0).color(), QColor(160, 96, 0));

        QPalette dark = panel.palette();
        dark.setColor(QPalette::Window, QColor(30, 30, 30));
        panel.setPalette(dark);
        panel.setDiagnostics("/p/a.py", {diag(1, 1, 0, "e"), diag(2, 1, 1, "w")});
        QCOMPARE(tree->topLevelItem(0)->foreground(0).color(), QColor(229, 115, 115));
        QCOMPARE(tree->topLevelItem(1)->foreground(0).color(), QColor(255, 213, 79));
    }

    void activationCarriesThePlace()
    {
        ProblemsPanel panel;
        QSignalSpy spy(&panel, &ProblemsPanel::diagnosticActivated);
        auto *tree = panel.findChild<QTreeWidget *>("problemsTree");
        panel.setDiagnostics("/p/b.sh", {diag(12, 5, 1, "x"), diag(20, 0, 0, "y")});
        emit tree->itemActivated(tree->topLevelItem(1), 0);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.first().at(0).toString(), QStringLiteral("/p/b.sh"));
        QCOMPARE(spy.first().at(1).toInt(), 20);
        QCOMPARE(spy.first().at(2).toInt(), 0);
        emit tree->itemDoubleClicked(tree->topLevelItem(0), 0);
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy.last().at(1).toInt(), 12);
        QCOMPARE(spy.last().at(2).toInt(), 5);

        // Without a file nothing is emitted.
        panel.setDiagnostics(QString(), {diag(1, 1, 0, "z")});
        emit tree->itemActivated(tree->topLevelItem(0), 0);
        QCOMPARE(spy.size(), 2);
    }

    void contextMenuOnlyOverRowsAndOnlyWithAi()
    {
        ProblemsPanel panel;
        panel.resize(600, 300);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        auto *tree = panel.findChild<QTreeWidget *>("problemsTree");
        panel.setDiagnostics(numberedFile(m_dir.filePath("c.py"), 5),
                             {diag(1, 1, 0, "a"), diag(2, 1, 0, "b")});

        int asked = 0;
        ProblemsPanel::Issue issue;
        ProblemsPanel::setAskAiHandler([&](ProblemsPanel *, const ProblemsPanel::Issue &i) {
            ++asked;
            issue = i;
        });
        QStringList menuTexts;
        auto pickMenu = [&] {
            QTimer::singleShot(50, [&] {
                if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                    for (QAction *a : menu->actions())
                        menuTexts << a->objectName();
                    if (!menu->actions().isEmpty())
                        menu->actions().first()->trigger();
                    menu->close();
                }
            });
        };
        // Below the last row: no menu.
        pickMenu();
        emit tree->customContextMenuRequested(QPoint(10, tree->viewport()->height() - 2));
        QTest::qWait(120);
        QVERIFY(menuTexts.isEmpty());

        pickMenu();
        const QRect second = tree->visualItemRect(tree->topLevelItem(1));
        emit tree->customContextMenuRequested(second.center());
        QTRY_COMPARE(asked, 1);
        QCOMPARE(menuTexts, QStringList{"problemsAskAiAct"});
        QCOMPARE(tree->currentItem(), tree->topLevelItem(1));
        QCOMPARE(issue.error, QStringLiteral("b"));

        // Without a handler the AI entry is not offered.
        ProblemsPanel::setAskAiHandler({});
        QVERIFY(!ProblemsPanel::canAskAi());
        panel.askAi();
        QCOMPARE(asked, 1);
    }

    void issueForTheAi()
    {
        scriptrun::setLinters({});
        ProblemsPanel panel;
        QVERIFY(panel.issueForCurrentRow().tool.isEmpty());
        QCOMPARE(panel.issueForCurrentRow().kind, 2);

        const QString py = numberedFile(m_dir.filePath("d.py"), 20);
        panel.setDiagnostics(py, {diag(3, 2, 0, "Line too long", "E501")});
        ProblemsPanel::Issue issue = panel.issueForCurrentRow();
        QCOMPARE(issue.kind, 2);
        QCOMPARE(issue.tool, QStringLiteral("ruff"));
        QCOMPARE(issue.error, QStringLiteral("E501: Line too long"));
        QCOMPARE(issue.detail, QStringLiteral("d.py:3"));
        QStringList expected;
        for (int i = 1; i <= 9; ++i)
            expected << QStringLiteral("%1: line %1").arg(i);
        QCOMPARE(issue.subject, expected.join(u'\n'));
        QVERIFY(issue.extra.isEmpty());

        const QString big = numberedFile(m_dir.filePath("e.txtx"), 102);
        panel.setDiagnostics(big, {diag(100, 0, 1, "near the end")});
        issue = panel.issueForCurrentRow();
        QCOMPARE(issue.tool, QStringLiteral("txtx"));
        QCOMPARE(issue.error, QStringLiteral("near the end"));
        QVERIFY(issue.subject.startsWith(QLatin1String("94: line 94\n")));
        QVERIFY(issue.subject.endsWith(QLatin1String("101: line 101\n102: line 102")));

        panel.setDiagnostics(m_dir.filePath("missing.py"), {diag(1, 0, 1, "x")});
        issue = panel.issueForCurrentRow();
        QVERIFY(issue.subject.isEmpty());
        QCOMPARE(issue.error, QStringLiteral("x"));
    }
};

QTEST_MAIN(TestProblemsPanel)
#include "tst_problemspanel.moc"
