#include "app/catalogs/toolresolver.h"
#include "app/files/scriptrun.h"
#include "documents/pandoc/pandocbridge.h"
#include "editors/markdown/markdownhost.h"
#include "editors/markdown/notetab/markdownview.h"
#include "editors/markdown/notetab/pandocexportrun.h"
#include "tasks/activitycenter.h"

#include <QtTest>

#include <QImage>
#include <QMenu>

// The note tab's background pandoc export, with the real pandoc and with small stand-in
// programs for the ways a run can end.
class TestPandocExport : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_profile;
    QTemporaryDir m_dir;
    QString m_pandoc;

    QString write(const QString &name, const QByteArray &bytes, bool executable = false)
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(bytes);
        file.close();
        if (executable)
            file.setPermissions(file.permissions() | QFile::ExeOwner);
        return path;
    }
    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QByteArray png(const QColor &colour)
    {
        QImage image(3, 3, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }
    void usePandoc(const QString &program)
    {
        toolcatalog::setUserPaths({{QStringLiteral("pandoc"), program}});
    }
    // Runs `step` with no pandoc to be found anywhere.
    void withoutPandoc(const std::function<void()> &step)
    {
        usePandoc(m_dir.filePath("no-such-pandoc"));
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(m_dir.filePath("empty-bin")));
        scriptrun::refreshPathFromRegistry();
        step();
        qputenv("PATH", path);
        scriptrun::refreshPathFromRegistry();
    }
    // Runs an export and waits for its completion.
    bool exportNote(MarkdownView &view, const QString &target, bool *ok)
    {
        bool called = false;
        view.exportPandocAsync(QStringLiteral("rtf"), target, [&](bool result) {
            called = true;
            *ok = result;
        });
        return QTest::qWaitFor([&] { return called; }, 60000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_profile.isValid());
        qputenv("ORVELLE_PROFILE_DIR", m_profile.path().toLocal8Bit());
        MarkdownHost::instance().configSource = [](const QString &key) {
            return key == QLatin1String("markdownDefaultView") ? QVariant(0) : QVariant();
        };
        m_pandoc = pandocbridge::findPandoc();
    }
    void init() { toolcatalog::setUserPaths({}); }

    void exportsWithPandocAndKeepsOutsidePicturesOut()
    {
        if (m_pandoc.isEmpty())
            QSKIP("pandoc is not installed");
        const QByteArray inside = png(Qt::blue);
        const QByteArray outside = png(Qt::red);
        write("ws/notes/pic.png", inside);
        const QString secret = write("outside/secret.png", outside);
        const QString note = write("ws/notes/nota.md",
                                   "# Título\n\nTexto %%oculto%% final.\n\n![dentro](pic.png)\n\n"
                                   "![fora]("
                                       + secret.toUtf8() + ")\n");
        const QString target = m_dir.filePath("ws/notes/nota.rtf");
        write("ws/notes/nota.rtf", "old");

        MarkdownView view;
        QVERIFY(view.loadFile(note));
        view.setWorkspaceRoot(m_dir.filePath("ws"));
        bool ok = false;
        QVERIFY(exportNote(view, target, &ok));
        QVERIFY2(ok, qPrintable(view.exportError()));
        QVERIFY(view.exportError().isEmpty());
        QVERIFY(!QFile::exists(target + ".part"));
        const QByteArray rtf = read(target);
        QVERIFY(rtf.startsWith("{\\rtf"));
        QVERIFY(rtf.contains("final."));
        QVERIFY(!rtf.contains("oculto"));
        QVERIFY(rtf.contains("fora"));
        QVERIFY(rtf.contains(inside.toHex()));
        QVERIFY(!rtf.contains(outside.toHex()));
    }

    void missingPandoc()
    {
        const QString note = write("loose.md", "x");
        MarkdownView view;
        QVERIFY(view.loadFile(note));
        bool ok = true;
        bool called = false;
        withoutPandoc([&] {
            view.exportPandocAsync("rtf", m_dir.filePath("loose.rtf"), [&](bool result) {
                called = true;
                ok = result;
            });
        });
        QVERIFY(called);
        QVERIFY(!ok);
        QCOMPARE(view.exportError(), QStringLiteral("O pandoc não está instalado."));
    }

    void failingRunsKeepTheTarget_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("message");
        QTest::newRow("error text")
            << QByteArray("#!/bin/sh\ncat >/dev/null\necho boom >&2\nexit 3\n") << "boom";
        QTest::newRow("silent failure")
            << QByteArray("#!/bin/sh\ncat >/dev/null\nexit 4\n") << "O pandoc falhou (código 4).";
        QTest::newRow("no output")
            << QByteArray("#!/bin/sh\ncat >/dev/null\nexit 0\n") << "pandoc wrote no file";
        QTest::newRow("empty output")
            << QByteArray("#!/bin/sh\ncat >/dev/null\nout=${4#--output=}\n: > \"$out\"\nexit 0\n")
            << "pandoc wrote no file";
        QTest::newRow("warnings but success")
            << QByteArray("#!/bin/sh\nout=${4#--output=}\ncat > \"$out\"\necho careful >&2\n")
            << "";
    }
    void failingRunsKeepTheTarget()
    {
        QFETCH(QByteArray, script);
        QFETCH(QString, message);
        usePandoc(write(
            "fake/pandoc-" + QString(QTest::currentDataTag()).replace(' ', '-'), script, true));
        const QString note = write("run/nota.md", "corpo da nota\n");
        const QString target = m_dir.filePath("run/nota.rtf");
        write("run/nota.rtf", "old");
        MarkdownView view;
        QVERIFY(view.loadFile(note));
        bool ok = false;
        QVERIFY(exportNote(view, target, &ok));
        QCOMPARE(view.exportError(), message);
        QCOMPARE(ok, message.isEmpty());
        QCOMPARE(read(target),
                 message.isEmpty() ? QByteArray("corpo da nota\n") : QByteArray("old"));
        QVERIFY(!QFile::exists(target + ".part"));
    }

    void timeLimitAndCancel()
    {
        const QString slow = write("fake/slow", "#!/bin/sh\nexec sleep 30\n", true);
        const QString target = m_dir.filePath("slow/out.rtf");
        QDir().mkpath(QFileInfo(target).absolutePath());
        PandocExportRun::Request request;
        request.program = slow;
        request.tempPath = target + ".part";
        request.targetPath = target;
        request.timeoutMs = 1000;
        QString message = "none";
        bool ok = true;
        PandocExportRun::start(request, [&](bool result, const QString &text) {
            ok = result;
            message = text;
        });
        QVERIFY(QTest::qWaitFor([&] { return message != "none"; }, 20000));
        QVERIFY(!ok);
        QCOMPARE(message, QStringLiteral("O pandoc não terminou a conversão em 1 s."));

        // Cancelling from the activity centre stops the run; its entry does not count as failed.
        message = "none";
        request.timeoutMs = 60000;
        PandocExportRun::start(request, [&](bool result, const QString &text) {
            ok = result;
            message = text;
        });
        quint64 id = 0;
        QVERIFY(QTest::qWaitFor(
            [&] {
                for (const ActivityCenter::Job &job : ActivityCenter::instance()->jobs()) {
                    if (job.source == QLatin1String("export") && job.cancellable)
                        id = job.id;
                }
                return id != 0;
            },
            5000));
        ActivityCenter::instance()->cancel(id);
        QVERIFY(QTest::qWaitFor([&] { return message != "none"; }, 20000));
        QVERIFY(!ok);
        QCOMPARE(message, QStringLiteral("A conversão foi interrompida."));
        QVERIFY(!QFile::exists(target));
        QVERIFY(!QFile::exists(target + ".part"));
    }

    void programThatCannotStart()
    {
        const QString target = m_dir.filePath("start/out.rtf");
        PandocExportRun::Request request;
        request.program = m_dir.filePath("start/absent-program");
        request.tempPath = target + ".part";
        request.targetPath = target;
        QString message = "none";
        bool ok = true;
        PandocExportRun::start(request, [&](bool result, const QString &text) {
            ok = result;
            message = text;
        });
        QVERIFY(QTest::qWaitFor([&] { return message != "none"; }, 10000));
        QVERIFY(!ok);
        QVERIFY(!message.isEmpty());
    }

    void closingTheTabDuringARunStillWritesTheFile()
    {
        const QString script
            = write("fake/late", "#!/bin/sh\nout=${4#--output=}\nsleep 1\ncat > \"$out\"\n", true);
        usePandoc(script);
        const QString note = write("late/nota.md", "texto\n");
        const QString target = m_dir.filePath("late/nota.rtf");
        auto *view = new MarkdownView;
        QVERIFY(view->loadFile(note));
        bool called = false;
        bool ok = false;
        view->exportPandocAsync("rtf", target, [&](bool result) {
            called = true;
            ok = result;
        });
        delete view;
        QVERIFY(QTest::qWaitFor([&] { return called; }, 20000));
        QVERIFY(ok);
        QCOMPARE(read(target), QByteArray("texto\n"));
    }

    void exportMenuFollowsPandoc()
    {
        QMenu menu;
        MarkdownView view;
        MarkdownView *current = nullptr;
        MarkdownView::populateExportMenu(&menu, [&current] { return current; });
        QMenu *pandoc = menu.findChild<QMenu *>("mdPandocMenu");
        QVERIFY(pandoc);
        QAction *rtf = pandoc->findChild<QAction *>("mdPandoc_rtf");
        QVERIFY(rtf);
        QCOMPARE(rtf->text(), QStringLiteral("RTF (.rtf)..."));

        usePandoc(write("fake/ok", "#!/bin/sh\nexit 0\n", true));
        emit menu.aboutToShow();
        QVERIFY(!rtf->isEnabled()); // no note to act on
        current = &view;
        emit pandoc->aboutToShow();
        QVERIFY(rtf->isEnabled());
        QVERIFY(!rtf->toolTip().contains("Requer"));

        withoutPandoc([&] { emit menu.aboutToShow(); });
        QVERIFY(!rtf->isEnabled());
        QVERIFY(rtf->toolTip().startsWith("Requer o pandoc instalado"));
    }
};

QTEST_MAIN(TestPandocExport)
#include "tst_pandocexport.moc"
