#include "terminal/run/runoutputpanel.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &text)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(text);
    return path;
}

QAction *action(RunOutputPanel &panel, const char *name)
{
    return panel.findChild<QAction *>(QLatin1String(name));
}

QList<RunOutputPanel::Question> g_asked;

} // namespace

class TestRunOutputPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
            QSKIP("python3 is needed");
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        RunOutputPanel::setAskAiHandler(
            [](RunOutputPanel *, const RunOutputPanel::Question &q) { g_asked.append(q); });
    }

    void showsOutputExitCodeAndDuration()
    {
        QTemporaryDir dir;
        const QString script = writeFile(dir,
                                         QStringLiteral("ok.py"),
                                         "import os\nprint('olá mundo')\n"
                                         "print(os.environ.get('ZU_TEST_VALUE'))\n");
        RunOutputPanel panel;
        QSignalSpy finished(&panel, &RunOutputPanel::runFinished);
        panel.run(QStringLiteral("python3"),
                  {script},
                  dir.path(),
                  QStringLiteral("ok.py"),
                  {QStringLiteral("ZU_TEST_VALUE=a=b"), QStringLiteral("=skipped")},
                  QString());
        QVERIFY(action(panel, "runStopAct")->isEnabled());
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().first().toInt(), 0);
        const QStringList lines = panel.outputText().split(QLatin1Char('\n'));
        QCOMPARE(lines.value(0), QStringLiteral("▶ ok.py"));
        QCOMPARE(lines.value(1), QStringLiteral("olá mundo"));
        QCOMPARE(lines.value(2), QStringLiteral("a=b"));
        QVERIFY2(QRegularExpression(QStringLiteral("^✔ código 0 · \\d+,\\d\\d s$"))
                     .match(lines.value(3))
                     .hasMatch(),
                 qPrintable(lines.value(3)));
        QCOMPARE(lines.size(), 4);
        QVERIFY(panel.statusText().startsWith(QStringLiteral("Código 0 · ")));
        QVERIFY(panel.findChild<QLabel *>(QStringLiteral("runOutputStatus"))
                    ->styleSheet()
                    .startsWith(QStringLiteral("color:#")));
        QVERIFY(!action(panel, "runAskAiAct")->isEnabled());
        QVERIFY(!action(panel, "runStopAct")->isEnabled());
        QVERIFY(action(panel, "runRestartAct")->isEnabled());
    }

    void failureGivesLocationsAndQuestion()
    {
        QTemporaryDir dir;
        QByteArray body;
        for (int i = 1; i <= 30; ++i)
            body += "x" + QByteArray::number(i) + " = " + QByteArray::number(i) + "\n";
        body += "raise SystemExit(print('boom') or 3)\n";
        const QString script = writeFile(dir, QStringLiteral("fail.py"), body);
        writeFile(dir, QStringLiteral("other.py"), "pass\n");
        RunOutputPanel panel;
        QSignalSpy finished(&panel, &RunOutputPanel::runFinished);
        QSignalSpy activated(&panel, &RunOutputPanel::locationActivated);
        // A relative location resolves against the working folder; a missing file is no link.
        const QString printer = writeFile(dir,
                                          QStringLiteral("printer.py"),
                                          "import sys\nprint('other.py:1:2: note')\n"
                                          "print('missing.py:4: nothing')\n"
                                          "print('  File \"fail.py\", line 20, in x')\n"
                                          "sys.exit(3)\n");
        QVERIFY(!printer.isEmpty());
        panel.run(QStringLiteral("python3"),
                  {QStringLiteral("printer.py")},
                  dir.path(),
                  QString(),
                  {},
                  QString());
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().first().toInt(), 3);
        QVERIFY(panel.outputText().contains(QStringLiteral("✘ código 3 · ")));
        QVERIFY(panel.outputText().startsWith(QStringLiteral("▶ python3 printer.py\n")));
        QCOMPARE(panel.locations().size(), 2);
        QCOMPARE(panel.locations().at(0).filePath, dir.filePath(QStringLiteral("other.py")));
        QCOMPARE(panel.locations().at(1).filePath, script);
        QVERIFY(action(panel, "runAskAiAct")->isEnabled());
        QVERIFY(action(panel, "runNextErrorAct")->toolTip().contains(QStringLiteral("2")));

        panel.goToPrevError();
        QCOMPARE(panel.currentLocation(), 1);
        QCOMPARE(activated.last().at(0).toString(), script);
        QCOMPARE(activated.last().at(1).toInt(), 20);
        panel.goToNextError();
        QCOMPARE(panel.currentLocation(), 0);
        QCOMPARE(activated.last().at(2).toInt(), 2);
        QCOMPARE(panel.outputView()->textCursor().selectedText(), QStringLiteral("other.py:1:2"));

        // F8 and Shift+F8 walk the locations while the focus is in the panel.
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        panel.activateWindow();
        panel.outputView()->setFocus();
        QTRY_VERIFY(panel.outputView()->hasFocus());
        QTest::keyClick(panel.outputView(), Qt::Key_F8);
        QCOMPARE(panel.currentLocation(), 1);
        QTest::keyClick(panel.outputView(), Qt::Key_F8, Qt::ShiftModifier);
        QCOMPARE(panel.currentLocation(), 0);

        const RunOutputPanel::Question q = panel.question();
        QCOMPARE(q.context, QStringLiteral("other.py:1"));
        QVERIFY(q.code.startsWith(QStringLiteral("1: pass")));
        QCOMPARE(q.workingFolder, dir.path());
        QCOMPARE(q.language, QStringLiteral("Python"));
        QVERIFY(q.output.contains(QStringLiteral("missing.py:4")));
        QCOMPARE(q.filePath, dir.filePath(QStringLiteral("other.py")));
        g_asked.clear();
        action(panel, "runAskAiAct")->trigger();
        QCOMPARE(g_asked.size(), 1);
        QCOMPARE(g_asked.first().context, q.context);
    }

    void stopAndRestart()
    {
        RunOutputPanel panel;
        QSignalSpy finished(&panel, &RunOutputPanel::runFinished);
        panel.restart();
        panel.stop();
        QVERIFY(panel.outputText().isEmpty());
        panel.run(QStringLiteral("bash"),
                  {QStringLiteral("-c"), QStringLiteral("echo started; sleep 30")},
                  QString(),
                  QStringLiteral("longo"),
                  {},
                  QString());
        QTRY_VERIFY(panel.outputText().contains(QStringLiteral("started")));
        panel.restart(); // ignored while running
        QVERIFY(panel.isRunning());
        panel.stop();
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().first().toInt(), -1);
        QVERIFY(panel.outputText().contains(QStringLiteral("✘ interrompido · ")));
        QVERIFY(panel.statusText().startsWith(QStringLiteral("Interrompido · ")));
        QVERIFY(action(panel, "runAskAiAct")->isEnabled());

        finished.clear();
        panel.restart();
        QVERIFY(panel.outputText().startsWith(QStringLiteral("▶ bash -c echo started; sleep 30")));
        QTRY_VERIFY(panel.outputText().contains(QStringLiteral("started")));
        // A new run ends the old one without an end line.
        panel.run(QStringLiteral("bash"),
                  {QStringLiteral("-c"), QStringLiteral("exit 0")},
                  QString(),
                  QStringLiteral("curto"),
                  {},
                  QString());
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toInt(), 0);
        QVERIFY(!panel.outputText().contains(QStringLiteral("interrompido")));
    }

    void stopAndCloseEndTheWholeTree_data()
    {
        QTest::addColumn<bool>("closePanel");
        QTest::newRow("stop") << false;
        QTest::newRow("panel closed") << true;
    }
    void stopAndCloseEndTheWholeTree()
    {
        QFETCH(bool, closePanel);
        auto *panel = new RunOutputPanel;
        panel->run(QStringLiteral("bash"),
                   {QStringLiteral("-c"), QStringLiteral("sleep 60 & echo kid=$!; wait")},
                   QString(),
                   QStringLiteral("arvore"),
                   {},
                   QString());
        QTRY_VERIFY(panel->outputText().contains(QStringLiteral("kid=")));
        const QString text = panel->outputText();
        const qsizetype at = text.indexOf(QStringLiteral("kid=")) + 4;
        const QString pid = text.mid(at, text.indexOf(QLatin1Char('\n'), at) - at).trimmed();
        QVERIFY2(QFileInfo::exists(QStringLiteral("/proc/") + pid), qPrintable(text));
        if (closePanel) {
            delete panel;
            panel = nullptr;
        } else {
            panel->stop();
        }
        // Gone, or only a zombie waiting for its reaper.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&pid] {
                QFile stat(QStringLiteral("/proc/") + pid + QStringLiteral("/stat"));
                if (!stat.open(QIODevice::ReadOnly))
                    return true;
                const QByteArray line = stat.readAll();
                return line.mid(line.lastIndexOf(')') + 2, 1) == "Z";
            }(),
            10000);
        delete panel;
    }

    void missingProgramReportsFailedStart()
    {
        RunOutputPanel panel;
        QSignalSpy finished(&panel, &RunOutputPanel::runFinished);
        panel.run(QStringLiteral("/nonexistent/zu-no-such-program"),
                  {},
                  QString(),
                  QString(),
                  {},
                  QString());
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toInt(), -1);
        QVERIFY(panel.outputText().contains(
            QStringLiteral("✘ não foi possível iniciar /nonexistent/zu-no-such-program: ")));
        QCOMPARE(panel.statusText(), QStringLiteral("Não foi possível iniciar o programa"));
        QVERIFY(action(panel, "runAskAiAct")->isEnabled());
    }

    void unfinishedLineIsLinkedOnceAndSplitUtf8Decodes()
    {
        QTemporaryDir dir;
        writeFile(dir, QStringLiteral("m.c"), "int main;\n");
        RunOutputPanel panel;
        QSignalSpy finished(&panel, &RunOutputPanel::runFinished);
        // "é" is split between two writes; the location's line ends only in the second.
        panel.run(QStringLiteral("python3"),
                  {QStringLiteral("-c"),
                   QStringLiteral("import sys,time\nout=sys.stdout.buffer\n"
                                  "out.write(b'm.c:2:1 caf\\xc3');out.flush();time.sleep(0.4)\n"
                                  "out.write(b'\\xa9\\nfim\\n');out.flush()")},
                  dir.path(),
                  QString(),
                  {},
                  QString());
        QTRY_COMPARE(panel.locations().size(), 1);
        QVERIFY(finished.wait(10000));
        QCOMPARE(panel.locations().size(), 1);
        QVERIFY(panel.outputText().contains(QStringLiteral("m.c:2:1 café\nfim")));
        QCOMPARE(panel.outputView()->extraSelections().size(), 1);
    }
};

QTEST_MAIN(TestRunOutputPanel)
#include "tst_runoutputpanel.moc"
