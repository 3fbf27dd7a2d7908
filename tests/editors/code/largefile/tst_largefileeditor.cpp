#include "editors/code/largefile/largefileeditor.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

namespace {

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray all(const LargeFileEditor &e)
{
    return e.contentBytes(0, e.contentLength());
}

void press(LargeFileEditor &e,
           int key,
           Qt::KeyboardModifiers mods = Qt::NoModifier,
           const QString &text = QString())
{
    QKeyEvent event(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(&e, &event);
}

void type(LargeFileEditor &e, const QString &text)
{
    for (const QChar c : text)
        press(e, 0, Qt::NoModifier, QString(c));
}

} // namespace

class TestLargeFileEditor : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        writeBytes(path, bytes);
        return path;
    }

    static bool openAndIndex(LargeFileEditor &e, const QString &path)
    {
        if (!e.openFile(path))
            return false;
        return QTest::qWaitFor([&e] { return !e.isIndexing(); }, 20000);
    }

private slots:
    void init() { QApplication::clipboard()->setText(QStringLiteral("antes")); }

    void linesOfSmallFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QByteArray>("lastLine");
        QTest::newRow("empty") << QByteArray() << 1 << QByteArray();
        QTest::newRow("final newline") << QByteArray("a\nb\n") << 3 << QByteArray();
        QTest::newRow("no final newline") << QByteArray("a\nb") << 2 << QByteArray("b");
        QTest::newRow("CR only is one line") << QByteArray("a\rb\rc") << 1 << QByteArray("a\rb\rc");
        QTest::newRow("CRLF") << QByteArray("um\r\ndois\r\n\r\ntrês") << 4 << QByteArray("três");
    }

    void linesOfSmallFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, lines);
        QFETCH(QByteArray, lastLine);
        LargeFileEditor e;
        QVERIFY(openAndIndex(e, file(QStringLiteral("linhas.txt"), bytes)));
        QCOMPARE(e.lineCount(), qint64(lines));
        const qint64 last = e.lineCount() - 1;
        QCOMPARE(e.contentBytes(e.lineStart(last), e.lineEnd(last) - e.lineStart(last)), lastLine);
        QVERIFY(!e.isModified());
        QCOMPARE(e.kindLabel(), QStringLiteral("Texto (leve)"));
    }

    void emptyFileIsReadyAtOnceAndTypingWorks()
    {
        LargeFileEditor e;
        QSignalSpy modified(&e, &LargeFileEditor::modifiedChanged);
        QVERIFY(e.openFile(file(QStringLiteral("vazio.txt"), QByteArray())));
        QVERIFY(!e.isIndexing());
        QCOMPARE(e.lineCount(), qint64(1));
        modified.clear();
        type(e, QStringLiteral("oi"));
        press(e, Qt::Key_Return);
        type(e, QStringLiteral("ç"));
        QTest::keyClick(&e, Qt::Key_Tab); // typed, not a focus move
        QCOMPARE(all(e), QByteArray("oi\nç\t"));
        QCOMPARE(e.lineCount(), qint64(2));
        QCOMPARE(modified.count(), 1); // only the first edit turns the content modified
        QVERIFY(e.isModified());
    }

    void keysWhileIndexingChangeNothing()
    {
        QByteArray bytes;
        for (int i = 0; i < 200000; ++i)
            bytes += "linha de registro número " + QByteArray::number(i) + '\n';
        LargeFileEditor e;
        QVERIFY(e.openFile(file(QStringLiteral("grande.log"), bytes)));
        QVERIFY(e.isIndexing()); // the result arrives through the event loop
        type(e, QStringLiteral("x"));
        press(e, Qt::Key_Down);
        press(e, Qt::Key_Delete);
        QCOMPARE(e.caretOffset(), qint64(0));
        QVERIFY(!e.isModified());
        QTRY_VERIFY(!e.isIndexing());
        QCOMPARE(e.lineCount(), qint64(200001));
    }

    void caretMovesKeepColumnAndLineEndings()
    {
        LargeFileEditor e;
        QVERIFY(openAndIndex(
            e, file(QStringLiteral("crlf.txt"), QByteArray("abcdefgh\r\nab\r\nabcdefgh\r\n"))));
        QCOMPARE(e.lineEndingBytes(), QByteArray("\r\n"));
        e.moveCaretTo(6);
        press(e, Qt::Key_Down);
        QCOMPARE(e.caretOffset(), e.lineStart(1) + 2); // the short line's end, before "\r"
        press(e, Qt::Key_Down);
        QCOMPARE(e.caretOffset(), e.lineStart(2) + 6); // back to the remembered column
        press(e, Qt::Key_End);
        QCOMPARE(e.caretOffset(), e.lineStart(2) + 8);
        press(e, Qt::Key_Right); // steps onto the "\n" of the "\r\n"
        QCOMPARE(e.caretOffset(), e.lineStart(2) + 9);
        press(e, Qt::Key_Home);
        QCOMPARE(e.caretOffset(), e.lineStart(2));

        // Enter inserts the file's own line ending; Backspace and Delete remove one byte of it.
        press(e, Qt::Key_Return);
        QCOMPARE(e.lineCount(), qint64(5));
        press(e, Qt::Key_Backspace);
        press(e, Qt::Key_Backspace);
        QCOMPARE(all(e), QByteArray("abcdefgh\r\nab\r\nabcdefgh\r\n"));
        QCOMPARE(e.lineCount(), qint64(4));
    }

    void utf8CharactersAreStepsOfOne()
    {
        LargeFileEditor e;
        QVERIFY(openAndIndex(e, file(QStringLiteral("utf8.txt"), QByteArray("aç€😀b"))));
        press(e, Qt::Key_End);
        press(e, Qt::Key_Left);
        press(e, Qt::Key_Backspace); // the four-byte emoji
        QCOMPARE(all(e), QByteArray("aç€b"));
        e.moveCaretTo(1);
        press(e, Qt::Key_Delete); // the two-byte ç
        QCOMPARE(all(e), QByteArray("a€b"));
        QCOMPARE(e.caretOffset(), qint64(1));
    }

    void copyLimits()
    {
        QByteArray bytes;
        for (int i = 0; i < 6000; ++i)
            bytes += "l" + QByteArray::number(i) + '\n';
        LargeFileEditor e;
        QVERIFY(openAndIndex(e, file(QStringLiteral("copiar.txt"), bytes)));
        QSignalSpy status(&e, &LargeFileEditor::statusMessage);

        e.setSelection(0, e.lineStart(5001) - 1); // lines 1 to 5001
        press(e, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("antes"));
        QCOMPARE(status.count(), 1);
        QVERIFY(status.last().first().toString().contains(QStringLiteral("5001 linhas")));

        e.setSelection(0, e.lineStart(5000) - 1); // 5000 lines
        press(e, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(),
                 QString::fromUtf8(bytes.left(int(e.lineStart(5000) - 1))));
        QCOMPARE(status.count(), 2);
        QVERIFY(status.last().first().toString().startsWith(QStringLiteral("5000")));

        // Cut removes what was copied.
        e.setSelection(0, e.lineStart(1));
        press(e, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("l0\n"));
        QCOMPARE(e.lineCount(), qint64(6000));
    }

    void pasteUsesTheFilesLineEnding()
    {
        LargeFileEditor e;
        QVERIFY(openAndIndex(e, file(QStringLiteral("colar.txt"), QByteArray("x\r\ny"))));
        QApplication::clipboard()->setText(QStringLiteral("a\r\nb\rc\nd"));
        e.moveCaretTo(1);
        press(e, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(all(e), QByteArray("xa\r\nb\r\nc\r\nd\r\ny"));
        QCOMPARE(e.lineCount(), qint64(5));
        // Select all and type replaces everything.
        press(e, Qt::Key_A, Qt::ControlModifier);
        type(e, QStringLiteral("z"));
        QCOMPARE(all(e), QByteArray("z"));
        QCOMPARE(e.lineCount(), qint64(1));
    }

    void clickInTheStripKeepsCaretAndSelection()
    {
        LargeFileEditor e;
        e.resize(600, 400);
        QVERIFY(openAndIndex(e, file(QStringLiteral("faixa.txt"), QByteArray("um\ndois\ntrês\n"))));
        e.setBannerText(QStringLiteral("Arquivo grande — aviso"));
        e.setSelection(1, 5);
        QTest::mouseClick(e.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 3));
        QCOMPARE(e.caretOffset(), qint64(5));
        QCOMPARE(e.anchorOffset(), qint64(1));
        // A click below the strip moves the caret and clears the selection.
        QTest::mouseClick(e.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 390));
        QCOMPARE(e.caretOffset(), e.lineEnd(e.lineCount() - 1));
        QCOMPARE(e.anchorOffset(), e.caretOffset());
    }

    void longLineIsDrawnByCells()
    {
        QByteArray line(100000, 'a');
        line[50000] = 'Z';
        LargeFileEditor e;
        e.resize(500, 200);
        QVERIFY(openAndIndex(e, file(QStringLiteral("longa.txt"), line)));
        QCOMPARE(e.lineCount(), qint64(1));
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        e.grab();
        // The horizontal range grew from what was painted, capped per line.
        QTRY_VERIFY(e.horizontalScrollBar()->maximum() > 400000);
        e.horizontalScrollBar()->setValue(e.horizontalScrollBar()->maximum() / 2);
        e.grab();
        QTest::mouseClick(e.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 20));
        QVERIFY(e.caretOffset() > 40000 && e.caretOffset() < 60000);
    }

    void encodingsSurviveSaving_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<bool>("workingCopy");
        QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        const QByteArray u16 = utf16.encode(QStringLiteral("olá\r\nmundo\r\n"));
        QStringEncoder utf16b(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        const QByteArray u16Edited = utf16b.encode(QStringLiteral("!olá\r\nmundo\r\n"));
        QTest::newRow("UTF-16 with mark") << u16 << u16Edited << true;
        QTest::newRow("code page") << QByteArray("caf\xe9\n") << QByteArray("!caf\xe9\n") << true;
        QTest::newRow("UTF-8 with mark")
            << QByteArray("\xef\xbb\xbfolá\n") << QByteArray("!\xef\xbb\xbfolá\n") << false;
    }

    void encodingsSurviveSaving()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, expected);
        QFETCH(bool, workingCopy);
        const QString path = file(QStringLiteral("codif.txt"), bytes);
        QString copy;
        {
            LargeFileEditor e;
            QVERIFY(openAndIndex(e, path));
            QCOMPARE(!e.workingCopyPath().isEmpty(), workingCopy);
            copy = e.workingCopyPath();
            if (workingCopy) {
                QVERIFY(copy.contains(QStringLiteral("orvelle-leve-")));
                QVERIFY(!all(e).startsWith("\xef\xbb\xbf")); // the mark is not content
            }
            type(e, QStringLiteral("!"));
            QVERIFY(e.save());
            QVERIFY(!e.isModified());
            QCOMPARE(readBytes(path), expected);
            QCOMPARE(e.caretOffset(), qint64(1));
            if (workingCopy)
                QVERIFY(!QFile::exists(copy)); // replaced by a fresh copy on reopening
            copy = e.workingCopyPath();
        }
        if (!copy.isEmpty())
            QVERIFY(!QFile::exists(copy)); // removed with the editor
    }

    void failedReplacementKeepsEditsInAPendingCopy()
    {
        const QString path = file(QStringLiteral("preso.txt"), QByteArray("abc\n"));
        LargeFileEditor e;
        QVERIFY(openAndIndex(e, path));
        type(e, QStringLiteral("X"));
        // Something else now stands at the path and cannot be replaced by a file.
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkpath(path + QStringLiteral("/dentro")));
        QSignalSpy modified(&e, &LargeFileEditor::modifiedChanged);
        QVERIFY(!e.save());
        QVERIFY(e.isModified());
        QCOMPARE(e.filePath(), path);
        const QString pending = e.pendingCopyPath();
        QVERIFY(!pending.isEmpty());
        QCOMPARE(readBytes(pending), QByteArray("Xabc\n"));
        QVERIFY(modified.count() >= 1);
        QTRY_VERIFY(!e.isIndexing());
        QCOMPARE(all(e), QByteArray("Xabc\n"));

        // Once the path is free again, the next save replaces it and drops the copy.
        QVERIFY(QDir(path).removeRecursively());
        QVERIFY(e.save());
        QVERIFY(!e.isModified());
        QVERIFY(!QFile::exists(pending));
        QCOMPARE(readBytes(path), QByteArray("Xabc\n"));
    }

    void saveAsToTheSameFileSavesInPlace()
    {
        const QString path = file(QStringLiteral("mesmo.txt"), QByteArray("abc\n"));
        LargeFileEditor e;
        QVERIFY(openAndIndex(e, path));
        type(e, QStringLiteral("1"));
        const QString other = m_dir.filePath(QStringLiteral("sub/../mesmo.txt"));
        QDir().mkpath(m_dir.filePath(QStringLiteral("sub")));
        QVERIFY(e.saveTo(other));
        QCOMPARE(e.filePath(), path);
        QCOMPARE(readBytes(path), QByteArray("1abc\n"));

        const QString copy = m_dir.filePath(QStringLiteral("copia.txt"));
        QTRY_VERIFY(!e.isIndexing()); // the saved file is indexed again
        type(e, QStringLiteral("2"));
        QVERIFY(e.saveTo(copy));
        QCOMPARE(e.filePath(), copy);
        QCOMPARE(readBytes(copy), QByteArray("12abc\n"));
        QCOMPARE(readBytes(path), QByteArray("1abc\n"));
    }

    void findWrapsAndCrossesChunks()
    {
        // A match that straddles the 4 MiB boundary of the search's chunks.
        QByteArray bytes(4 * 1048576 + 100, 'x');
        bytes.replace(4 * 1048576 - 3, 7, "Agulha!");
        bytes.replace(10, 10, "AÇÃO ok\n");
        LargeFileEditor e;
        QVERIFY(openAndIndex(e, file(QStringLiteral("busca.txt"), bytes)));
        QCOMPARE(e.find(QStringLiteral("agulha"), 0, false, true), qint64(4 * 1048576 - 3));
        QCOMPARE(e.find(QStringLiteral("agulha"), 0, true, true), qint64(-1));
        QCOMPARE(e.find(QStringLiteral("Agulha"), e.contentLength(), true, false),
                 qint64(4 * 1048576 - 3));
        QCOMPARE(e.find(QStringLiteral("ação"), 0, false, true), qint64(10));
        QCOMPARE(e.find(QStringLiteral("ação"), e.contentLength(), false, false), qint64(10));

        e.moveCaretTo(20);
        QVERIFY(e.findNext(QStringLiteral("AÇÃO"), true, true)); // wraps to the start
        QCOMPARE(e.anchorOffset(), qint64(10));
        QCOMPARE(e.caretOffset(), qint64(10 + QByteArray("AÇÃO").size()));
        QVERIFY(e.findNext(QStringLiteral("agulha!"), false, false)); // backward, wrapping
        QCOMPARE(e.anchorOffset(), qint64(4 * 1048576 - 3));
        QVERIFY(!e.findNext(QStringLiteral("ausente"), false, true));
    }

    void missingFileDoesNotOpen()
    {
        LargeFileEditor e;
        QVERIFY(!e.openFile(m_dir.filePath(QStringLiteral("nao-existe.txt"))));
        QVERIFY(!e.hasFile());
        QVERIFY(!e.save());
        type(e, QStringLiteral("x")); // nothing open: keys do nothing
        QCOMPARE(e.contentLength(), qint64(0));
    }

    // The find bar's search scrolls sideways to a match far to the right of a long line and
    // back to one at the start; the seed is the selected text.
    void findPlainRevealsTheMatch()
    {
        QByteArray bytes
            = "inicio ALVO\n" + QByteArray(20000, '.') + "ALVO" + QByteArray(50, '.') + "\n";
        LargeFileEditor e;
        e.resize(500, 300);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        QVERIFY(openAndIndex(e, file(QStringLiteral("longa.txt"), bytes)));
        using R = IPlainFindTarget::FindResult;
        QCOMPARE(e.findPlain(QStringLiteral("alvo"), true, true), R::NotFound);
        QCOMPARE(e.findPlain(QStringLiteral("ALVO"), true, true), R::Found);
        QCOMPARE(e.anchorOffset(), qint64(7));
        QCOMPARE(e.horizontalScrollBar()->value(), 0);
        QCOMPARE(e.plainFindSeed(), QStringLiteral("ALVO"));
        QCOMPARE(e.findPlain(QStringLiteral("alvo"), false, true), R::Found);
        const qint64 far = 12 + 20000;
        QCOMPARE(e.anchorOffset(), far);
        const int scroll = e.horizontalScrollBar()->value();
        QVERIFY2(scroll > 0, qPrintable(QString::number(scroll)));
        e.grab();
        QCOMPARE(e.findPlain(QStringLiteral("alvo"), false, true), R::Found); // wraps
        QCOMPARE(e.anchorOffset(), qint64(7));
        QCOMPARE(e.horizontalScrollBar()->value(), 0);
    }

    // Another program shortens the mapped file in place: reading the lost pages must not end
    // the process. Unedited content is opened again as the file is now; edits stay, with the
    // lost stretch as null bytes and a warning.
    void fileShortenedOutsideDoesNotCrash_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::newRow("unedited") << false;
        QTest::newRow("edited") << true;
    }

    void fileShortenedOutsideDoesNotCrash()
    {
        QFETCH(bool, edited);
        QByteArray bytes;
        for (int i = 0; i < 40000; ++i)
            bytes += "linha " + QByteArray::number(i) + " com algum texto\n";
        const QString path = file(QStringLiteral("encurtado.log"), bytes);
        LargeFileEditor e;
        e.resize(600, 400);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        QVERIFY(openAndIndex(e, path));
        if (edited) {
            e.setFocus();
            type(e, QStringLiteral("novo "));
            QVERIFY(e.isModified());
        }
        QSignalSpy status(&e, &LargeFileEditor::statusMessage);
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.resize(100)); // the same file, cut short: not a replacement
        }

        // The end of the old content is read: drawn, copied out and searched.
        e.moveCaretTo(e.contentLength());
        e.grab();
        const qint64 length = e.contentLength();
        const QByteArray tail = e.contentBytes(length - 10, 10);
        QCOMPARE(e.find(QStringLiteral("linha 39999"), 0, true, true), qint64(-1));
        QCoreApplication::processEvents();
        QTRY_VERIFY(!e.isIndexing());
        QVERIFY(!status.isEmpty());
        if (!edited) {
            QCOMPARE(e.contentLength(), qint64(100));
            QCOMPARE(all(e), bytes.left(100));
            QVERIFY(!e.isModified());
            QVERIFY(status.last().first().toString().contains(QStringLiteral("encurtado")));
        } else {
            QCOMPARE(tail, QByteArray(10, '\0'));
            QCOMPARE(e.contentLength(), qint64(bytes.size() + 5));
            QVERIFY(e.contentBytes(0, 105).startsWith("novo " + bytes.left(100)));
            QVERIFY(e.bannerText().contains(QStringLiteral("bytes nulos")));
            QVERIFY(e.isModified());
        }
    }
};

QTEST_MAIN(TestLargeFileEditor)
#include "tst_largefileeditor.moc"
