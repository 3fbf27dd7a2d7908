#include "app/files/fileio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return f.readAll();
}

void writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Sets a file attribute with chattr; false where the file system or the sandbox refuses.
bool chattr(const QString &flag, const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("chattr"), {flag, path});
    return p.waitForFinished() && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

class TestFileIo : public QObject
{
    Q_OBJECT

private slots:
    void savesBytesExactly_data()
    {
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("new file") << QByteArray() << QByteArray("olá\n");
        QTest::newRow("overwrite") << QByteArray("velho conteúdo longo") << QByteArray("novo");
        QTest::newRow("empty buffer") << QByteArray("algo") << QByteArray();
        QTest::newRow("no line-ending translation")
            << QByteArray("x") << QByteArray("a\r\nb\rc\n\0\xff", 9);
    }
    void savesBytesExactly()
    {
        QFETCH(QByteArray, old);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("nota.md"));
        if (!old.isNull())
            writeRaw(path, old);
        QString error = QStringLiteral("untouched");
        QVERIFY(fileio::saveAtomically(path, bytes, &error));
        QCOMPARE(error, QStringLiteral("untouched"));
        QVERIFY(QFileInfo(path).isFile());
        QCOMPARE(contentOf(path), bytes);
        QCOMPARE(entriesOf(dir.path()), QStringList{QStringLiteral("nota.md")});
    }

    void failedOpenLeavesEverythingAsItWas_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::newRow("missing folder") << QStringLiteral("nao-existe/nota.md");
        QTest::newRow("folder in place of the file") << QStringLiteral("pasta");
    }
    void failedOpenLeavesEverythingAsItWas()
    {
        QFETCH(QString, relative);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("pasta")));
        writeRaw(dir.filePath(QStringLiteral("pasta/dentro.txt")), "guardado");
        const QStringList before = entriesOf(dir.path());

        QString error;
        QVERIFY(!fileio::saveAtomically(dir.filePath(relative), "novo", &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(entriesOf(dir.path()), before);
        QCOMPARE(entriesOf(dir.filePath(QStringLiteral("pasta"))),
                 QStringList{QStringLiteral("dentro.txt")});
        QCOMPARE(contentOf(dir.filePath(QStringLiteral("pasta/dentro.txt"))),
                 QByteArray("guardado"));
    }

    // A full disk shows as a short write; the file size limit makes one happen even for root.
    void shortWriteKeepsOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("dados.csv"));
        const QByteArray old("a;b\n1;2\n");
        writeRaw(path, old);

        struct rlimit saved;
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        struct rlimit small = saved;
        small.rlim_cur = 4096;
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        QString error;
        const bool saved_ = fileio::saveAtomically(path, QByteArray(64 * 1024, 'x'), &error);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);

        QVERIFY(!saved_);
        QVERIFY(!error.isEmpty());
        QCOMPARE(contentOf(path), old);
        QCOMPARE(entriesOf(dir.path()), QStringList{QStringLiteral("dados.csv")});
    }

    // An append-only file can be opened but not replaced: every commit fails, all retries
    // included, and the old content stays.
    void failedCommitKeepsOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("log.txt"));
        const QByteArray old("linha 1\n");
        writeRaw(path, old);
        if (!chattr(QStringLiteral("+a"), path))
            QSKIP("chattr +a is not available here");
        QString error;
        const bool saved = fileio::saveAtomically(path, "substituto", &error);
        const QString source = dir.filePath(QStringLiteral("pronto.tmp"));
        writeRaw(source, "pronto");
        QString replaceError;
        const bool replaced = fileio::replaceFile(source, path, &replaceError);
        chattr(QStringLiteral("-a"), path);

        QVERIFY(!saved);
        QVERIFY(!error.isEmpty());
        QVERIFY(!replaced);
        QVERIFY(!replaceError.isEmpty());
        QCOMPARE(contentOf(path), old);
        QCOMPARE(contentOf(source), QByteArray("pronto"));
        QCOMPARE(entriesOf(dir.path()),
                 (QStringList{QStringLiteral("log.txt"), QStringLiteral("pronto.tmp")}));
    }

    void keepsModeBits_data()
    {
        QTest::addColumn<bool>("throughReplace");
        QTest::newRow("save") << false;
        QTest::newRow("replace") << true;
    }
    void keepsModeBits()
    {
        QFETCH(bool, throughReplace);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("script"));
        writeRaw(path, "#!/bin/sh\n");
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0750), 0);
        if (throughReplace) {
            const QString temp = fileio::siblingTempPath(path);
            writeRaw(temp, "#!/bin/sh\necho oi\n");
            QVERIFY(fileio::replaceFile(temp, path));
            QVERIFY(!QFileInfo::exists(temp));
        } else {
            QVERIFY(fileio::saveAtomically(path, "#!/bin/sh\necho oi\n"));
        }
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0750));
        QCOMPARE(contentOf(path), QByteArray("#!/bin/sh\necho oi\n"));
    }

    void writesThroughSymlinks_data()
    {
        QTest::addColumn<QString>("linkTarget"); // relative to the link's folder, or absolute
        QTest::addColumn<bool>("targetExists");
        QTest::addColumn<bool>("throughReplace");
        for (bool replace : {false, true}) {
            const char *how = replace ? "replace" : "save";
            QTest::addRow("relative link, %s", how) << "real/nota.md" << true << replace;
            QTest::addRow("absolute link, %s", how) << "@/real/nota.md" << true << replace;
            QTest::addRow("dangling link, %s", how) << "real/nova.md" << false << replace;
            QTest::addRow("chain of links, %s", how) << "elo2" << true << replace;
        }
    }
    void writesThroughSymlinks()
    {
        QFETCH(QString, linkTarget);
        QFETCH(bool, targetExists);
        QFETCH(bool, throughReplace);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("real")));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("links")));
        const QString real = dir.filePath(QStringLiteral("real/nota.md"));
        writeRaw(real, "antigo");
        // Links live in links/ and point back up, so the relative form exercises resolution
        // against the link's own folder.
        QVERIFY(QFile::link(QStringLiteral("../real/nota.md"),
                            dir.filePath(QStringLiteral("links/elo2"))));
        QString pointTo = linkTarget.startsWith(u'@') ? dir.path() + linkTarget.mid(1)
                                                      : QStringLiteral("../") + linkTarget;
        if (linkTarget == QLatin1String("elo2"))
            pointTo = QStringLiteral("elo2");
        const QString link = dir.filePath(QStringLiteral("links/elo"));
        QVERIFY(QFile::link(pointTo, link));

        const QString finalPath
            = targetExists ? real : dir.filePath(QStringLiteral("real/nova.md"));
        QVERIFY(QFileInfo(finalPath).exists() == targetExists);
        if (throughReplace) {
            const QString temp = fileio::siblingTempPath(link);
            writeRaw(temp, "novo");
            QString error;
            QVERIFY2(fileio::replaceFile(temp, link, &error), qPrintable(error));
            QVERIFY(!QFileInfo::exists(temp));
        } else {
            QString error;
            QVERIFY2(fileio::saveAtomically(link, "novo", &error), qPrintable(error));
        }
        QVERIFY(QFileInfo(link).isSymLink());
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("links/elo2"))).isSymLink());
        QCOMPARE(QFileInfo(link).canonicalFilePath(), QFileInfo(finalPath).canonicalFilePath());
        QCOMPARE(contentOf(finalPath), QByteArray("novo"));
        QCOMPARE(entriesOf(dir.filePath(QStringLiteral("links"))),
                 (QStringList{QStringLiteral("elo"), QStringLiteral("elo2")}));
    }

    // A link into another file system: the temporary file beside the link cannot be renamed
    // onto the file it points to, so that file is rewritten through a save file beside it.
    void replaceThroughLinkIntoAnotherFileSystem()
    {
        QTemporaryDir dir;
        QTemporaryDir elsewhere(QStringLiteral("/dev/shm/orvelle-XXXXXX"));
        struct stat here;
        struct stat there;
        if (!elsewhere.isValid() || ::stat(QFile::encodeName(dir.path()).constData(), &here) != 0
            || ::stat(QFile::encodeName(elsewhere.path()).constData(), &there) != 0
            || here.st_dev == there.st_dev)
            QSKIP("no second file system to link into");
        const QString real = elsewhere.filePath(QStringLiteral("nota.md"));
        writeRaw(real, "antigo");
        QCOMPARE(::chmod(QFile::encodeName(real).constData(), 0604), 0);
        const QString link = dir.filePath(QStringLiteral("nota.md"));
        QVERIFY(QFile::link(real, link));
        const QString temp = fileio::siblingTempPath(link);
        writeRaw(temp, "novo");
        QString error;
        QVERIFY2(fileio::replaceFile(temp, link, &error), qPrintable(error));
        QVERIFY(!QFileInfo::exists(temp));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(contentOf(real), QByteArray("novo"));
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(real).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0604));
        QCOMPARE(entriesOf(elsewhere.path()), QStringList{QStringLiteral("nota.md")});
    }

    void symlinkLoopFails()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a"));
        const QString b = dir.filePath(QStringLiteral("b"));
        QVERIFY(QFile::link(b, a));
        QVERIFY(QFile::link(a, b));
        QString error;
        QVERIFY(!fileio::saveAtomically(a, "x", &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(QFileInfo(a).isSymLink());
        QVERIFY(QFileInfo(b).isSymLink());
    }

    // rename(2) in a writable folder would replace a file its user may not write; the save
    // must refuse instead, as the Windows move does.
    void refusesTargetTheUserMayNotWrite()
    {
        QTemporaryDir dir;
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
        const QString path = dir.filePath(QStringLiteral("alheio.txt"));
        const QString source = dir.filePath(QStringLiteral("meu.tmp"));
        writeRaw(path, "de outro");
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0644), 0);

        const auto attempt = [&] {
            int failures = 0;
            QFile s(source);
            if (s.open(QIODevice::WriteOnly) && s.write("meu") == 3) {
                s.close();
                if (!fileio::replaceFile(source, path) && QFileInfo::exists(source))
                    failures |= 1;
            }
            QString error;
            if (!fileio::saveAtomically(path, "meu", &error) && !error.isEmpty())
                failures |= 2;
            return failures;
        };

        int result = 0;
        if (::geteuid() == 0) {
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                // nobody/nogroup: a user with no right to the root-owned file
                if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                    ::_exit(100);
                ::_exit(attempt());
            }
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY(WIFEXITED(status));
            result = WEXITSTATUS(status);
        } else {
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);
            result = attempt();
        }
        QCOMPARE(result, 3);
        QCOMPARE(contentOf(path), QByteArray("de outro"));
        QCOMPARE(entriesOf(dir.path()),
                 (QStringList{QStringLiteral("alheio.txt"), QStringLiteral("meu.tmp")}));
    }

    void replaceMovesSourceOverTarget_data()
    {
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("over an existing file") << true;
        QTest::newRow("onto a new name") << false;
    }
    void replaceMovesSourceOverTarget()
    {
        QFETCH(bool, targetExists);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("export.csv"));
        if (targetExists)
            writeRaw(target, "velho");
        const QString temp = fileio::siblingTempPath(target);
        writeRaw(temp, "a;b\r\n1;2\r\n");
        QString error;
        QVERIFY2(fileio::replaceFile(temp, target, &error), qPrintable(error));
        QVERIFY(!QFileInfo::exists(temp));
        QCOMPARE(contentOf(target), QByteArray("a;b\r\n1;2\r\n"));
        QCOMPARE(entriesOf(dir.path()), QStringList{QStringLiteral("export.csv")});
    }

    void failedReplaceLeavesSource_data()
    {
        QTest::addColumn<QString>("relativeTarget");
        QTest::newRow("missing folder") << QStringLiteral("nao-existe/alvo.txt");
        QTest::newRow("folder in place of the target") << QStringLiteral("pasta");
    }
    void failedReplaceLeavesSource()
    {
        QFETCH(QString, relativeTarget);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("pasta")));
        writeRaw(dir.filePath(QStringLiteral("pasta/dentro.txt")), "guardado");
        const QString source = dir.filePath(QStringLiteral("origem.tmp"));
        writeRaw(source, "conteúdo");
        QString error;
        QVERIFY(!fileio::replaceFile(source, dir.filePath(relativeTarget), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(contentOf(source), QByteArray("conteúdo"));
        QCOMPARE(contentOf(dir.filePath(QStringLiteral("pasta/dentro.txt"))),
                 QByteArray("guardado"));
    }

    void replaceOfMissingSourceFails()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("alvo.txt"));
        writeRaw(target, "fica");
        QString error;
        QVERIFY(!fileio::replaceFile(dir.filePath(QStringLiteral("sumiu.tmp")), target, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(contentOf(target), QByteArray("fica"));
    }

    // A save killed midway leaves ".name.HEX.save" behind; the next save of the same file
    // clears those, but never a save file another save still holds, nor another file's.
    void saveRemovesStaleSaveFilesOfItsTarget()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("note.md"));
        writeRaw(target, "old");
        const QString stale1 = dir.filePath(QStringLiteral(".note.md.1f2e3d.save"));
        const QString stale2 = dir.filePath(QStringLiteral(".note.md.abcdef0123456789.save"));
        const QString held = dir.filePath(QStringLiteral(".note.md.beef.save"));
        const QString other = dir.filePath(QStringLiteral(".other.md.1f2e3d.save"));
        const QString notOurs = dir.filePath(QStringLiteral(".note.md.user-file.save"));
        for (const QString &path : {stale1, stale2, held, other, notOurs})
            writeRaw(path, "partial");
        const int heldFd = ::open(QFile::encodeName(held).constData(), O_RDONLY);
        QVERIFY(heldFd >= 0);
        QCOMPARE(::flock(heldFd, LOCK_EX), 0);

        QString error;
        QVERIFY2(fileio::saveAtomically(target, "new", &error), qPrintable(error));
        ::close(heldFd);

        QCOMPARE(contentOf(target), QByteArray("new"));
        QVERIFY(!QFileInfo::exists(stale1));
        QVERIFY(!QFileInfo::exists(stale2));
        QVERIFY(QFileInfo::exists(held));
        QVERIFY(QFileInfo::exists(other));
        QVERIFY(QFileInfo::exists(notOurs));
    }

    void siblingTempPathNames_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("no suffix") << "LEIAME"
                                   << R"(^\.LEIAME\.[0-9a-f]{1,16}\.tmp$)";
        QTest::newRow("double suffix") << "x.tar.gz"
                                       << R"(^\.x\.tar\.gz\.[0-9a-f]{1,16}\.tmp\.gz$)";
        QTest::newRow("csv") << "relatorio.csv"
                             << R"(^\.relatorio\.csv\.[0-9a-f]{1,16}\.tmp\.csv$)";
    }
    void siblingTempPathNames()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, pattern);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("a/b/") + fileName);
        const QString first = fileio::siblingTempPath(target);
        const QString second = fileio::siblingTempPath(target);
        QVERIFY(first != second);
        for (const QString &temp : {first, second}) {
            const QFileInfo info(temp);
            QCOMPARE(info.absolutePath(), dir.filePath(QStringLiteral("a/b")));
            QVERIFY2(QRegularExpression(pattern).match(info.fileName()).hasMatch(),
                     qPrintable(info.fileName()));
            QVERIFY(!QFileInfo::exists(temp));
        }
        QVERIFY(entriesOf(dir.path()).isEmpty());
    }

    void siblingTempPathOfRelativeTargetIsAbsolute()
    {
        const QString temp = fileio::siblingTempPath(QStringLiteral("nota.md"));
        QVERIFY(QFileInfo(temp).isAbsolute());
        QCOMPARE(QFileInfo(temp).absolutePath(), QDir::currentPath());
    }
};

QTEST_GUILESS_MAIN(TestFileIo)
#include "tst_fileio.moc"
