#include "app/files/linkrewrite.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

using linkrewrite::LinkRename;

class TestLinkRewrite : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    QString path(const QString &rel) const { return dir.filePath(rel); }

    LinkRename rename(const QString &oldRel, const QString &newRel)
    {
        return linkrewrite::makeLinkRename(dir.path(), path(oldRel), path(newRel), nullptr);
    }

    static QByteArray readAll(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static void write(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

private slots:
    void renameRecord()
    {
        bool ok = false;
        LinkRename r = linkrewrite::makeLinkRename(
            dir.path(), path("pasta/Old.MD"), path("pasta/New.markdown"), &ok);
        QVERIFY(ok);
        QCOMPARE(r.oldName, QString("Old"));
        QCOMPARE(r.newName, QString("New"));
        QCOMPARE(r.oldRel, QString("pasta/Old"));
        QCOMPARE(r.newRel, QString("pasta/New"));

        // A move without a new name, a folder, a non-note and a target outside the root.
        linkrewrite::makeLinkRename(dir.path(), path("A.md"), path("sub/A.md"), &ok);
        QVERIFY(!ok);
        linkrewrite::makeLinkRename(dir.path(), path("pasta"), path("outra"), &ok);
        QVERIFY(!ok);
        linkrewrite::makeLinkRename(dir.path(), path("a.txt"), path("b.txt"), &ok);
        QVERIFY(!ok);
        linkrewrite::makeLinkRename(dir.path(), path("A.md"), "/tmp/elsewhere/B.md", &ok);
        QVERIFY(!ok);
        QCOMPARE(linkrewrite::stripNoteExtension("x.markdown.md"), QString("x.markdown"));
    }

    void rewrite_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "ver [[Old]] aqui"
                               << "ver [[New]] aqui";
        QTest::newRow("case and alias") << "[[old|texto]]"
                                        << "[[New|texto]]";
        QTest::newRow("heading") << "[[Old#Seção]]"
                                 << "[[New#Seção]]";
        QTest::newRow("block and alias") << "[[Old#^bloco|x]]"
                                         << "[[New#^bloco|x]]";
        QTest::newRow("embed with extension") << "![[Old.md]]"
                                              << "![[New]]";
        QTest::newRow("spaces") << "[[ Old.md ]]"
                                << "[[New]]";
        QTest::newRow("relative to root") << "[[pasta/Old]]"
                                          << "[[pasta/New]]";
        QTest::newRow("markdown link kept") << "[Old](Old.md) [[Old]]"
                                            << "[Old](Old.md) [[New]]";
        QTest::newRow("other names kept") << "[[Older]] [[x/Old]] [[./Old]]"
                                          << "[[Older]] [[x/Old]] [[./Old]]";
        QTest::newRow("no brackets") << "Old is mentioned"
                                     << "Old is mentioned";
        QTest::newRow("nested kept") << "[[[Old]]]"
                                     << "[[[New]]]";
    }

    void rewrite()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const QList<LinkRename> renames{rename("pasta/Old.md", "pasta/New.md")};
        QCOMPARE(linkrewrite::reescreveLinks(path("other.md"), text, renames), expected);
    }

    void selfLinkAndOrder()
    {
        const QList<LinkRename> renames{rename("A.md", "B.md"), rename("C.md", "D.md")};
        // The renamed note keeps its links to its old name; others follow both renames.
        QCOMPARE(linkrewrite::reescreveLinks(path("B.md"), "[[A]] [[C]]", renames),
                 QString("[[A]] [[D]]"));
        QCOMPARE(linkrewrite::reescreveLinks(path("x.md"), "[[a]] [[c|y]]", renames),
                 QString("[[B]] [[D|y]]"));
    }

    void candidates()
    {
        QTemporaryDir root;
        QDir(root.path()).mkpath("sub");
        QDir(root.path()).mkpath("node_modules");
        write(root.filePath("sub/links.md"), "[[A]]");
        write(root.filePath("plain.md"), "A sem link [[Outra]]");
        write(root.filePath("node_modules/x.md"), "[[A]]");
        write(root.filePath("text.txt"), "[[A]]");
        bool ok = false;
        const LinkRename r = linkrewrite::makeLinkRename(
            root.path(), root.filePath("A.md"), root.filePath("B.md"), &ok);
        QVERIFY(ok);
        QCOMPARE(linkrewrite::findCandidates(root.path(), {r}),
                 QStringList{root.filePath("sub/links.md")});
    }

    void rewriteFiles()
    {
        const QList<LinkRename> renames{rename("A.md", "B.md")};

        const QString utf8 = path("utf8.md");
        write(utf8, "Título [[A]]\r\n[link](A.md)\r\n");
        QCOMPARE(linkrewrite::rewriteNoteFile(utf8, renames), linkrewrite::Rewritten);
        QCOMPARE(readAll(utf8), QByteArray("Título [[B]]\r\n[link](A.md)\r\n"));
        QCOMPARE(linkrewrite::rewriteNoteFile(utf8, renames), linkrewrite::Unchanged);

        // UTF-16 keeps its encoding and its mark.
        const QString utf16 = path("utf16.md");
        QStringEncoder enc(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        write(utf16, enc.encode(QString("ação [[A]]\n")));
        QCOMPARE(linkrewrite::rewriteNoteFile(utf16, renames), linkrewrite::Rewritten);
        QStringEncoder enc2(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        QCOMPARE(readAll(utf16), QByteArray(enc2.encode(QString("ação [[B]]\n"))));

        // An ANSI note cannot hold the new name: it is left as it was.
        const QString ansi = path("ansi.md");
        const QByteArray ansiBytes("caf\xE9 [[A]]\n");
        write(ansi, ansiBytes);
        const LinkRename toGreek = rename("A.md", "\u03A9mega.md");
        QCOMPARE(linkrewrite::rewriteNoteFile(ansi, {toGreek}), linkrewrite::Lossy);
        QCOMPARE(readAll(ansi), ansiBytes);
        QCOMPARE(linkrewrite::rewriteNoteFile(ansi, renames), linkrewrite::Rewritten);
        QCOMPARE(readAll(ansi), QByteArray("caf\xE9 [[B]]\n"));

        const QString binary = path("bin.md");
        write(binary, QByteArray("[[A]]\0x", 7));
        QCOMPARE(linkrewrite::rewriteNoteFile(binary, renames), linkrewrite::Binary);
        QCOMPARE(linkrewrite::rewriteNoteFile(path("missing.md"), renames),
                 linkrewrite::Unreadable);
    }
};

QTEST_MAIN(TestLinkRewrite)
#include "tst_linkrewrite.moc"
