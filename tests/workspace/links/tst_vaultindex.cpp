#include "workspace/aliasindex.h"
#include "workspace/links/vaultindex.h"
#include "workspace/noteindexcache.h"

#include <QtTest>

// Resolution of link targets to files of a real workspace folder.
class TestVaultIndex : public QObject
{
    Q_OBJECT

    QTemporaryDir m_profile;
    QTemporaryDir m_tmp;
    QString m_root;

    QString file(const QString &relative) const { return m_root + QLatin1Char('/') + relative; }

    void write(const QString &relative, const QByteArray &bytes = "x\n")
    {
        const QString path = file(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private slots:
    void initTestCase()
    {
        qputenv("ORVELLE_PROFILE_DIR", m_profile.path().toUtf8());
        qputenv("XDG_CACHE_HOME", m_profile.filePath("cache").toUtf8());
        m_root = QDir::cleanPath(m_tmp.filePath("ws"));
        write("projects/a.md");
        write("projects/Plan.md");
        write("Plan.md");
        write("other/b.md");
        write("deep/x/Twin.md");
        write("deep/y/Twin.md");
        write("Minutes 3.2.md");
        write("Tri.md");
        write("up/k/m/n/Tri.md");
        write("img/photo.PNG");
        write("LICENSE");
        write("docs/README.markdown");
        write("node_modules/pkg/Hidden.md");
        write("Mixed/Caps.md");
        write("Alias Holder.md");
        write("far/away/Alias Twin.md");

        noteindex::Entry holder;
        holder.path = QStringLiteral("Alias Holder.md");
        holder.aliases = {QStringLiteral("Apelido"), QStringLiteral("Comum")};
        noteindex::Entry twin;
        twin.path = QStringLiteral("far/away/Alias Twin.md");
        twin.aliases = {QStringLiteral("comum")};
        noteindex::Entry gone;
        gone.path = QStringLiteral("gone.md");
        gone.aliases = {QStringLiteral("Sumido")};
        QVERIFY(noteindex::writeCache(noteindex::cacheFile(m_root), {holder, twin, gone}));
        noteindex::clearAliasMemo();
    }

    void walkAndTables()
    {
        const notelinks::VaultIndex index(m_root);
        QCOMPARE(index.root(), m_root);
        QVERIFY(index.files().contains(file("LICENSE")));
        QVERIFY(!index.files().contains(file("node_modules/pkg/Hidden.md")));
        QVERIFY(index.notes().contains(file("docs/README.markdown")));
        QVERIFY(!index.notes().contains(file("img/photo.PNG")));
        QStringList sorted = index.files();
        std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        QCOMPARE(index.files(), sorted);
    }

    void resolve_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("expected");
        QTest::newRow("own folder first") << "projects/a.md"
                                          << "Plan"
                                          << "projects/Plan.md";
        QTest::newRow("closest by segments") << "other/b.md"
                                             << "Plan"
                                             << "Plan.md";
        QTest::newRow("tie goes to the first path") << "other/b.md"
                                                    << "Twin"
                                                    << "deep/x/Twin.md";
        QTest::newRow("fewer ups wins") << "up/k/n.md"
                                        << "Tri"
                                        << "up/k/m/n/Tri.md";
        QTest::newRow("dotted name never gets .md") << "other/b.md"
                                                    << "Minutes 3.2"
                                                    << "";
        QTest::newRow("dotted name with suffix") << "other/b.md"
                                                 << "Minutes 3.2.md"
                                                 << "Minutes 3.2.md";
        QTest::newRow("suffix case") << "other/b.md"
                                     << "plan.MD"
                                     << "Plan.md";
        QTest::newRow("folders in the target do not matter") << "other/b.md"
                                                             << "notes/Caps"
                                                             << "Mixed/Caps.md";
        QTest::newRow("relative path from the note") << "projects/a.md"
                                                     << "../other/b.md"
                                                     << "other/b.md";
        QTest::newRow("path from the root") << "other/b.md"
                                            << "projects/Plan"
                                            << "projects/Plan.md";
        QTest::newRow("leaving the root is refused") << "Plan.md"
                                                     << "../../elsewhere.md"
                                                     << "";
        QTest::newRow("extension-less file by probe only") << "Plan.md"
                                                           << "LICENSE"
                                                           << "LICENSE";
        QTest::newRow("extension-less file not by name") << "other/b.md"
                                                         << "LICENSE"
                                                         << "";
        QTest::newRow("markdown suffix") << "other/b.md"
                                         << "README"
                                         << "docs/README.markdown";
        QTest::newRow("image by file name") << "other/b.md"
                                            << "photo.png"
                                            << "img/photo.PNG";
        QTest::newRow("alias") << "other/b.md"
                               << " apelido "
                               << "Alias Holder.md";
        QTest::newRow("alias closest") << "far/n.md"
                                       << "Comum"
                                       << "far/away/Alias Twin.md";
        QTest::newRow("alias of a missing note") << "other/b.md"
                                                 << "Sumido"
                                                 << "";
        QTest::newRow("heading part not split") << "other/b.md"
                                                << "Plan#Meta"
                                                << "";
        QTest::newRow("no linking note") << ""
                                         << "Caps"
                                         << "Mixed/Caps.md";
        QTest::newRow("unknown") << "other/b.md"
                                 << "Nada"
                                 << "";
    }

    void resolve()
    {
        QFETCH(QString, from);
        QFETCH(QString, target);
        QFETCH(QString, expected);
        const notelinks::VaultIndex index(m_root);
        const QString answer = index.resolve(from.isEmpty() ? QString() : file(from), target);
        QCOMPARE(answer, expected.isEmpty() ? QString() : file(expected));
        if (!answer.isEmpty())
            QVERIFY(index.files().contains(answer));
    }

    void emptyOrMissingRoot()
    {
        for (const QString &root : {QString(), m_tmp.filePath("nope")}) {
            const notelinks::VaultIndex index(root);
            QVERIFY(index.root().isEmpty());
            QVERIFY(index.files().isEmpty());
            QVERIFY(index.notes().isEmpty());
            QCOMPARE(index.resolve(file("Plan.md"), QStringLiteral("Plan")), QString());
        }
    }

    void canonicalPath()
    {
        const notelinks::VaultIndex index(m_root);
        QCOMPARE(index.canonicalPath(file("mixed/CAPS.md")), file("Mixed/Caps.md"));
        QCOMPARE(index.canonicalPath(file("none.md")), file("none.md"));
    }
};

QTEST_MAIN(TestVaultIndex)
#include "tst_vaultindex.moc"
