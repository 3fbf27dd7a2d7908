#include "capture/clipboard/clipboardhistory.h"
#include "capture/clipboard/clipboardhistorypopup.h"

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QMimeData>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

namespace {

void copyText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

void copyMarked(const QString &text, const QString &format, const QByteArray &value)
{
    auto *data = new QMimeData;
    data->setText(text);
    data->setData(format, value);
    QGuiApplication::clipboard()->setMimeData(data);
}

QByteArray dword(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((value >> (8 * i)) & 0xff);
    return bytes;
}

} // namespace

// The clipboard history over the application's own clipboard, and its chooser.
class TestClipboardHistory : public QObject
{
    Q_OBJECT

private slots:
    // Text copied before the history existed shows at the first look.
    void seededFromCurrentClipboard()
    {
        copyText(QStringLiteral("antes"));
        QCOMPARE(ClipboardHistory::instance().entries(), QStringList({"antes"}));
    }

    void exclusions_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("recorded");
        QTest::newRow("monitor exclusion")
            << "ExcludeClipboardContentFromMonitorProcessing" << QByteArray() << false;
        QTest::newRow("monitor exclusion, other case")
            << "excludeclipboardcontentfrommonitorprocessing" << QByteArray() << false;
        QTest::newRow("windows form")
            << "application/"
               "x-qt-windows-mime;value=\"ExcludeClipboardContentFromMonitorProcessing\""
            << QByteArray() << false;
        QTest::newRow("viewer ignore") << "Clipboard Viewer Ignore" << QByteArray() << false;
        QTest::newRow("history allowed") << "CanIncludeInClipboardHistory" << dword(1) << true;
        QTest::newRow("history refused") << "CanIncludeInClipboardHistory" << dword(0) << false;
        QTest::newRow("history refused, windows form")
            << "application/x-qt-windows-mime;value=\"CanIncludeInClipboardHistory\"" << dword(0)
            << false;
        QTest::newRow("history value too short")
            << "CanIncludeInClipboardHistory" << QByteArray(2, '\0') << true;
        QTest::newRow("password secret")
            << "x-kde-passwordManagerHint" << QByteArray("secret\n") << false;
        QTest::newRow("password hint other value")
            << "x-kde-passwordManagerHint" << QByteArray("public") << true;
        QTest::newRow("password hint needs its case")
            << "X-KDE-PASSWORDMANAGERHINT" << QByteArray("secret") << true;
        QTest::newRow("unclosed windows form")
            << "application/x-qt-windows-mime;value=\"Clipboard Viewer Ignore" << QByteArray()
            << true;
    }

    // Contents marked private or not for monitors are left out.
    void exclusions()
    {
        QFETCH(QString, format);
        QFETCH(QByteArray, value);
        QFETCH(bool, recorded);
        ClipboardHistory &history = ClipboardHistory::instance();
        copyText(QStringLiteral("base"));
        const QString secret = QStringLiteral("senha-%1").arg(QTest::currentDataTag());
        copyMarked(secret, format, value);
        QCOMPARE(history.entries().first() == secret, recorded);
        QMimeData data;
        data.setData(format, value);
        QCOMPARE(ClipboardHistory::isExcluded(&data), !recorded);
    }

    // Blank texts change nothing; the same text twice makes one entry and one signal; an
    // older text moves to the front.
    void order()
    {
        ClipboardHistory &history = ClipboardHistory::instance();
        copyText(QStringLiteral("um"));
        QSignalSpy changed(&history, &ClipboardHistory::changed);
        copyText(QStringLiteral("   "));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(history.entries().first(), QStringLiteral("um"));
        copyText(QStringLiteral("dois"));
        copyText(QStringLiteral("dois"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(history.entries().count(QStringLiteral("dois")), 1);
        copyText(QStringLiteral("um"));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(history.entries().mid(0, 2), QStringList({"um", "dois"}));
        QCOMPARE(history.entries().count(QStringLiteral("um")), 1);
        // Text is kept untrimmed.
        copyText(QStringLiteral("  três \n"));
        QCOMPARE(history.entries().first(), QStringLiteral("  três \n"));
    }

    // At most 25 entries, each at most 262,144 characters.
    void bounds()
    {
        ClipboardHistory &history = ClipboardHistory::instance();
        for (int i = 0; i < 26; ++i)
            copyText(QStringLiteral("entrada %1").arg(i));
        const QStringList entries = history.entries();
        QCOMPARE(entries.size(), 25);
        QCOMPARE(entries.first(), QStringLiteral("entrada 25"));
        QCOMPARE(entries.last(), QStringLiteral("entrada 1"));
        copyText(QString(300000, QLatin1Char('a')));
        QCOMPARE(history.entries().first().size(), 262144);
    }

    void labels_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("label");
        const QString more = QStringLiteral("  ") + QChar(0x23CE) + QChar(0x2026);
        QTest::newRow("one line") << "  abc  "
                                  << "abc";
        QTest::newRow("trailing line feed") << "abc\n" << QStringLiteral("abc") + more;
        QTest::newRow("blank first lines")
            << "\n  \nsegunda\nterceira" << QStringLiteral("segunda") + more;
        QTest::newRow("all blank") << " \n " << QString(more);
        QTest::newRow("long") << QString(130, QLatin1Char('x'))
                              << QString(119, QLatin1Char('x')) + QChar(0x2026);
        QTest::newRow("exactly 120")
            << QString(120, QLatin1Char('y')) << QString(120, QLatin1Char('y'));
    }

    void labels()
    {
        QFETCH(QString, entry);
        QFETCH(QString, label);
        QCOMPARE(ClipboardHistoryPopup::entryLabel(entry), label);
    }

    // Twenty entries make a list twelve rows high; the first is current and keeps the whole
    // entry; Enter chooses it once.
    void popupList()
    {
        QWidget window;
        window.show();
        ClipboardHistoryPopup popup(&window);
        QStringList entries;
        for (int i = 0; i < 20; ++i)
            entries << QStringLiteral("linha %1\nresto").arg(i);
        popup.showEntries(entries, QPoint(10, 10));
        QVERIFY(popup.isVisible());
        QListWidget *list = popup.list();
        QCOMPARE(list->objectName(), QStringLiteral("clipboardHistoryList"));
        QCOMPARE(list->count(), 20);
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(list->item(3)->data(Qt::UserRole).toString(), entries.at(3));
        QCOMPARE(list->item(3)->toolTip(), entries.at(3));
        QCOMPARE(list->height(), list->sizeHintForRow(0) * 12 + 8);
        QVERIFY(list->minimumWidth() >= 440);
        QSignalSpy chosen(&popup, &ClipboardHistoryPopup::chosen);
        list->setCurrentRow(2);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().at(0).toString(), entries.at(2));
        QVERIFY(!popup.isVisible());
        popup.showEntries(entries.mid(0, 2), QPoint(10, 10));
        QCOMPARE(list->height(), list->sizeHintForRow(0) * 2 + 8);
        QTest::keyClick(&popup, Qt::Key_Escape);
        QVERIFY(!popup.isVisible());
        QCOMPARE(chosen.count(), 1);
    }

    // Opened near the bottom right corner, the popup moves inside the available area.
    void popupStaysOnScreen()
    {
        QWidget window;
        window.show();
        ClipboardHistoryPopup popup(&window);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        popup.showEntries({QStringLiteral("a"), QStringLiteral("b")}, area.bottomRight());
        QVERIFY2(area.contains(popup.geometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                .arg(popup.x())
                                .arg(popup.y())
                                .arg(popup.width())
                                .arg(popup.height())
                                .arg(area.width())
                                .arg(area.height())));
        QVERIFY(popup.x() < area.right());
    }
};

QTEST_MAIN(TestClipboardHistory)
#include "tst_clipboardhistory.moc"
