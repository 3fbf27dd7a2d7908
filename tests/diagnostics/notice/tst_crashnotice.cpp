#include "diagnostics/crash/reportfiles.h"
#include "diagnostics/notice/crashnoticedialog.h"
#include "diagnostics/notice/crashreports.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

// Receives what the crash notice hands to the desktop's URL opener.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls << url; }
};

class TestCrashNotice : public QObject
{
    Q_OBJECT

    QTemporaryDir m_profile;
    UrlCatcher m_catcher;

    static void writeFile(const QString &path)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }

private slots:
    void initTestCase()
    {
        qputenv("ORVELLE_PROFILE_DIR", QFile::encodeName(m_profile.path()));
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_catcher, "open");
    }

    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    void noticeForEmptyTextIsNone() { QVERIFY(crashreports::showNotice(QString()).isNull()); }

    void detailsToggleAndCopy()
    {
        const QString report = QStringLiteral("[failure]\r\ntype: crash\r\n");
        QPointer<CrashNoticeDialog> dialog = crashreports::showNotice(report);
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCOMPARE(dialog->objectName(), QStringLiteral("crashNoticeDialog"));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Recuperação de falha"));
        QVERIFY(!dialog->isModal());
        auto *toggle = dialog->findChild<QToolButton *>(QStringLiteral("crashNoticeDetails"));
        auto *box = dialog->findChild<QPlainTextEdit *>(QStringLiteral("crashNoticeReport"));
        auto *copied = dialog->findChild<QLabel *>(QStringLiteral("crashNoticeCopied"));
        QVERIFY(toggle && box && copied);
        QCOMPARE(box->toPlainText(),
                 QString(report).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QVERIFY(box->isReadOnly());
        QVERIFY(!box->isVisible());
        QCOMPARE(toggle->text(), QStringLiteral("Mostrar o relatório"));
        QCOMPARE(toggle->arrowType(), Qt::RightArrow);
        QVERIFY(dialog->focusWidget() && dialog->focusWidget()->inherits("QPushButton"));

        const int before = dialog->height();
        toggle->click();
        QVERIFY(box->isVisible());
        QCOMPARE(toggle->text(), QStringLiteral("Ocultar o relatório"));
        QCOMPARE(toggle->arrowType(), Qt::DownArrow);
        QVERIFY(dialog->height() > before);
        toggle->click();
        QVERIFY(!box->isVisible());
        QCOMPARE(toggle->text(), QStringLiteral("Mostrar o relatório"));
        QCOMPARE(dialog->height(), before);

        // Sending exists only once the feedback dialog does.
        QVERIFY(!dialog->findChild<QPushButton *>(QStringLiteral("crashNoticeSend"))
                     ->isVisibleTo(dialog));
        QVERIFY(!dialog->findChild<QLabel *>(QStringLiteral("crashNoticePrivacy"))
                     ->text()
                     .contains(QStringLiteral("Enviar ao desenvolvedor")));

        QVERIFY(!copied->isVisible());
        dialog->findChild<QPushButton *>(QStringLiteral("crashNoticeCopy"))->click();
        QCOMPARE(QGuiApplication::clipboard()->text(QClipboard::Clipboard), report);
        QVERIFY(copied->isVisible());

        dialog->accept();
        QTRY_VERIFY(dialog.isNull());
    }

    void sendHandsTheReportOverAndCloses()
    {
        QString sent;
        crashreports::setSendReport([&sent](QWidget *, const QString &text) { sent = text; });
        QPointer<CrashNoticeDialog> dialog = crashreports::showNotice(QStringLiteral("relatório"));
        auto *send = dialog->findChild<QPushButton *>(QStringLiteral("crashNoticeSend"));
        QVERIFY(send->isVisibleTo(dialog));
        QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("crashNoticePrivacy"))
                    ->text()
                    .endsWith(QStringLiteral(
                        "use Enviar ao desenvolvedor… e conte o que você fazia na hora.")));
        send->click();
        QCOMPARE(sent, QStringLiteral("relatório"));
        QTRY_VERIFY(dialog.isNull());
        crashreports::setSendReport({});
    }

    void openFolderCreatesIt()
    {
        QDir(crashreport::folder()).removeRecursively();
        m_catcher.urls.clear();
        QPointer<CrashNoticeDialog> dialog = crashreports::showNotice(QStringLiteral("r"));
        dialog->findChild<QPushButton *>(QStringLiteral("crashNoticeOpenFolder"))->click();
        QVERIFY(QFileInfo(crashreport::folder()).isDir());
        QCOMPARE(m_catcher.urls, QList<QUrl>{QUrl::fromLocalFile(crashreport::folder())});
        dialog->close();
        QTRY_VERIFY(dialog.isNull());
    }

    void listOpensTheFolderOnlyWithAReport()
    {
        QDir(crashreport::folder()).removeRecursively();
        QWidget window;
        m_catcher.urls.clear();
        QMessageBox *box = crashreports::showList(&window);
        QVERIFY(box);
        QCOMPARE(box->objectName(), QStringLiteral("crashReportsEmpty"));
        QCOMPARE(box->windowTitle(), QStringLiteral("Relatórios de falha"));
        QVERIFY(box->text().contains(QStringLiteral("mantido por 14 dias")));
        box->close();
        QVERIFY(m_catcher.urls.isEmpty());

        QDir().mkpath(crashreport::folder());
        writeFile(crashreport::folder() + QStringLiteral("/pendente"));
        writeFile(crashreport::folder() + QStringLiteral("/notas.txt"));
        box = crashreports::showList(&window);
        QVERIFY(box);
        box->close();

        writeFile(crashreport::folder() + QStringLiteral("/travamento-20250101-101010.txt"));
        QVERIFY(!crashreports::showList(&window));
        QCOMPARE(m_catcher.urls, QList<QUrl>{QUrl::fromLocalFile(crashreport::folder())});
    }
};

QTEST_MAIN(TestCrashNotice)
#include "tst_crashnotice.moc"
