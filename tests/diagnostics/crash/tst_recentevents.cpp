#include "app/core/guardedapplication.h"
#include "diagnostics/crash/anonymizer.h"
#include "diagnostics/crash/crashrecord.h"
#include "diagnostics/crash/recentevents.h"
#include "diagnostics/crash/reportbuilder.h"

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcutEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

// The recent-events ring, fed by the real event dispatch of the application object.
class TestRecentEvents : public QObject
{
    Q_OBJECT

    std::uint64_t m_mark = 0;

    void mark() { m_mark = crashreport::recentCount(); }

    QStringList linesSinceMark() const
    {
        QStringList lines;
        const crashreport::RecentEntry *ring = crashreport::recentSlots();
        const std::uint64_t count = crashreport::recentCount();
        for (std::uint64_t k = qMax(m_mark, count > 64 ? count - 64 : 0); k < count; ++k) {
            const crashreport::RecentEntry &e = ring[k % crashreport::kRecentSlots];
            if (e.sequence.load() == k + 1)
                lines << QString::fromUtf8(e.text);
        }
        return lines;
    }

    static void sendKey(QWidget *to, int key, Qt::KeyboardModifiers mods, const QString &text)
    {
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        QCoreApplication::sendEvent(to, &press);
    }

private slots:
    void initTestCase()
    {
        crashreport::setAnonymizerNames({});
        crashreport::recordStartInstant();
    }

    void shortcutsAreNotedButTypingIsNot()
    {
        QPlainTextEdit editor;
        editor.setObjectName(QStringLiteral("editor"));
        mark();
        sendKey(&editor, Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"));
        sendKey(&editor, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        sendKey(&editor, Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"));
        // AltGr reaches Qt as Ctrl+Alt and types a character: that is text.
        sendKey(&editor, Qt::Key_E, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("€"));
        sendKey(&editor, Qt::Key_Control, Qt::ControlModifier, QString());
        QKeyEvent repeat(
            QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"), true);
        QCoreApplication::sendEvent(&editor, &repeat);
        QCOMPARE(linesSinceMark(),
                 QStringList{QStringLiteral("key Ctrl+S on QPlainTextEdit#editor")});

        QObject target;
        target.setObjectName(QStringLiteral("saveAction"));
        mark();
        QShortcutEvent withCtrl(QKeySequence(QStringLiteral("Ctrl+Shift+P")), 1);
        QCoreApplication::sendEvent(&target, &withCtrl);
        QShortcutEvent plain(QKeySequence(Qt::Key_F5), 2);
        QCoreApplication::sendEvent(&target, &plain);
        QCOMPARE(linesSinceMark(),
                 QStringList{QStringLiteral("shortcut Ctrl+Shift+P -> QObject#saveAction")});
    }

    void tabPagesShownOpenedAndClosed()
    {
        QTabWidget tabs;
        auto *first = new QLabel(QStringLiteral("um"));
        tabs.addTab(first, QStringLiteral("1"));
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        mark();
        auto *second = new QPlainTextEdit;
        tabs.addTab(second, QStringLiteral("2"));
        tabs.setCurrentIndex(1);
        tabs.removeTab(1);
        second->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QStringList lines = linesSinceMark();
        QVERIFY2(lines.contains(QStringLiteral("view-opened QPlainTextEdit")),
                 qPrintable(lines.join('|')));
        QVERIFY2(lines.contains(QStringLiteral("view-shown QPlainTextEdit")),
                 qPrintable(lines.join('|')));
        QVERIFY2(lines.contains(QStringLiteral("view-closed QPlainTextEdit")),
                 qPrintable(lines.join('|')));
    }

    void clickNamesButtonPageAndWindow()
    {
        QDialog dialog;
        dialog.setObjectName(QStringLiteral("dlg"));
        auto *tabs = new QTabWidget(&dialog);
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("pagina"));
        auto *button = new QPushButton(QStringLiteral("OK"), page);
        button->setObjectName(QStringLiteral("okButton"));
        auto *label = new QLabel(QStringLiteral("x"), page);
        label->setObjectName(QStringLiteral("relatorio.pdf"));
        auto *layout = new QVBoxLayout(page);
        layout->addWidget(button);
        layout->addWidget(label);
        tabs->addTab(page, QStringLiteral("p"));
        (new QVBoxLayout(&dialog))->addWidget(tabs);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        mark();
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(linesSinceMark(),
                 QStringList{QStringLiteral(
                     "click QPushButton#okButton in QWidget#pagina window QDialog#dlg")});
        mark();
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(linesSinceMark(),
                 QStringList{QStringLiteral("click <file> in QWidget#pagina window QDialog#dlg")});
    }

    void longLinesAreCutAtACharacter()
    {
        mark();
        crashreport::addRecent(QByteArray(118, 'x').append("\xC3\xA9").append("yy").constData());
        crashreport::addRecent(nullptr);
        const QStringList lines = linesSinceMark();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].toUtf8(), QByteArray(118, 'x'));
        QCOMPARE(lines[1], QString());
    }

    void reportListsTheLast64OldestFirst()
    {
        for (int i = 0; i < 200; ++i)
            crashreport::addRecent(QByteArray("linha " + QByteArray::number(i)).constData());
        auto record = std::make_unique<crashreport::CrashRecord>();
        crashreport::resetRecord(record.get());
        QByteArray text(int(crashreport::kReportBufferSize), '\0');
        const std::size_t n
            = crashreport::buildReport(*record, text.data(), std::size_t(text.size()));
        const QString report = QString::fromUtf8(text.constData(), int(n));
        const QString recent = report.section(QStringLiteral("[recent]\r\n"), 1)
                                   .section(QStringLiteral("\r\n\r\n"), 0, 0);
        const QStringList lines = recent.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 65);
        QVERIFY(QRegularExpression(QStringLiteral(R"(^t\+\d+\.\d linha 136$)"))
                    .match(lines.first())
                    .hasMatch());
        QVERIFY(lines[63].endsWith(QStringLiteral(" linha 199")));
        QVERIFY(lines[64].startsWith(QStringLiteral("qwarning-count: ")));
    }
};

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    GuardedApplication app(argc, argv);
    TestRecentEvents test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recentevents.moc"
