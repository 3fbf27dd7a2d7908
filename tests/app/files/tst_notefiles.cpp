#include "app/files/notefiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// Where note attachments go and how links to them are written.
class TestNoteFiles : public QObject
{
    Q_OBJECT

private slots:
    // The translated name wins when it exists or nothing known does; otherwise the first
    // existing folder of the known names is kept.
    void attachmentsFolder()
    {
        QTemporaryDir dir;
        QCOMPARE(notefiles::attachmentsFolder(QString()), QStringLiteral("Anexos"));
        QCOMPARE(notefiles::attachmentsFolder(dir.path()), QStringLiteral("Anexos"));
        QDir(dir.path()).mkdir(QStringLiteral("Allegati"));
        QDir(dir.path()).mkdir(QStringLiteral("Attachments"));
        QCOMPARE(notefiles::attachmentsFolder(dir.path()), QStringLiteral("Attachments"));
        QDir(dir.path()).mkdir(QStringLiteral("Anexos"));
        QCOMPARE(notefiles::attachmentsFolder(dir.path()), QStringLiteral("Anexos"));
        // A file of that name is no folder.
        QTemporaryDir other;
        QFile plain(QDir(other.path()).filePath(QStringLiteral("Attachments")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QCOMPARE(notefiles::attachmentsFolder(other.path()), QStringLiteral("Anexos"));
    }

    void linkTarget_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("target");
        QTest::newRow("plain") << "Anexos/x.png"
                               << "Anexos/x.png";
        QTest::newRow("space") << "Meus anexos/x.png"
                               << "<Meus anexos/x.png>";
        QTest::newRow("tab") << "a\tb.png"
                             << "<a\tb.png>";
        QTest::newRow("parenthesis") << "x (2).png"
                                     << "<x (2).png>";
        QTest::newRow("closing parenthesis") << "x)2.png"
                                             << "<x)2.png>";
        QTest::newRow("angle brackets") << "a<b>.png"
                                        << "<a%3Cb%3E.png>";
        QTest::newRow("no other escaping") << "a%20#b.png"
                                           << "a%20#b.png";
    }
    void linkTarget()
    {
        QFETCH(QString, path);
        QFETCH(QString, target);
        QCOMPARE(notefiles::linkTarget(path), target);
    }

    void linkText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "nota.txt"
                               << "nota.txt";
        QTest::newRow("brackets") << "[rascunho] nota.txt"
                                  << "\\[rascunho\\] nota.txt";
        QTest::newRow("backslash first") << "a\\[b"
                                         << "a\\\\\\[b";
    }
    void linkText()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QCOMPARE(notefiles::linkText(name), text);
    }
};

QTEST_GUILESS_MAIN(TestNoteFiles)
#include "tst_notefiles.moc"
