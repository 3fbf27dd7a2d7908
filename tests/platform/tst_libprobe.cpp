#include "platform/libprobe.h"

#include <QtTest>

#include <dlfcn.h>

namespace {

// Whether the library at this path is in the process already, without loading it.
bool isLoaded(const QString &path)
{
    void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return false;
    dlclose(handle);
    return true;
}

QString systemLibrary(const QString &soname)
{
    for (const char *dir : {"/usr/lib/x86_64-linux-gnu", "/usr/lib64", "/usr/lib"}) {
        const QString path = QString::fromLatin1(dir) + QLatin1Char('/') + soname;
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

} // namespace

class TestLibProbe : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_oldCwd;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_oldCwd = QDir::currentPath();
    }
    void cleanupTestCase() { QDir::setCurrent(m_oldCwd); }

    void windowsNamesMapToTheLinkedLibraries_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("soname");
        QTest::newRow("zip") << "zip.dll"
                             << "libzip.so.4";
        QTest::newRow("zip, other case") << "ZIP.DLL"
                                         << "libzip.so.4";
        QTest::newRow("xlsxwriter") << "xlsxwriter.dll"
                                    << "libxlsxwriter.so.4";
        QTest::newRow("qpdf") << "qpdf30.dll"
                              << "libqpdf.so.29";
    }
    void windowsNamesMapToTheLinkedLibraries()
    {
        QFETCH(QString, name);
        QFETCH(QString, soname);
        QCOMPARE(libprobe::loaderNames(name), QStringList{soname});
        QCOMPARE(libprobe::displayName(name), soname);
        QVERIFY(libprobe::canLoad(name));
    }

    void duckDbIsLookedForAtFixedPaths()
    {
        const QStringList names = libprobe::loaderNames(QStringLiteral("duckdb.dll"));
        QVERIFY(!names.isEmpty());
        for (const QString &name : names) {
            QVERIFY2(QDir::isAbsolutePath(name), qPrintable(name));
            QVERIFY(name.endsWith(QLatin1String("/libduckdb.so")));
        }
        QCOMPARE(libprobe::displayName(QStringLiteral("duckdb.dll")),
                 QStringLiteral("libduckdb.so"));
    }

    void missingLibraryGivesFalse()
    {
        QVERIFY(!libprobe::canLoad(QStringLiteral("libno-such-library-here.so.7")));
        QVERIFY(!libprobe::canLoad(QStringLiteral("nosuch.dll")));
        QVERIFY(libprobe::loaderNames(QStringLiteral("nosuch.dll")).isEmpty());
        QVERIFY(!libprobe::canLoad(m_dir.filePath(QStringLiteral("absent.so"))));
        QVERIFY(!libprobe::canLoad(QString()));
    }

    void libraryInTheCurrentFolderIsNotFoundByName()
    {
        // A library planted in the working folder must not stand in for one found by name.
        const QString source = systemLibrary(QStringLiteral("libzip.so.4"));
        QVERIFY(!source.isEmpty());
        const QString planted = m_dir.filePath(QStringLiteral("libplanted.so"));
        QVERIFY(QFile::copy(source, planted));
        QVERIFY(QDir::setCurrent(m_dir.path()));
        QVERIFY(!libprobe::canLoad(QStringLiteral("libplanted.so")));
        QVERIFY(!isLoaded(planted));
    }

    void relativePathsAreRefused()
    {
        const QString source = systemLibrary(QStringLiteral("libzip.so.4"));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("sub")));
        const QString copy = m_dir.filePath(QStringLiteral("sub/librelative.so"));
        QVERIFY(QFile::copy(source, copy));
        QVERIFY(QDir::setCurrent(m_dir.path()));
        for (const QString &name : {QStringLiteral("sub/librelative.so"),
                                    QStringLiteral("./sub/librelative.so"),
                                    QStringLiteral("sub/../sub/librelative.so")}) {
            QVERIFY2(libprobe::loaderNames(name).isEmpty(), qPrintable(name));
            QVERIFY2(!libprobe::canLoad(name), qPrintable(name));
        }
        QVERIFY(!isLoaded(copy));
    }

    void absolutePathLoadsAndStaysLoaded()
    {
        const QString source = systemLibrary(QStringLiteral("libzip.so.4"));
        const QString copy = m_dir.filePath(QStringLiteral("libabsolute.so"));
        QVERIFY(QFile::copy(source, copy));
        QVERIFY(!isLoaded(copy));
        QVERIFY(libprobe::canLoad(m_dir.path() + QStringLiteral("/./libabsolute.so")));
        QVERIFY(isLoaded(copy));
    }
};

QTEST_GUILESS_MAIN(TestLibProbe)
#include "tst_libprobe.moc"
