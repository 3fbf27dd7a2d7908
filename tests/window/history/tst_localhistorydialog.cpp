#include "support/sqlitefixture.h"
#include "window/history/localhistory.h"
#include "window/history/localhistorydialog.h"

#include <QtTest>

#include <QClipboard>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>

class TestLocalHistoryDialog : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;

    static QPushButton *button(QDialog &d, const QString &text)
    {
        for (QPushButton *b : d.findChildren<QPushButton *>())
            if (b->text() == text)
                return b;
        return nullptr;
    }
    QString dbFile() const { return m_tmp.filePath("profile/localhistory.db"); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        qputenv("ORVELLE_PROFILE_DIR", m_tmp.filePath("profile").toLocal8Bit());
        qputenv("TZ", "America/Sao_Paulo");
        QLocale::setDefault(QLocale("pt_BR"));
        QVERIFY(LocalHistory::instance().isOpen());
    }

    void noVersions()
    {
        LocalHistoryDialog d(m_tmp.filePath("none.md"));
        QCOMPARE(d.windowTitle(), QString::fromUtf8("Histórico local — none.md"));
        QVERIFY(d.findChild<QLabel *>()->text().startsWith(
            QString::fromUtf8("Sem versões guardadas para este arquivo ainda.")));
        for (const char *t : {"Restaurar na aba", "Comparar com o atual", "Copiar"})
            QVERIFY(!button(d, QString::fromUtf8(t))->isEnabled());
        QVERIFY(button(d, "Fechar")->isEnabled());
        QVERIFY(d.findChild<QPlainTextEdit *>("localHistoryPreview")->toPlainText().isEmpty());
    }

    void listsNewestFirstAndRestores()
    {
        const QString p = m_tmp.filePath("three.md");
        LocalHistory &store = LocalHistory::instance();
        QVERIFY(store.record(p, "first"));
        QVERIFY(store.record(p, QString(1536, 'x')));
        QVERIFY(store.record(p, "newest line that is rather long and must not wrap"));
        QVERIFY(sqlitefixture::exec(
            dbFile(),
            {QStringLiteral("UPDATE snapshot SET ts = %1 WHERE size = 1536")
                 .arg(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)).toMSecsSinceEpoch())}));

        LocalHistoryDialog d(p);
        auto *list = d.findChild<QListWidget *>("localHistoryList");
        auto *preview = d.findChild<QPlainTextEdit *>("localHistoryPreview");
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(preview->toPlainText(),
                 QStringLiteral("newest line that is rather long and must not wrap"));
        QCOMPARE(preview->lineWrapMode(), QPlainTextEdit::NoWrap);
        QVERIFY(preview->isReadOnly());
        QCOMPARE(list->item(2)->text(), QString::fromUtf8("05/03/2024 14:07:09  ·  1,50 KiB"));
        QVERIFY(list->item(0)->text().endsWith(QString::fromUtf8("  ·  49 bytes")));
        QVERIFY(d.findChild<QLabel *>()->text().startsWith("3 "));

        QSignalSpy compared(&d, &LocalHistoryDialog::compareRequested);
        QSignalSpy restored(&d, &LocalHistoryDialog::restoreRequested);
        list->setCurrentRow(1);
        button(d, "Comparar com o atual")->click();
        QCOMPARE(compared.size(), 1);
        QCOMPARE(compared.first().first().toString(), QStringLiteral("first"));
        button(d, "Copiar")->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("first"));
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(restored.isEmpty());

        button(d, "Restaurar na aba")->click();
        QCOMPARE(restored.size(), 1);
        QCOMPARE(restored.first().first().toString(), QStringLiteral("first"));
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }

    void unreadableVersionIsNotRestored()
    {
        const QString p = m_tmp.filePath("damaged.md");
        LocalHistory &store = LocalHistory::instance();
        QVERIFY(store.record(p, "good"));
        QVERIFY(store.record(p, "will be damaged"));
        QVERIFY(sqlitefixture::exec(
            dbFile(),
            {QStringLiteral("UPDATE snapshot SET content = X'00000010DEADBEEF' WHERE id = %1")
                 .arg(store.latestSnapshot(p).id)}));

        LocalHistoryDialog d(p);
        QSignalSpy restored(&d, &LocalHistoryDialog::restoreRequested);
        auto *restoreButton = button(d, "Restaurar na aba");
        QVERIFY(d.findChild<QPlainTextEdit *>("localHistoryPreview")->toPlainText().isEmpty());
        QVERIFY(!restoreButton->isEnabled());
        // even when reached, the restore refuses instead of emptying the tab
        restoreButton->setEnabled(true);
        restoreButton->click();
        QVERIFY(restored.isEmpty());
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(d.findChild<QLabel *>()->text().contains(QString::fromUtf8("nada foi restaurado")));

        d.findChild<QListWidget *>("localHistoryList")->setCurrentRow(1);
        QVERIFY(restoreButton->isEnabled());
        restoreButton->click();
        QCOMPARE(restored.size(), 1);
        QCOMPARE(restored.first().first().toString(), QStringLiteral("good"));
    }
};

QTEST_MAIN(TestLocalHistoryDialog)
#include "tst_localhistorydialog.moc"
