#include "app/core/welcome/welcomeworkspace.h"
#include "app/store/store.h"
#include "support/realwindowprofile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void write(const QString &path, const QByteArray &bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestWelcomeWorkspace : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_app;

    QString templ(const QString &folder) const
    {
        return m_app + QStringLiteral("/data/welcome/") + folder;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(useTemporaryProfile(m_dir));
        m_app = m_dir.filePath(QStringLiteral("app"));
        write(templ(QStringLiteral("pt_BR")) + QStringLiteral("/Comece aqui.md"), "# Olá");
        write(templ(QStringLiteral("en")) + QStringLiteral("/Start here.md"), "# Hello");
        write(templ(QStringLiteral("fr")) + QStringLiteral("/Commencez ici.md"), "# Salut");
    }

    void languageChoice_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::newRow("pt_BR") << QStringLiteral("pt_BR") << QStringLiteral("pt_BR")
                               << QStringLiteral("Orvelle - Bem-Vindo");
        QTest::newRow("fr") << QStringLiteral("fr") << QStringLiteral("fr")
                            << QStringLiteral("Orvelle - Bienvenue");
        QTest::newRow("nl takes English")
            << QStringLiteral("nl") << QStringLiteral("en") << QStringLiteral("Orvelle - Welcome");
        QTest::newRow("missing German template takes Portuguese")
            << QStringLiteral("de_DE") << QStringLiteral("pt_BR")
            << QStringLiteral("Orvelle - Bem-Vindo");
        QTest::newRow("case-sensitive code")
            << QStringLiteral("FR") << QStringLiteral("en") << QStringLiteral("Orvelle - Welcome");
    }

    void languageChoice()
    {
        QFETCH(QString, language);
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QString out;
        QCOMPARE(welcomeworkspace::source(language, m_app, &out), templ(folder));
        QCOMPARE(out, name);
    }

    void noTemplatesAtAll()
    {
        QString out = QStringLiteral("unchanged");
        QVERIFY(welcomeworkspace::source(
                    QStringLiteral("en"), m_dir.filePath(QStringLiteral("none")), &out)
                    .isEmpty());
        QCOMPARE(out, QStringLiteral("unchanged"));
    }

    // Hidden files and folders stay behind; a read-only template gives files the user can edit.
    void copiesTheVisibleTree()
    {
        const QString src = m_dir.filePath(QStringLiteral("tree"));
        write(src + QStringLiteral("/a.md"));
        write(src + QStringLiteral("/sub/b.md"));
        write(src + QStringLiteral("/.hidden.md"));
        write(src + QStringLiteral("/.git/config"));
        QFile::setPermissions(src + QStringLiteral("/a.md"), QFile::ReadOwner);
        const QString dst = m_dir.filePath(QStringLiteral("copy/deep"));
        QVERIFY(welcomeworkspace::copyFolderTree(src, dst));
        QVERIFY(QFile::exists(dst + QStringLiteral("/a.md")));
        QVERIFY(QFile::exists(dst + QStringLiteral("/sub/b.md")));
        QVERIFY(!QFile::exists(dst + QStringLiteral("/.hidden.md")));
        QVERIFY(!QFile::exists(dst + QStringLiteral("/.git")));
        QVERIFY(QFile::permissions(dst + QStringLiteral("/a.md")) & QFile::WriteOwner);
        QVERIFY(!welcomeworkspace::copyFolderTree(m_dir.filePath(QStringLiteral("nothing")), dst));
    }

    // An existing destination is opened as it is, however it was changed.
    void existingDestinationIsKept()
    {
        const QString dst = m_dir.filePath(QStringLiteral("docs/Orvelle - Welcome"));
        QDir().mkpath(dst);
        QCOMPARE(welcomeworkspace::prepare(templ(QStringLiteral("en")), dst), dst);
        QVERIFY(QDir(dst).isEmpty());
        QVERIFY(welcomeworkspace::prepare(m_dir.filePath(QStringLiteral("nothing")),
                                          m_dir.filePath(QStringLiteral("docs/new")))
                    .isEmpty());
    }

    void startPage()
    {
        const QString both = m_dir.filePath(QStringLiteral("both"));
        write(both + QStringLiteral("/Welcome.html"));
        write(both + QStringLiteral("/Start here.md"));
        QCOMPARE(welcomeworkspace::pageIn(both), both + QStringLiteral("/Start here.md"));
        write(m_dir.filePath(QStringLiteral("none/readme.md")));
        QVERIFY(welcomeworkspace::pageIn(m_dir.filePath(QStringLiteral("none"))).isEmpty());
    }

    // The first run copies the template once and remembers it; later runs do nothing.
    void firstRunOnlyOnce()
    {
        Store &store = Store::instance();
        const QString docs = m_dir.filePath(QStringLiteral("Documents"));
        QVERIFY(!store.contains(QStringLiteral("lastFolder")));
        const QString made
            = welcomeworkspace::firstRun(store, QStringLiteral("pt_BR"), m_app, docs);
        QCOMPARE(made, docs + QStringLiteral("/Orvelle - Bem-Vindo"));
        QVERIFY(QFile::exists(made + QStringLiteral("/Comece aqui.md")));
        QCOMPARE(store.value(QStringLiteral("lastFolder")).toString(), made);
        QCOMPARE(store.recentWorkspaces(5).first().path, Store::workspaceKey(made));
        QVERIFY(welcomeworkspace::firstRun(store, QStringLiteral("pt_BR"), m_app, docs).isEmpty());
    }
};

QTEST_MAIN(TestWelcomeWorkspace)
#include "tst_welcomeworkspace.moc"
