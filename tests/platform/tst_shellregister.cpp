#include "platform/shellregister.h"

#include <QtTest>

class TestShellRegister : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static void write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private slots:
    void initTestCase()
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("data"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("config"))));
        QVERIFY(ShellRegister::applicationFile().startsWith(m_home.path()));
    }

    void registrationRoundTrip()
    {
        // Another program's choices in mimeapps.list stay.
        write(ShellRegister::mimeAppsFile(),
              "[Default Applications]\ntext/plain=editor.desktop\n\n[Added Associations]\n"
              "image/png=viewer.desktop;\n");
        const QString exe = m_home.filePath(QStringLiteral("Meus Programas/or$vel\"le%x"));
        QVERIFY(ShellRegister::registerAll(exe));
        QCOMPARE(ShellRegister::registeredExecutable(), exe);
        const QByteArray app = read(ShellRegister::applicationFile());
        QVERIFY(app.contains("x-scheme-handler/orvelle;"));
        QVERIFY(app.contains("text/markdown;"));
        QVERIFY(read(ShellRegister::folderVerbFile()).contains("MimeType=inode/directory;"));
        // The icon the entry names is installed beside it, and draws.
        QVERIFY(app.contains("Icon=" + ShellRegister::desktopId().toUtf8() + "\n"));
        QVERIFY(read(ShellRegister::iconFile()).contains("<svg"));
        QVERIFY(!ShellRegister::appIcon().pixmap(64, 64).isNull());
        const QByteArray mime = read(ShellRegister::mimeAppsFile());
        QVERIFY(mime.contains(
            "text/plain=editor.desktop\nx-scheme-handler/orvelle=io.orvelle.Orvelle.desktop\n"));
        QVERIFY(mime.contains("image/png=viewer.desktop;"));

        // The registration of another copy that still exists is left alone; a gone one is
        // taken over.
        write(exe, "#!/bin/sh\n");
        QVERIFY(!ShellRegister::ensureRegistered());
        QCOMPARE(ShellRegister::registeredExecutable(), exe);
        QFile::remove(exe);
        QVERIFY(ShellRegister::ensureRegistered());
        QCOMPARE(ShellRegister::registeredExecutable(),
                 QDir::toNativeSeparators(QCoreApplication::applicationFilePath()));
        QVERIFY(ShellRegister::ensureRegistered());

        QVERIFY(ShellRegister::unregisterAll());
        QVERIFY(!QFileInfo::exists(ShellRegister::applicationFile()));
        QVERIFY(!QFileInfo::exists(ShellRegister::iconFile()));
        QVERIFY(!read(ShellRegister::mimeAppsFile()).contains("orvelle"));
        QVERIFY(read(ShellRegister::mimeAppsFile()).contains("text/plain=editor.desktop"));
    }

    void startAtLogin()
    {
        QVERIFY(ShellRegister::setStartWithWindows(false));
        QVERIFY(!ShellRegister::isStartWithWindows());
        QVERIFY(ShellRegister::setStartWithWindows(true));
        QVERIFY(ShellRegister::isStartWithWindows());
        QVERIFY(read(ShellRegister::autostartFile()).contains("\" --tray\n"));
        // Switched off by the desktop's own settings.
        write(ShellRegister::autostartFile(),
              read(ShellRegister::autostartFile()) + "Hidden=true\n");
        QVERIFY(!ShellRegister::isStartWithWindows());
        QVERIFY(ShellRegister::setStartWithWindows(true));
        QVERIFY(ShellRegister::isStartWithWindows());
        QVERIFY(ShellRegister::setStartWithWindows(false));
        QVERIFY(!QFileInfo::exists(ShellRegister::autostartFile()));
    }

    void testModeTouchesNothing()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(!ShellRegister::registerAll());
        QVERIFY(!ShellRegister::ensureRegistered());
        QVERIFY(!ShellRegister::unregisterAll());
        QStandardPaths::setTestModeEnabled(false);
    }
};

QTEST_MAIN(TestShellRegister)
#include "tst_shellregister.moc"
