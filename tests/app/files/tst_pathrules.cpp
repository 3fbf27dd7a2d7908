#include "app/files/gitlocate.h"
#include "app/files/pathjail.h"
#include "app/files/pathutil.h"
#include "app/files/scriptrun.h"
#include "app/files/workspacefiles.h"
#include "app/files/workspacepath.h"

#include <QtTest>

class TestPathRules : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;
    QString m_base; // canonical temporary folder
    QString m_root; // m_base + "/root"

    static void makeFile(const QString &path, QFileDevice::Permissions perms = {})
    {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        if (perms)
            QVERIFY(f.setPermissions(perms));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        m_base = QFileInfo(m_tmp.path()).canonicalFilePath();
        m_root = m_base + "/root";
        // root/          sub/inside.md  notes/  inside -> root/sub   out -> ../outside
        //                loop -> loop   dangling -> ../outside/new   upout -> ../outside/dir
        // root2/  Root/  outside/dir/file.md
        QVERIFY(QDir().mkpath(m_root + "/sub"));
        QVERIFY(QDir().mkpath(m_root + "/notes"));
        QVERIFY(QDir().mkpath(m_base + "/root2"));
        QVERIFY(QDir().mkpath(m_base + "/Root"));
        QVERIFY(QDir().mkpath(m_base + "/outside/dir"));
        makeFile(m_root + "/sub/inside.md");
        makeFile(m_base + "/outside/dir/file.md");
        QVERIFY(QFile::link(m_root + "/sub", m_root + "/inside"));
        QVERIFY(QFile::link("../outside", m_root + "/out"));
        QVERIFY(QFile::link("../outside/dir", m_root + "/upout"));
        QVERIFY(QFile::link("loop", m_root + "/loop"));
        QVERIFY(QFile::link("../outside/new", m_root + "/dangling"));
    }

    void sameOrInside_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("inside");
        const QString r = "/ROOT";
        QTest::newRow("empty folder, empty path") << QString() << QString() << false;
        QTest::newRow("empty folder") << r << QString() << false;
        QTest::newRow("same") << r << r << true;
        QTest::newRow("folder with trailing slash") << r + "/sub" << r + "/" << true;
        QTest::newRow("same with trailing slash") << r << r + "/" << true;
        QTest::newRow("child") << r + "/sub/inside.md" << r << true;
        QTest::newRow("missing child") << r + "/notes/new/deep.md" << r << true;
        QTest::newRow("dot-dot out") << r + "/../x" << r << false;
        QTest::newRow("dot-dot within") << r + "/sub/../notes" << r << true;
        QTest::newRow("prefix sibling") << "/BASE/root2/a" << r << false;
        QTest::newRow("case sibling") << "/BASE/Root/a" << r << false;
        QTest::newRow("parent") << "/BASE" << r << false;
        QTest::newRow("link out") << r + "/out/dir/file.md" << r << false;
        QTest::newRow("link within") << r + "/inside/inside.md" << r << true;
        QTest::newRow("link then dot-dot") << r + "/upout/../dir" << r << false;
        QTest::newRow("dangling link out") << r + "/dangling" << r << false;
        QTest::newRow("link loop") << r + "/loop/x" << r << false;
        QTest::newRow("folder reached through link")
            << "/BASE/outside/dir/file.md" << r + "/upout" << true;
    }

    void sameOrInside()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QFETCH(bool, inside);
        path.replace("/ROOT", m_root).replace("/BASE", m_base);
        folder.replace("/ROOT", m_root).replace("/BASE", m_base);
        QCOMPARE(pathutil::isSameOrInside(path, folder), inside);
    }

    void canonicalFormFollowsTheSystem()
    {
        // "upout/.." is the link target's parent, not the root
        QCOMPARE(pathutil::canonicalForm(m_root + "/upout/../dir/file.md"),
                 m_base + "/outside/dir/file.md");
        QCOMPARE(pathutil::canonicalForm(m_root + "/missing/../sub//./inside.md"),
                 m_root + "/sub/inside.md");
        QCOMPARE(pathutil::canonicalForm(m_root + "/loop"), QString());
    }

    // The clean form works on the letters alone: a link is kept, not followed.
    void cleanAbsoluteAndSamePath_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("dot-dot") << "/ROOT/sub/../notes" << "/ROOT/notes" << true;
        QTest::newRow("dot and double slash") << "/ROOT/./sub//inside.md"
                                              << "/ROOT/sub/inside.md" << true;
        QTest::newRow("link not followed") << "/ROOT/inside/inside.md" << "/ROOT/sub/inside.md"
                                           << false;
        QTest::newRow("relative") << "." << QDir::currentPath() << true;
        QTest::newRow("empty") << QString() << QString() << false;
        QTest::newRow("in-app link") << "orvelle://graph" << "orvelle://graph" << true;
        QTest::newRow("in-app link and a file") << "orvelle://graph" << "/ROOT/graph" << false;
    }
    void cleanAbsoluteAndSamePath()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        for (QString *path : {&a, &b})
            path->replace("/ROOT", m_root).replace("/BASE", m_base);
        QCOMPARE(pathutil::samePath(a, b), same);
        QCOMPARE(pathutil::samePath(b, a), same);
        if (!a.contains("://"))
            QCOMPARE(pathutil::cleanTarget(a), pathutil::cleanAbsolute(a));
        else
            QCOMPARE(pathutil::cleanTarget(a), a);
    }

    void cleanAbsoluteSpelling()
    {
        QCOMPARE(pathutil::cleanAbsolute(QString()), QString());
        QCOMPARE(pathutil::cleanAbsolute(m_root + "/inside/../x/"), m_root + "/x");
        QCOMPARE(pathutil::cleanAbsolute("sub/./a.md"), QDir::currentPath() + "/sub/a.md");
        QCOMPARE(pathutil::cleanTarget("orvelle://dbobject?x=1"),
                 QStringLiteral("orvelle://dbobject?x=1"));
    }

    void jail_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("mustExist");
        QTest::addColumn<bool>("allowMissing");
        QTest::addColumn<QString>("expected"); // empty: refused
        QTest::newRow("escape") << "../outside.md" << false << false << QString();
        QTest::newRow("escape to sibling prefix") << "../root2/x" << false << true << QString();
        QTest::newRow("escape to case sibling") << "../Root/x" << false << true << QString();
        QTest::newRow("dot-dot inside")
            << "sub/../inside.md" << false << false << "/ROOT/inside.md";
        QTest::newRow("existing") << "sub/inside.md" << true << false << "/ROOT/sub/inside.md";
        QTest::newRow("root itself") << "." << true << false << "/ROOT";
        QTest::newRow("new file, folder exists")
            << "notes/new.md" << false << false << "/ROOT/notes/new.md";
        QTest::newRow("new file, must exist") << "notes/new.md" << true << false << QString();
        QTest::newRow("missing ancestors refused") << "a/b/new.md" << false << false << QString();
        QTest::newRow("missing ancestors allowed")
            << "a/b/new.md" << false << true << "/ROOT/a/b/new.md";
        QTest::newRow("absolute inside")
            << "/ROOT/sub/inside.md" << true << false << "/ROOT/sub/inside.md";
        QTest::newRow("absolute outside")
            << "/BASE/outside/dir/file.md" << true << false << QString();
        QTest::newRow("through link out") << "out/dir/file.md" << true << false << QString();
        QTest::newRow("new file through link out")
            << "out/dir/new.md" << false << false << QString();
        QTest::newRow("through link within")
            << "inside/inside.md" << true << false << "/ROOT/sub/inside.md";
        QTest::newRow("link then dot-dot") << "upout/../dir/file.md" << false << false << QString();
        QTest::newRow("dangling link out") << "dangling" << false << false << QString();
        QTest::newRow("link loop") << "loop/x" << false << true << QString();
    }

    void jail()
    {
        QFETCH(QString, path);
        QFETCH(bool, mustExist);
        QFETCH(bool, allowMissing);
        QFETCH(QString, expected);
        path.replace("/ROOT", m_root).replace("/BASE", m_base);
        expected.replace("/ROOT", m_root).replace("/BASE", m_base);
        QCOMPARE(pathjail::resolve(m_root, path, mustExist, allowMissing), expected);
        QCOMPARE(pathjail::resolveCanonical(m_root + "/sub/..", path, mustExist, allowMissing),
                 expected);
    }

    void jailRootMissing()
    {
        QCOMPARE(pathjail::resolveCanonical(m_base + "/nowhere", "x", false, true), QString());
        QCOMPARE(pathjail::resolveCanonical(QString(), "x", false, true), QString());
        QCOMPARE(pathjail::resolve(QString(), "x", false, true), QString());
    }

    void resolveInsideKeepsTheCallersSpelling()
    {
        // a root reached through a link: the answer is spelt from the link, cleaned
        const QString alias = m_base + "/alias";
        QVERIFY(QFile::link(m_root, alias));
        QCOMPARE(workspacepath::resolveInside(alias + "/", "sub/./../sub/inside.md", true),
                 alias + "/sub/inside.md");
        QCOMPARE(workspacepath::resolveInside(alias, "notes/new.md", false),
                 alias + "/notes/new.md");
        QCOMPARE(workspacepath::resolveInside(alias, "notes/new.md", true), QString());
        QCOMPARE(workspacepath::resolveInside(alias, "../outside.md", false), QString());
        QCOMPARE(workspacepath::resolveInside(alias, "a/b/new.md", false), QString());
        QCOMPARE(workspacepath::resolveInside(m_base + "/nowhere", "x", false), QString());
    }

    void resolveInsideChecksTheTextItReturns()
    {
        // In a root of its own: "l/../x" resolves (through l) to a/x inside the root, but
        // its cleaned text "x" is a link that leads out.
        const QString root = m_base + "/jail2";
        QVERIFY(QDir().mkpath(root + "/a/b"));
        makeFile(root + "/a/x");
        QVERIFY(QFile::link(root + "/a/b", root + "/l"));
        QVERIFY(QFile::link(m_base + "/outside/dir/file.md", root + "/x"));
        QCOMPARE(pathjail::resolve(root, "l/../x", true, false), root + "/a/x");
        QCOMPARE(workspacepath::resolveInside(root, "l/../x", true), QString());
    }

    void realPath()
    {
        QCOMPARE(workspacefiles::realPath(QString()), QString());
        QCOMPARE(workspacefiles::realPath(m_root + "/missing"), QString());
        QCOMPARE(workspacefiles::realPath(m_root + "/inside"), m_root + "/sub");
        QCOMPARE(workspacefiles::realPath(m_root + "/sub/../inside/"), m_root + "/sub");
        QCOMPARE(workspacefiles::realPath(m_root + "/loop"), QString());

        // a chain of links resolves to the last target
        QString previous = m_root + "/sub";
        for (int i = 0; i < 9; ++i) {
            const QString link = m_base + QStringLiteral("/chain%1").arg(i);
            QVERIFY(QFile::link(previous, link));
            previous = link;
        }
        QCOMPARE(workspacefiles::realPath(previous), m_root + "/sub");
    }

    void isLink()
    {
        QVERIFY(workspacefiles::isLink(QFileInfo(m_root + "/inside")));
        QVERIFY(workspacefiles::isLink(QFileInfo(m_root + "/dangling")));
        QVERIFY(!workspacefiles::isLink(QFileInfo(m_root + "/sub")));
    }

    void networkLocation_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("network");
        QTest::newRow("file three slashes") << "file:///C:/x" << false;
        QTest::newRow("localhost") << "file://localhost/C:/x" << false;
        QTest::newRow("LOCALHOST") << "  FILE://LocalHost/x" << false;
        QTest::newRow("drive as host") << "file://C:/x" << false;
        QTest::newRow("empty host") << "file://" << false;
        QTest::newRow("server") << "file://server/share" << true;
        QTest::newRow("backslash server") << "file:\\\\server\\share" << true;
        QTest::newRow("four slashes") << "file:////server/share" << true;
        QTest::newRow("one slash") << "file:/home/x" << false;
        QTest::newRow("unc") << "\\\\server\\share" << true;
        QTest::newRow("double slash") << "//server/x" << true;
        QTest::newRow("mixed") << " /\\server" << true;
        QTest::newRow("local absolute") << "/home/x" << false;
        QTest::newRow("one char") << "/" << false;
        QTest::newRow("empty") << "" << false;
    }

    void networkLocation()
    {
        QFETCH(QString, text);
        QFETCH(bool, network);
        QCOMPARE(workspacefiles::isNetworkLocation(text), network);
    }

    void gitRoot()
    {
        const QString repo = m_base + "/repo";
        QVERIFY(QDir().mkpath(repo + "/.git"));
        QVERIFY(QDir().mkpath(repo + "/src/deep"));
        makeFile(repo + "/src/deep/file.txt");
        QCOMPARE(workspacefiles::findGitRoot(repo + "/src/deep/file.txt"), repo);
        QCOMPARE(workspacefiles::findGitRoot(repo + "/src/./deep/../deep"), repo);
        QCOMPARE(workspacefiles::findGitRoot(repo), repo);

        // a linked worktree has a ".git" file
        const QString worktree = repo + "/src/wt";
        QVERIFY(QDir().mkpath(worktree));
        makeFile(worktree + "/.git");
        QCOMPARE(workspacefiles::findGitRoot(worktree + "/missing.txt"), worktree);

        QCOMPARE(workspacefiles::findGitRoot(m_root + "/sub"), QString());
        QCOMPARE(workspacefiles::findGitRoot(QString()), QString());
    }

    void executableLookup()
    {
        const QString first = m_base + "/bin1";
        const QString second = m_base + "/bin2";
        const auto exec = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
        const auto plain
            = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther;
        makeFile(first + "/orvtool", plain);       // no execute bit: skipped
        QVERIFY(QDir().mkpath(first + "/orvdir")); // a folder: skipped
        makeFile(second + "/orvtool", exec);
        makeFile(second + "/orvdir", exec);
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", (first + "::" + second).toLocal8Bit());

        QCOMPARE(scriptrun::searchPath("orvtool"), second + "/orvtool");
        QCOMPARE(scriptrun::searchPath("orvdir"), second + "/orvdir");
        QCOMPARE(scriptrun::searchPath(second + "/orvtool"), second + "/orvtool");
        QCOMPARE(scriptrun::searchPath(first + "/orvtool"), QString());
        QCOMPARE(scriptrun::searchPath("orvmissing"), QString());

        QVERIFY(!scriptrun::cachedExecutable("orvtool").has_value());
        QCOMPARE(scriptrun::findExecutable("orvtool"), second + "/orvtool");
        QCOMPARE(scriptrun::cachedExecutable("orvtool"),
                 std::optional<QString>(second + "/orvtool"));
        QCOMPARE(scriptrun::findExecutable("orvmissing"), QString());
        QCOMPARE(scriptrun::cachedExecutable("orvmissing"), std::optional<QString>(QString()));
        QCOMPARE(scriptrun::cachedExecutable(QString()), std::optional<QString>(QString()));
        QCOMPARE(scriptrun::findExecutable(QString()), QString());

        // installed later: found only after the refresh
        makeFile(first + "/orvmissing", exec);
        QVERIFY(QFile::setPermissions(first + "/orvtool", exec));
        QCOMPARE(scriptrun::findExecutable("orvmissing"), QString());
        QCOMPARE(scriptrun::findExecutable("orvtool"), second + "/orvtool");
        scriptrun::refreshPathFromRegistry();
        QVERIFY(!scriptrun::cachedExecutable("orvtool").has_value());
        QCOMPARE(scriptrun::findExecutable("orvmissing"), first + "/orvmissing");
        QCOMPARE(scriptrun::findExecutable("orvtool"), first + "/orvtool");

        qputenv("PATH", oldPath);
    }

    void platformNamesAndLocations()
    {
        const QString bin = m_base + "/bin3";
        const auto exec = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
        makeFile(bin + "/python3", exec);
        makeFile(bin + "/pwsh", exec);
        makeFile(bin + "/bash", exec);
        makeFile(bin + "/git", exec);
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", bin.toLocal8Bit());
        // "python" and "powershell" stand for the names Debian gives them.
        QCOMPARE(scriptrun::searchPath("python"), bin + "/python3");
        QCOMPARE(scriptrun::searchPath("py"), bin + "/python3");
        QCOMPARE(scriptrun::searchPath("powershell"), bin + "/pwsh");
        QCOMPARE(scriptrun::findBash(), bin + "/bash");
        QCOMPARE(gitlocate::find(), bin + "/git");
        makeFile(bin + "/python", exec);
        QCOMPARE(scriptrun::searchPath("python"), bin + "/python");

        // With an empty PATH only absolute paths are found; git still has its usual places.
        qputenv("PATH", "");
        QCOMPARE(scriptrun::searchPath("bash"), QString());
        QCOMPARE(scriptrun::findBash(), QString());
        QCOMPARE(scriptrun::searchPath(bin + "/bash"), bin + "/bash");
        QString usual;
        for (const char *candidate : {"/usr/local/bin/git", "/usr/bin/git"}) {
            if (usual.isEmpty() && QFileInfo(candidate).isExecutable())
                usual = QString::fromLatin1(candidate);
        }
        QCOMPARE(gitlocate::find(), usual);
        qputenv("PATH", oldPath);
    }
};

QTEST_GUILESS_MAIN(TestPathRules)
#include "tst_pathrules.moc"
