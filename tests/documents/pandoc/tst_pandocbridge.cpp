#include "app/files/pathutil.h"
#include "app/files/ziparchive.h"
#include "documents/pandoc/pandocbridge.h"
#include "documents/pandoc/pandocinput.h"

#include <QtTest>

#include <QImage>
#include <QProcess>

// The bridge's own steps, and what pandoc itself does with notes prepared for it: a picture
// outside the workspace must never reach pandoc's output, whatever Markdown spells it.
class TestPandocBridge : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_workspace;
    QString m_noteDir;
    QString m_secret;
    QByteArray m_secretBytes;
    QByteArray m_insideBytes;
    std::function<bool(const QString &)> m_canRead;

    static QByteArray png(const QColor &colour, int size)
    {
        QImage image(size, size, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    static bool write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    // Runs pandoc as the note tab does: prepared Markdown on standard input, the note's folder
    // as working folder. Returns the members of the output package.
    QHash<QString, QByteArray> convert(const QString &markdown, const QString &format)
    {
        const QString target = m_dir.filePath(QStringLiteral("out.") + format);
        QFile::remove(target);
        const QString prepared = pandocinput::keepAdmittedPictures(markdown, m_noteDir, m_canRead);
        QProcess process;
        process.setWorkingDirectory(m_noteDir);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(pandocbridge::findPandoc(), pandocbridge::buildArgs(format, target));
        if (!process.waitForStarted(10000))
            return {};
        process.write(prepared.toUtf8());
        process.closeWriteChannel();
        process.waitForFinished(60000);
        QHash<QString, QByteArray> members;
        ZipArchive zip;
        if (!zip.openReadOnly(target))
            return members;
        for (const ArchiveEntry &entry : zip.entries()) {
            if (!entry.isDir)
                members.insert(entry.name, zip.read(entry.name));
        }
        return members;
    }

    bool leaks(const QHash<QString, QByteArray> &members) const
    {
        for (const QByteArray &bytes : members) {
            if (bytes == m_secretBytes || bytes.contains(m_secretBytes))
                return true;
        }
        return false;
    }

    bool hasInside(const QHash<QString, QByteArray> &members) const
    {
        for (const QByteArray &bytes : members) {
            if (bytes == m_insideBytes)
                return true;
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_workspace = m_dir.filePath(QStringLiteral("ws"));
        m_noteDir = m_workspace + QStringLiteral("/notes");
        m_secret = m_dir.filePath(QStringLiteral("outside/secret.png"));
        m_secretBytes = png(Qt::red, 7);
        m_insideBytes = png(Qt::blue, 5);
        QVERIFY(write(m_secret, m_secretBytes));
        QVERIFY(write(m_noteDir + QStringLiteral("/pic.png"), m_insideBytes));
        QVERIFY(QDir().mkpath(m_noteDir + QStringLiteral("/sub dir")));
        QVERIFY(QFile::link(m_secret, m_noteDir + QStringLiteral("/link.png")));
        const QString workspace = m_workspace;
        m_canRead = [workspace](const QString &path) {
            return pathutil::isSameOrInside(path, workspace);
        };
        if (pandocbridge::findPandoc().isEmpty())
            QSKIP("pandoc is not installed");
    }

    void findsPandoc()
    {
        const QString pandoc = pandocbridge::findPandoc();
        QVERIFY(QFileInfo(pandoc).isAbsolute());
        QVERIFY(QFileInfo(pandoc).isExecutable());
    }

    void arguments()
    {
        QCOMPARE(
            pandocbridge::buildArgs(QStringLiteral("docx"), QStringLiteral("/notas/a.docx.part")),
            (QStringList{
                "--from=markdown", "--to=docx", "--standalone", "--output=/notas/a.docx.part"}));
    }

    void commitMovesIntoPlace()
    {
        const QString temp = m_dir.filePath(QStringLiteral("c1.rtf.part"));
        const QString target = m_dir.filePath(QStringLiteral("c1.rtf"));
        QVERIFY(write(temp, "new"));
        QString error = QStringLiteral("stale");
        QVERIFY(pandocbridge::commitOutput(temp, target, &error));
        QVERIFY(!QFile::exists(temp));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("new"));

        // An existing target is replaced whole.
        QVERIFY(write(temp, "newer"));
        QVERIFY(pandocbridge::commitOutput(temp, target, nullptr));
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("newer"));
    }

    void emptyOrMissingOutputKeepsTarget()
    {
        const QString temp = m_dir.filePath(QStringLiteral("c2.rtf.part"));
        const QString target = m_dir.filePath(QStringLiteral("c2.rtf"));
        QVERIFY(write(target, "old"));
        QVERIFY(write(temp, QByteArray()));
        QString error;
        QVERIFY(!pandocbridge::commitOutput(temp, target, &error));
        QCOMPARE(error, QStringLiteral("pandoc wrote no file"));
        QVERIFY(!QFile::exists(temp));
        QVERIFY(!pandocbridge::commitOutput(temp, target, &error));
        QCOMPARE(error, QStringLiteral("pandoc wrote no file"));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("old"));
    }

    void failedReplaceKeepsTargetAndRemovesTemp()
    {
        // A folder in the target's place cannot be replaced by a file.
        const QString temp = m_dir.filePath(QStringLiteral("c3.rtf.part"));
        const QString target = m_dir.filePath(QStringLiteral("c3.rtf"));
        QVERIFY(QDir().mkpath(target + QStringLiteral("/inner")));
        QVERIFY(write(temp, "new"));
        QString error;
        QVERIFY(!pandocbridge::commitOutput(temp, target, &error));
        QCOMPARE(error, QStringLiteral("could not replace %1").arg(target));
        QVERIFY(!QFile::exists(temp));
        QVERIFY(QFileInfo(target + QStringLiteral("/inner")).isDir());
    }

    void failedWriteNamesTheTarget()
    {
        const QString temp = m_dir.filePath(QStringLiteral("c4.rtf.part"));
        const QString target = m_dir.filePath(QStringLiteral("missing-folder/c4.rtf"));
        QVERIFY(write(temp, "new"));
        QString error;
        QVERIFY(!pandocbridge::commitOutput(temp, target, &error));
        QCOMPARE(error, QStringLiteral("could not write %1").arg(target));
        QVERIFY(!QFile::exists(temp));
    }

    void sources_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("admitted");
        QTest::newRow("inside") << "pic.png" << true;
        QTest::newRow("inside, absolute") << m_noteDir + "/pic.png" << true;
        QTest::newRow("data url") << "data:image/png;base64,AAAA" << true;
        QTest::newRow("outside, absolute") << m_secret << false;
        QTest::newRow("outside, relative") << "../../outside/secret.png" << false;
        QTest::newRow("percent escapes") << "%2E%2E/%2E%2E/outside/secret.png" << false;
        QTest::newRow("character reference") << "&#46;&#46;/x.png" << false;
        QTest::newRow("yaml escape") << "\\x2e\\x2e/x.png" << false;
        QTest::newRow("markdown escape") << "\\.\\./\\.\\./outside/secret.png" << false;
        QTest::newRow("file url") << "file://" + m_secret << false;
        QTest::newRow("file url inside") << "file://" + m_noteDir + "/pic.png" << true;
        QTest::newRow("file url with host") << "file://server/share/pic.png" << false;
        QTest::newRow("remote") << "https://example.com/a.png" << false;
        QTest::newRow("protocol relative") << "//example.com/a.png" << false;
        QTest::newRow("link out of the workspace") << "link.png" << false;
        QTest::newRow("query hides the name") << "../../outside/secret.png?x" << false;
    }
    void sources()
    {
        QFETCH(QString, source);
        QFETCH(bool, admitted);
        QCOMPARE(pandocinput::isAdmittedSource(source, m_noteDir, m_canRead), admitted);
    }

    void relativeSourceNeedsAFolder()
    {
        QVERIFY(!pandocinput::isAdmittedSource(QStringLiteral("pic.png"), QString(), m_canRead));
        QVERIFY(pandocinput::isAdmittedSource(QStringLiteral("pic.png"), QString(), {}));
    }

    void preparedText_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("expected");
        const QString s = m_secret;
        QTest::newRow("admitted stays") << "![ok](pic.png \"t\"){width=5}"
                                        << "![ok](pic.png \"t\"){width=5}";
        QTest::newRow("outside becomes text") << "a ![the *alt*](" + s + " \"t\"){width=5} b"
                                              << "a the *alt* b";
        QTest::newRow("angle brackets") << "![x](<" + s + ">)"
                                        << "x";
        QTest::newRow("remote") << "![x](https://e.com/a.png)"
                                << "x";
        QTest::newRow("reference") << "![x][r]\n\n[r]: " + s << "x\n\n[r]: " + s;
        QTest::newRow("shortcut reference") << "![R]\n\n[r]: " + s << "R\n\n[r]: " + s;
        QTest::newRow("links stay") << "[x](" + s + ") [y](https://e.com)"
                                    << "[x](" + s + ") [y](https://e.com)";
        QTest::newRow("escaped bang") << "\\![x](" + s + ")"
                                      << "\\![x](" + s + ")";
        QTest::newRow("nested") << "![![a](" + s + ")](pic.png)"
                                << "![a](pic.png)";
        QTest::newRow("blank in source") << "![x](sub dir/../../../outside/secret.png)"
                                         << "x";
        QTest::newRow("html picture") << "<img alt=\"A\" src=\"" + s + "\"> t"
                                      << "A t";
        QTest::newRow("html video") << "<video poster='" + s + "'></video>"
                                    << "</video>";
        QTest::newRow("html admitted") << "<img src=\"pic.png\">"
                                       << "<img src=\"pic.png\">";
        QTest::newRow("cover image") << "---\ntitle: a\ncover-image: " + s + "\n---\n"
                                     << "---\ntitle: a\n---\n";
        QTest::newRow("style sheets") << "---\ncss:\n  - a.css\n  - " + s + "\nb: c\n---\n"
                                      << "---\nb: c\n---\n";
        QTest::newRow("admitted style sheet") << "---\ncss: a.css\n---\n"
                                              << "---\ncss: a.css\n---\n";
        QTest::newRow("unclear alt gets an escaped bang") << "![a ``](pic.png)` b](" + s + ")"
                                                          << "\\![a ``](pic.png)` b](" + s + ")";
        QTest::newRow("no picture") << "text ![not a picture] more"
                                    << "text ![not a picture] more";
    }
    void preparedText()
    {
        QFETCH(QString, markdown);
        QFETCH(QString, expected);
        QCOMPARE(pandocinput::keepAdmittedPictures(markdown, m_noteDir, m_canRead), expected);
    }

    void pandocGetsNoOutsidePicture_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("format");
        const QString s = m_secret;
        const QString r = QStringLiteral("../../outside/secret.png");
        QTest::newRow("inline") << "![x](" + s + ")"
                                << "docx";
        QTest::newRow("inline relative") << "![x](" + r + ")"
                                         << "docx";
        QTest::newRow("title and attributes") << "![x](" + s + " \"t\"){width=5}"
                                              << "docx";
        QTest::newRow("reference") << "![x][r]\n\n[r]: " + s << "docx";
        QTest::newRow("shortcut reference, other case") << "![R]\n\n[r]: " + s << "docx";
        QTest::newRow("spaced reference") << "![x] [r]\n\n[r]: " + s << "docx";
        QTest::newRow("code in the text") << "![a `]` b](" + s + ")"
                                          << "docx";
        QTest::newRow("html in the text") << "![a <b t=\"](pic.png)\"> c](" + s + ")"
                                          << "docx";
        QTest::newRow("comment in the text") << "![a <!-- ](pic.png) --> c](" + s + ")"
                                             << "docx";
        QTest::newRow("maths in the text") << "![a $]$ b](" + s + ")"
                                           << "docx";
        QTest::newRow("double backticks") << "![a ``](pic.png)` b](" + s + ")"
                                          << "docx";
        QTest::newRow("blank lines in the text") << "![a\n\n\n# h\n\nb](" + s + ")"
                                                 << "docx";
        QTest::newRow("percent escapes") << "![x](%2E%2E/%2E%2E/outside/secret.png)"
                                         << "docx";
        QTest::newRow("character references") << "![x](&#46;&#46;/&#46;&#46;/outside/secret.png)"
                                              << "docx";
        QTest::newRow("file url") << "![x](file://" + s + ")"
                                  << "docx";
        QTest::newRow("query and fragment") << "![x](" + s + "?a#b)"
                                            << "docx";
        QTest::newRow("blank in the source") << "![x](sub dir/" + r + ")"
                                             << "docx";
        QTest::newRow("link in the workspace") << "![x](link.png)"
                                               << "docx";
        QTest::newRow("nested") << "![![a](" + s + ")](pic.png)"
                                << "docx";
        QTest::newRow("inside a link") << "[![a](" + s + ")](https://e.com)"
                                       << "docx";
        QTest::newRow("in the title") << "---\ntitle: \"![t](" + s + ")\"\n---\n\nx"
                                      << "docx";
        QTest::newRow("yaml escape in the title")
            << "---\ntitle: \"![t](\\x2e\\x2e/\\x2e\\x2e/outside/secret.png)\"\n---\n\nx"
            << "docx";
        QTest::newRow("fenced after a paragraph") << "text\n```\nB\n\n```\n![x](" + s + ")\n```"
                                                  << "docx";
        QTest::newRow("raw html picture")
            << "---\ntitle: a\n---\n\n<img alt=\">\" src=\"" + s + "\">"
            << "epub";
        QTest::newRow("raw html video") << "---\ntitle: a\n---\n\n<video src=\"" + s + "\"></video>"
                                        << "epub";
        QTest::newRow("cover image") << "---\ntitle: a\ncover-image: " + s + "\n---\n\nx"
                                     << "epub";
        QTest::newRow("style sheet") << "---\ntitle: a\ncss: " + s + "\n---\n\nx"
                                     << "epub";
    }
    void pandocGetsNoOutsidePicture()
    {
        QFETCH(QString, markdown);
        QFETCH(QString, format);
        const QHash<QString, QByteArray> members = convert(markdown, format);
        QVERIFY2(!leaks(members),
                 qPrintable(pandocinput::keepAdmittedPictures(markdown, m_noteDir, m_canRead)));
    }

    void picturesReachingTooFarAreEscaped()
    {
        // Every "![" is looked at only so far; one whose text runs on past that is uncertain.
        const QString text = QStringLiteral("![a ").repeated(20000) + QStringLiteral("](")
                             + m_secret + QStringLiteral(")");
        const QString prepared = pandocinput::keepAdmittedPictures(text, m_noteDir, m_canRead);
        QVERIFY(prepared.startsWith(QStringLiteral("\\![a ")));
        QVERIFY(!prepared.contains(QStringLiteral(" ![")));
    }

    void pandocStillEmbedsAdmittedPictures()
    {
        const QHash<QString, QByteArray> members
            = convert(QStringLiteral("![ok](pic.png) and ![no](") + m_secret + QStringLiteral(")"),
                      QStringLiteral("docx"));
        QVERIFY(!members.isEmpty());
        QVERIFY(hasInside(members));
        QVERIFY(!leaks(members));
    }

    void unpreparedNoteWouldLeak()
    {
        // The measure of the tests above: pandoc embeds an outside picture when left alone.
        const QString target = m_dir.filePath(QStringLiteral("raw.docx"));
        QProcess process;
        process.setWorkingDirectory(m_noteDir);
        process.start(pandocbridge::findPandoc(),
                      pandocbridge::buildArgs(QStringLiteral("docx"), target));
        QVERIFY(process.waitForStarted(10000));
        process.write((QStringLiteral("![x](") + m_secret + QStringLiteral(")")).toUtf8());
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(60000));
        ZipArchive zip;
        QVERIFY(zip.openReadOnly(target));
        QHash<QString, QByteArray> members;
        for (const ArchiveEntry &entry : zip.entries())
            members.insert(entry.name, zip.read(entry.name));
        QVERIFY(leaks(members));
    }
};

QTEST_GUILESS_MAIN(TestPandocBridge)
#include "tst_pandocbridge.moc"
