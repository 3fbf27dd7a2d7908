#include "editors/code/codeeditor.h"
#include "editors/code/codeeditorsettingssource.h"
#include "editors/code/sci.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Sci = QsciScintillaBase;

long sendTo(const CodeEditor &e, unsigned int m, long w = 0, long l = 0)
{
    return sci::send(&e, m, w, l);
}

bool writeBytes(const QString &path, const QByteArray &bytes, bool append = false)
{
    QFile f(path);
    const auto mode = append ? QIODevice::Append : (QIODevice::WriteOnly | QIODevice::Truncate);
    return f.open(mode) && f.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray encoded(const QString &text, QStringConverter::Encoding encoding, bool bom)
{
    QStringEncoder encoder(
        encoding, bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder.encode(text);
}

bool hasMarker(const CodeEditor &e, int line, int marker)
{
    return sendTo(e, Sci::SCI_MARKERGET, line) & (1 << marker);
}

void setSettings(const std::function<void(CodeEditorSettings &)> &change)
{
    CodeEditorSettings s = CodeEditorSettingsSource::instance().settings();
    change(s);
    CodeEditorSettingsSource::instance().setSettings(s);
}

} // namespace

class TestCodeEditorFiles : public QObject
{
    Q_OBJECT

private slots:
    void init() { CodeEditorSettingsSource::instance().setSettings(CodeEditorSettings{}); }

    // ---- loading and saving

    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<bool>("bom");
        QTest::addColumn<int>("lineEnding");

        const QString code = QStringLiteral("int main() {\n  return 0; // ação €\n}\n");
        const auto eols = [&code](const char *eol) {
            return QString(code).replace(u'\n', QLatin1String(eol));
        };
        using E = QStringConverter;
        QTest::newRow("utf-8 lf") << encoded(code, E::Utf8, false) << int(E::Utf8) << false << 1;
        QTest::newRow("utf-8 bom crlf")
            << encoded(eols("\r\n"), E::Utf8, true) << int(E::Utf8) << true << 0;
        QTest::newRow("utf-8 cr") << encoded(eols("\r"), E::Utf8, false) << int(E::Utf8) << false
                                  << 2;
        QTest::newRow("utf-8 no final newline")
            << encoded(code.chopped(1), E::Utf8, false) << int(E::Utf8) << false << 1;
        QTest::newRow("utf-8 bom, text only the mark")
            << QByteArray("\xEF\xBB\xBF") << int(E::Utf8) << true << 0;
        QTest::newRow("utf-16le bom, text only the mark")
            << QByteArray("\xFF\xFE") << int(E::Utf16LE) << true << 0;
        QTest::newRow("utf-8 nul bytes")
            << QByteArray("a\0bc\0\nxyz\n", 10) << int(E::Utf8) << false << 1;
        QTest::newRow("utf-16le bom crlf")
            << encoded(eols("\r\n"), E::Utf16LE, true) << int(E::Utf16LE) << true << 0;
        QTest::newRow("utf-16le bom no final newline")
            << encoded(code.chopped(1), E::Utf16LE, true) << int(E::Utf16LE) << true << 1;
        QTest::newRow("utf-16be bom lf")
            << encoded(code, E::Utf16BE, true) << int(E::Utf16BE) << true << 1;
        QTest::newRow("utf-16be bom cr")
            << encoded(eols("\r"), E::Utf16BE, true) << int(E::Utf16BE) << true << 2;
        QTest::newRow("windows-1252 crlf")
            << QByteArray("caf\xE9 \x80 \x93x\x94\r\nna\xEFve\r\n") << int(E::System) << false << 0;
        QTest::newRow("windows-1252 lf no final newline")
            << QByteArray("a\xE7\xE3o\n\xBFqu\xE9?") << int(E::System) << false << 1;
        QTest::newRow("windows-1252 cr")
            << QByteArray("\xE0\r\xE8\r") << int(E::System) << false << 2;
        QTest::newRow("empty file") << QByteArray() << int(E::Utf8) << false << 0;
    }

    void roundTrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, encoding);
        QFETCH(bool, bom);
        QFETCH(int, lineEnding);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("file.c"));
        QVERIFY(writeBytes(path, bytes));

        CodeEditor e;
        QString error;
        QVERIFY(e.loadFile(path, &error));
        QCOMPARE(int(e.encoding()), encoding);
        QCOMPARE(e.hasBom(), bom);
        QCOMPARE(e.lineEnding(), lineEnding);
        QVERIFY(!e.isModified());
        QVERIFY(!e.allText().startsWith(QChar(QChar::ByteOrderMark)));
        QCOMPARE(e.encodedText(), bytes);

        QVERIFY2(e.save(&error), qPrintable(error));
        QCOMPARE(readBytes(path), bytes);
        QVERIFY(!e.isModified());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void mixedLineEndsTakeTheDetectedOne()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("mixed.txt"));
        QVERIFY(writeBytes(path, "a\r\nb\nc\rd\r\n"));
        CodeEditor e;
        QVERIFY(e.loadFile(path));
        QCOMPARE(e.lineEnding(), 0);
        QCOMPARE(e.allText(), QStringLiteral("a\r\nb\r\nc\r\nd\r\n"));
        QVERIFY(!e.isModified());
        QVERIFY(!sendTo(e, Sci::SCI_CANUNDO));
        QVERIFY(e.save());
        QCOMPARE(readBytes(path), QByteArray("a\r\nb\r\nc\r\nd\r\n"));
    }

    void truncatedTailIsShownNotDropped_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QString>("text"); // what decodes before the cut
        using E = QStringConverter;
        QTest::newRow("utf-8 cut inside a sequence")
            << QByteArray("abc\xE2\x82") << int(E::Utf8) << QStringLiteral("abc");
        QTest::newRow("utf-16le odd byte")
            << QByteArray::fromHex("fffe610062") << int(E::Utf16LE) << QStringLiteral("a");
    }

    // A file cut off mid-character must not lose its last bytes without a trace on open + save.
    void truncatedTailIsShownNotDropped()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, encoding);
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cut.txt"));
        QVERIFY(writeBytes(path, bytes));

        CodeEditor e;
        QVERIFY(e.loadFile(path));
        QCOMPARE(int(e.encoding()), encoding);
        const auto markedCut = [&text](const QString &shown) {
            const QString rest = shown.mid(text.size());
            return shown.startsWith(text) && !rest.isEmpty()
                   && rest.count(QChar(QChar::ReplacementCharacter)) == rest.size();
        };
        QVERIFY2(markedCut(e.allText()), qPrintable(e.allText()));

        QVERIFY(e.reloadWithEncoding(QStringConverter::Encoding(encoding)));
        QVERIFY2(markedCut(e.allText()), qPrintable(e.allText()));
    }

    void nulBytesLoadWhole()
    {
        CodeEditor e;
        QVERIFY(e.loadBytes(QByteArray("ab\0cd\0ef\n", 9), QStringLiteral("/nowhere/n.bin")));
        QCOMPARE(e.allText(), QString::fromUtf8("ab\0cd\0ef\n", 9));
        QCOMPARE(sci::length(&e), 9L);
    }

    void failedSaveKeepsOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.txt"));
        QVERIFY(writeBytes(path, "old\n"));
        CodeEditor e;
        QVERIFY(e.loadFile(path));
        e.insertAt(0, 0, QStringLiteral("new "));
        QVERIFY(e.isModified());

        // a folder where the file should be
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkdir(path));
        QSignalSpy modified(&e, &CodeEditor::modificationChanged);
        QString error;
        QVERIFY(!e.save(&error));
        QVERIFY(!error.isEmpty());
        QVERIFY(QFileInfo(path).isDir());
        QVERIFY(e.isModified());
        QCOMPARE(modified.count(), 0);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
        QVERIFY(QDir().rmdir(path));

        // a missing folder: saveAs fails and the editor stays on its old file
        QVERIFY(writeBytes(path, "old\n"));
        error.clear();
        QVERIFY(!e.saveAs(dir.filePath(QStringLiteral("missing/b.txt")), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(e.filePath(), path);
        QCOMPARE(readBytes(path), QByteArray("old\n"));
        QVERIFY(e.isModified());

        QVERIFY(e.save(&error));
        QCOMPARE(readBytes(path), QByteArray("new old\n"));
    }

    void unencodableTextIsRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ansi.txt"));
        QVERIFY(writeBytes(path, "caf\xE9\n"));
        CodeEditor e;
        QVERIFY(e.loadFile(path));
        QCOMPARE(e.encoding(), QStringConverter::System);
        e.insertAt(0, 0, QStringLiteral("日本 "));
        QString error;
        QVERIFY(!e.save(&error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(readBytes(path), QByteArray("caf\xE9\n"));
        QVERIFY(e.encodedText().isEmpty());
        QVERIFY(e.isModified());

        e.setEncoding(QStringConverter::Utf8);
        QVERIFY(e.save(&error));
        QCOMPARE(readBytes(path), QStringLiteral("日本 café\n").toUtf8());
    }

    void saveAsNewBufferTakesEditorConfig()
    {
        QTemporaryDir dir;
        QVERIFY(writeBytes(dir.filePath(QStringLiteral(".editorconfig")),
                           "root = true\n[*.txt]\ncharset = utf-16le\nend_of_line = crlf\n"
                           "insert_final_newline = true\n"));
        CodeEditor e;
        e.setAllText(QStringLiteral("a\nb"));
        sendTo(e, Sci::SCI_SETEOLMODE, Sci::SC_EOL_LF);
        const QString path = dir.filePath(QStringLiteral("n.txt"));
        QVERIFY(e.saveAs(path));
        QCOMPARE(e.filePath(), path);
        QCOMPARE(readBytes(path),
                 encoded(QStringLiteral("a\r\nb\r\n"), QStringConverter::Utf16LE, true));
        QVERIFY(!e.isModified());
        QCOMPARE(e.savedText(), QStringLiteral("a\r\nb\r\n"));
    }

    void modificationSignals()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("m.txt"));
        QVERIFY(writeBytes(path, "x\n"));
        CodeEditor e;
        QVERIFY(e.loadFile(path));
        QSignalSpy spy(&e, &CodeEditor::modificationChanged);
        e.setEncoding(QStringConverter::Utf16LE);
        e.setBom(true);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), true);
        QVERIFY(e.save());
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(1).at(0).toBool(), false);
        QCOMPARE(readBytes(path), encoded(QStringLiteral("x\n"), QStringConverter::Utf16LE, true));

        e.setModified(true);
        QCOMPARE(spy.count(), 3);
        e.setModified(false);
        QCOMPARE(spy.count(), 4);
        QVERIFY(!e.isModified());
    }

    // The saved text is what was last loaded or saved, whatever the edits since; the editor
    // holds it without a second copy until the first edit.
    void savedTextFollowsLoadsAndSaves()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("s.txt"));
        QVERIFY(writeBytes(path, QStringLiteral("ação\r\nfim\r\n").toUtf8()));
        CodeEditor e;
        QVERIFY(e.loadFile(path));
        QCOMPARE(e.savedText(), QStringLiteral("ação\r\nfim\r\n"));
        e.insertAt(1, 0, QStringLiteral("meio "));
        QCOMPARE(e.savedText(), QStringLiteral("ação\r\nfim\r\n"));
        sendTo(e, Sci::SCI_UNDO);
        QCOMPARE(e.savedText(), QStringLiteral("ação\r\nfim\r\n"));
        e.insertAt(0, 0, QStringLiteral("x"));
        QVERIFY(e.save());
        QCOMPARE(e.savedText(), QStringLiteral("xação\r\nfim\r\n"));
        e.insertAt(0, 0, QStringLiteral("y"));
        QCOMPARE(e.savedText(), QStringLiteral("xação\r\nfim\r\n"));

        // A second view of the document edits the same text: the saved text stays.
        auto *view = new CodeEditor;
        view->shareDocumentWith(&e);
        view->insertAt(0, 0, QStringLiteral("z"));
        QCOMPARE(e.savedText(), QStringLiteral("xação\r\nfim\r\n"));
        QCOMPARE(view->savedText(), QStringLiteral("xação\r\nfim\r\n"));
        delete view;

        QVERIFY(e.loadFile(path));
        QCOMPARE(e.savedText(), QStringLiteral("xação\r\nfim\r\n"));
        QVERIFY(!e.isModified());
    }

    void reloadWithAnotherEncoding()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("r.txt"));
        QVERIFY(writeBytes(path, QStringLiteral("ação\r\n").toUtf8()));
        CodeEditor e;
        QVERIFY(e.loadFile(path));
        e.insertAt(0, 0, QStringLiteral("zz"));
        QVERIFY(e.reloadWithEncoding(QStringConverter::Latin1));
        QCOMPARE(e.encoding(), QStringConverter::Latin1);
        QCOMPARE(e.allText(), QString::fromLatin1(QStringLiteral("ação\r\n").toUtf8()));
        QCOMPARE(e.lineEnding(), 0);
        QVERIFY(!e.isModified());
        QVERIFY(!sendTo(e, Sci::SCI_CANUNDO));

        CodeEditor untitled;
        QVERIFY(!untitled.reloadWithEncoding(QStringConverter::Utf8));
        QVERIFY(!e.loadFile(dir.filePath(QStringLiteral("absent.txt"))));
        QCOMPARE(e.filePath(), path);
    }

    void readOnlyTextAndSharedDocument()
    {
        CodeEditor e;
        e.setReadOnlyText(QStringLiteral("def f():\n    pass\n"), QStringLiteral("old.py"));
        QVERIFY(e.isReadOnly());
        QVERIFY(e.filePath().isEmpty());
        QCOMPARE(e.languageName(), QStringLiteral("Python"));
        QVERIFY(!e.isModified());

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("s.js"));
        QVERIFY(writeBytes(path, "let a = 1;\n"));
        CodeEditor a;
        QVERIFY(a.loadFile(path));
        auto *b = new CodeEditor;
        b->shareDocumentWith(&a);
        QCOMPARE(b->filePath(), path);
        b->insertAt(0, 0, QStringLiteral("// x\n"));
        QCOMPARE(a.allText(), QStringLiteral("// x\nlet a = 1;\n"));
        delete b;
        QCOMPARE(a.allText(), QStringLiteral("// x\nlet a = 1;\n"));
    }

    // ---- follow mode

    void followGrowingFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("app.log"));
        QVERIFY(writeBytes(path, "line1\n"));
        CodeEditor e;
        QVERIFY(e.loadFile(path));
        e.setFollowMode(true);
        QVERIFY(e.isFollowMode());
        QVERIFY(e.isReadOnly());
        QSignalSpy modified(&e, &CodeEditor::modificationChanged);

        // a three-byte character written in two pieces shows once, whole
        QVERIFY(writeBytes(path, "line2 \xE2\x82", true));
        e.refreshFollowedFile();
        QCOMPARE(e.allText(), QStringLiteral("line1\nline2 "));
        QVERIFY(writeBytes(path, "\xAC\nline3\n", true));
        e.refreshFollowedFile();
        QCOMPARE(e.allText(), QStringLiteral("line1\nline2 €\nline3\n"));
        QVERIFY(hasMarker(e, 2, CodeEditor::FollowLatestMarker));
        QVERIFY(hasMarker(e, 1, CodeEditor::FollowEarlierMarker));
        QVERIFY(!hasMarker(e, 0, CodeEditor::FollowLatestMarker));
        QVERIFY(!e.isModified());
        QCOMPARE(modified.count(), 0);
        QVERIFY(e.isReadOnly());
        QCOMPARE(sci::currentPos(&e), sci::length(&e));

        // truncated: shown again from its start, without marks
        QVERIFY(writeBytes(path, "fresh\n"));
        e.refreshFollowedFile();
        QCOMPARE(e.allText(), QStringLiteral("fresh\n"));
        QCOMPARE(sendTo(e, Sci::SCI_MARKERNEXT, 0, 1 << CodeEditor::FollowLatestMarker), -1L);

        e.setFollowMode(false);
        QVERIFY(!e.isReadOnly());
        QCOMPARE(sendTo(e, Sci::SCI_MARKERNEXT, 0, 1 << CodeEditor::FollowEarlierMarker), -1L);

        sendTo(e, Sci::SCI_SETREADONLY, 1);
        e.setFollowMode(true);
        e.setFollowMode(false);
        QVERIFY(e.isReadOnly());

        CodeEditor untitled;
        untitled.setFollowMode(true);
        QVERIFY(!untitled.isFollowMode());
    }

    void followUtf16OddChunk()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("w.log"));
        QVERIFY(writeBytes(path, encoded(QStringLiteral("a\n"), QStringConverter::Utf16LE, true)));
        CodeEditor e;
        QVERIFY(e.loadFile(path));
        e.setFollowMode(true);
        const QByteArray more = encoded(QStringLiteral("bc\n"), QStringConverter::Utf16LE, false);
        QVERIFY(writeBytes(path, more.left(3), true));
        e.refreshFollowedFile();
        QCOMPARE(e.allText(), QStringLiteral("a\nb"));
        QVERIFY(writeBytes(path, more.mid(3), true));
        e.refreshFollowedFile();
        QCOMPARE(e.allText(), QStringLiteral("a\nbc\n"));
    }

    void incompleteTail_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("tail");
        using E = QStringConverter;
        QTest::newRow("two of three") << int(E::Utf8) << QByteArray("ab\xE2\x82") << 2;
        QTest::newRow("complete three") << int(E::Utf8) << QByteArray("a\xE2\x82\xAC") << 0;
        QTest::newRow("lead only") << int(E::Utf8) << QByteArray("a\xF0") << 1;
        QTest::newRow("three of four") << int(E::Utf8) << QByteArray("\xF0\x9F\x98") << 3;
        QTest::newRow("ascii") << int(E::Utf8) << QByteArray("abc") << 0;
        QTest::newRow("continuations only") << int(E::Utf8) << QByteArray("\x80\x80") << 0;
        QTest::newRow("utf-16 odd") << int(E::Utf16LE) << QByteArray("a\0b", 3) << 1;
        QTest::newRow("utf-16 even") << int(E::Utf16BE) << QByteArray("\0a", 2) << 0;
        QTest::newRow("latin-1") << int(E::Latin1) << QByteArray("\xE2") << 0;
    }

    void incompleteTail()
    {
        QFETCH(int, encoding);
        QFETCH(QByteArray, bytes);
        QFETCH(int, tail);
        CodeEditor e;
        e.setEncoding(QStringConverter::Encoding(encoding));
        QCOMPARE(e.incompleteTailLength(bytes), tail);
    }

    // ---- indentation and editorconfig

    void detectionBeatsConfigurationAndEditorConfigBeatsDetection()
    {
        QTemporaryDir dir;
        const QByteArray tabbed = "f() {\n\tg();\n\tif (x) {\n\t\th();\n\t}\n}\n";
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("a/t.c")), QByteArray())
                || QDir().mkpath(dir.filePath("a")));
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("a/t.c")), tabbed));
        CodeEditor e;
        QVERIFY(e.loadFile(dir.filePath(QStringLiteral("a/t.c"))));
        QVERIFY(sci::usesTabs(&e));
        QVERIFY(!e.isEditorConfigApplied());

        QVERIFY(writeBytes(dir.filePath(QStringLiteral("a/.editorconfig")),
                           "root = true\n[*.c]\nindent_style = space\nindent_size = 2\n"
                           "tab_width = 8\n"));
        QVERIFY(e.loadFile(dir.filePath(QStringLiteral("a/t.c"))));
        QVERIFY(e.isEditorConfigApplied());
        QVERIFY(!sci::usesTabs(&e));
        QCOMPARE(sendTo(e, Sci::SCI_GETINDENT), 2L);
        QCOMPARE(sendTo(e, Sci::SCI_GETTABWIDTH), 8L);

        QVERIFY(writeBytes(dir.filePath(QStringLiteral("a/.editorconfig")),
                           "root = true\n[*.c]\nindent_style = tab\nindent_size = 2\n"));
        QVERIFY(e.loadFile(dir.filePath(QStringLiteral("a/t.c"))));
        QVERIFY(sci::usesTabs(&e));
        QCOMPARE(sendTo(e, Sci::SCI_GETINDENT), 0L);
        QCOMPARE(sendTo(e, Sci::SCI_GETTABWIDTH), 2L);

        // switched off in the configuration: only detection is left
        setSettings([](CodeEditorSettings &s) { s.config.editorConfigEnabled = false; });
        QVERIFY(!e.isEditorConfigApplied());
        QCOMPARE(sendTo(e, Sci::SCI_GETTABWIDTH), 4L);
    }

    void emptyFileTakesEditorConfigLineEnding()
    {
        QTemporaryDir dir;
        QVERIFY(writeBytes(dir.filePath(QStringLiteral(".editorconfig")),
                           "root = true\n[*]\nend_of_line = cr\ncharset = utf-8-bom\n"));
        const QString path = dir.filePath(QStringLiteral("empty.txt"));
        QVERIFY(writeBytes(path, QByteArray()));
        CodeEditor e;
        QVERIFY(e.loadFile(path));
        QCOMPARE(e.lineEnding(), 2);
        QVERIFY(e.hasBom());
        QVERIFY(!e.isModified());
    }

    void saveCleanup()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("c.txt"));
        QVERIFY(writeBytes(path, "a  \r\nbb  \r\ncc"));
        setSettings([](CodeEditorSettings &s) {
            s.trimTrailingOnSave = true;
            s.ensureFinalNewlineOnSave = true;
        });
        CodeEditor e;
        QVERIFY(e.loadFile(path));
        e.goToLineColumn(1, 1);
        QVERIFY(e.save());
        QCOMPARE(readBytes(path), QByteArray("a\r\nbb\r\ncc\r\n"));
        int line = 0;
        int column = 0;
        e.caretPosition(&line, &column);
        QCOMPARE(line, 1);
        QCOMPARE(column, 1);
        // one undo step brings the blanks back; a second save changes nothing
        QVERIFY(e.save());
        QCOMPARE(readBytes(path), QByteArray("a\r\nbb\r\ncc\r\n"));
        e.undo();
        QCOMPARE(e.allText(), QStringLiteral("a  \r\nbb  \r\ncc"));

        CodeEditor empty;
        QVERIFY(empty.saveAs(dir.filePath(QStringLiteral("e.txt"))));
        QCOMPARE(readBytes(dir.filePath(QStringLiteral("e.txt"))), QByteArray());

        // an editorconfig "false" wins over the configuration
        QVERIFY(writeBytes(dir.filePath(QStringLiteral(".editorconfig")),
                           "root = true\n[k.txt]\ntrim_trailing_whitespace = false\n"));
        const QString kept = dir.filePath(QStringLiteral("k.txt"));
        QVERIFY(writeBytes(kept, "x  \n"));
        CodeEditor k;
        QVERIFY(k.loadFile(kept));
        QVERIFY(k.save());
        QCOMPARE(readBytes(kept), QByteArray("x  \n"));
    }

    void convertAndDetectIndentation()
    {
        CodeEditor e;
        e.setIndentation(false, 4);
        e.setAllText(QStringLiteral("a\n    b\n\t  c\n      d"));
        e.convertIndentation(true);
        QCOMPARE(e.allText(), QStringLiteral("a\n\tb\n\t  c\n\t  d"));
        QVERIFY(sci::usesTabs(&e));
        QVERIFY(e.isIndentationLocked());
        e.convertIndentation(false);
        QCOMPARE(e.allText(), QStringLiteral("a\n    b\n      c\n      d"));
        QVERIFY(!sci::usesTabs(&e));

        CodeEditor flat;
        flat.setAllText(QStringLiteral("a\nb\n"));
        QVERIFY(!flat.detectIndentation());
        QVERIFY(!flat.isIndentationLocked());
        flat.setAllText(QStringLiteral("a:\n  b\n  c\n"));
        QVERIFY(flat.detectIndentation());
        QCOMPARE(sci::indentWidth(&flat), 2);
        QVERIFY(flat.isIndentationLocked());
    }

    // ---- reactions

    void configurationChangesFollowUnlessLocked()
    {
        CodeEditor e;
        QSignalSpy indentation(&e, &CodeEditor::indentationChanged);
        setSettings([](CodeEditorSettings &s) { s.config.indentWidth = 3; });
        QCOMPARE(sci::indentWidth(&e), 3);
        QCOMPARE(indentation.count(), 1);
        // a change outside the snapshot changes nothing
        setSettings([](CodeEditorSettings &s) { s.trimTrailingOnSave = true; });
        QCOMPARE(indentation.count(), 1);
        e.setIndentation(true, 8);
        setSettings([](CodeEditorSettings &s) { s.config.indentWidth = 2; });
        QCOMPARE(sci::indentWidth(&e), 8);
    }

    void caretColumnsCountCharacters()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("ação €x"));
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        QSignalSpy moved(&e, &CodeEditor::cursorPositionChanged);
        for (int column = 1; column <= 6; ++column) {
            e.goToLineColumn(0, column);
            QCoreApplication::processEvents();
        }
        QCOMPARE(moved.count(), 6);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(moved.at(i).at(1).toInt(), i + 1);
    }

    void braceAtCaret()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("f(a[1]) }"));
        long match = 0;
        e.goToLineColumn(0, 1);
        QCOMPARE(e.braceAtCaret(&match), 1L);
        QCOMPARE(match, 6L);
        e.goToLineColumn(0, 7);
        QCOMPARE(e.braceAtCaret(&match), 6L);
        QCOMPARE(match, 1L);
        e.goToLineColumn(0, 8);
        QCOMPARE(e.braceAtCaret(&match), 8L);
        QCOMPARE(match, -1L);
        e.goToLineColumn(0, 0);
        QCOMPARE(e.braceAtCaret(&match), -1L);
        QCOMPARE(match, -1L);
    }
};

QTEST_MAIN(TestCodeEditorFiles)
#include "tst_codeeditorfiles.moc"
