#include "academic/dailynotes/dailynote.h"
#include "app/store/store.h"
#include "capture/quickcapture/quickcapturepopup.h"
#include "support/realwindowprofile.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

const QString kDraft = QString::fromLatin1(QuickCapturePopup::kDraftKey);

QString draft()
{
    return Store::instance().value(kDraft, QString()).toString();
}

QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Closes the next modal message box and keeps its text.
void closeNextBox(QString *text)
{
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [=] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(10, *poll);
            return;
        }
        *text = box->windowTitle() + QLatin1Char('|') + box->text();
        box->accept();
    };
    QTimer::singleShot(0, *poll);
}

} // namespace

// The quick capture popup over a real settings store and real daily-note folders.
class TestQuickCapturePopup : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString folder(const QString &name)
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(path);
        return path;
    }

private slots:
    void initTestCase() { QVERIFY(useTemporaryProfile(m_dir)); }

    void init() { Store::instance().setValue(kDraft, QString()); }

    // The panel's parts and window kind; the target names the folders and today's note.
    void build()
    {
        const QString root = folder(QStringLiteral("raiz"));
        QuickCapturePopup popup(root);
        QCOMPARE(popup.objectName(), QStringLiteral("quickCapturePopup"));
        QVERIFY(popup.windowFlags() & Qt::Tool);
        QVERIFY(popup.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(!(popup.windowFlags() & Qt::WindowStaysOnTopHint));
        QVERIFY(!popup.testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(popup.editor()->objectName(), QStringLiteral("quickCaptureEdit"));
        QCOMPARE(popup.editor()->placeholderText(), QStringLiteral("Anote e pressione Ctrl+Enter"));
        QVERIFY(popup.editor()->minimumWidth() >= 420);
        popup.showFor(root, QString());
        QVERIFY(popup.isVisible());
        const QString path = dailynote::notePath(root, QDate::currentDate(), QString());
        QCOMPARE(popup.targetLabel()->text(),
                 QStringLiteral("→ raiz › %1 › %2")
                     .arg(QFileInfo(path).dir().dirName(), QFileInfo(path).fileName()));
        QCOMPARE(popup.targetLabel()->toolTip(), QDir::toNativeSeparators(path));
        QStringList buttons;
        for (QPushButton *b : popup.findChildren<QPushButton *>())
            buttons << b->text();
        QCOMPARE(buttons, QStringList({"Salvar", "Cancelar"}));
    }

    // A capture is appended to today's note; the edit and the draft are empty afterwards and
    // the signal names the note.
    void capture()
    {
        const QString root = folder(QStringLiteral("captura"));
        QuickCapturePopup popup(root);
        QSignalSpy captured(&popup, &QuickCapturePopup::captured);
        popup.showFor(root, QStringLiteral("Diario"));
        QTest::keyClicks(popup.editor(), QStringLiteral("ideia boa"));
        QTest::keyClick(popup.editor(), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(captured.count(), 1);
        const QString name
            = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".md");
        QCOMPARE(captured.first().at(0).toString(), name);
        QVERIFY(readAll(root + QStringLiteral("/Diario/") + name)
                    .contains(QStringLiteral(" — ideia boa")));
        QVERIFY(popup.editor()->toPlainText().isEmpty());
        QCOMPARE(draft(), QString());
        QVERIFY(!popup.isVisible());
    }

    // Ctrl+Enter on a blank text only closes, and erases a stored draft.
    void blankCapture()
    {
        const QString root = folder(QStringLiteral("vazio"));
        Store::instance().setValue(kDraft, QStringLiteral("velho"));
        QuickCapturePopup popup(root);
        QCOMPARE(popup.editor()->toPlainText(), QStringLiteral("velho"));
        QSignalSpy captured(&popup, &QuickCapturePopup::captured);
        popup.showFor(root, QString());
        popup.editor()->setPlainText(QStringLiteral("   "));
        QTest::keyClick(popup.editor(), Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
        QVERIFY(!popup.isVisible());
        QCOMPARE(captured.count(), 0);
        QCOMPARE(draft(), QString());
        QVERIFY(!QFileInfo::exists(dailynote::notePath(root, QDate::currentDate(), QString())));
    }

    // Escape keeps the text in the edit and as a draft, which a new popup shows again.
    void escapeKeepsDraft()
    {
        const QString root = folder(QStringLiteral("rascunho"));
        {
            QuickCapturePopup popup(root);
            popup.showFor(root, QString());
            QTest::keyClicks(popup.editor(), QStringLiteral("pensar nisso"));
            QTest::keyClick(popup.editor(), Qt::Key_Escape);
            QVERIFY(!popup.isVisible());
            QCOMPARE(popup.editor()->toPlainText(), QStringLiteral("pensar nisso"));
            QCOMPARE(draft(), QStringLiteral("pensar nisso"));
        }
        QuickCapturePopup again(root);
        QCOMPARE(again.editor()->toPlainText(), QStringLiteral("pensar nisso"));
    }

    // Typing writes the draft once, after a pause of 600 ms.
    void draftAfterPause()
    {
        const QString root = folder(QStringLiteral("pausa"));
        QuickCapturePopup popup(root);
        popup.showFor(root, QString());
        QVERIFY(!popup.draftPending());
        QTest::keyClicks(popup.editor(), QStringLiteral("abc"));
        QVERIFY(popup.draftPending());
        QCOMPARE(draft(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(draft(), QStringLiteral("abc"), 3000);
        QVERIFY(!popup.draftPending());
        popup.hide();
    }

    // A daily folder that cannot be made (a file holds its name): the warning names the note
    // and the text stays.
    void unwritableRoot()
    {
        const QString root = folder(QStringLiteral("fechada"));
        QFile blocker(root + QStringLiteral("/Diario"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QuickCapturePopup popup(root);
        QSignalSpy captured(&popup, &QuickCapturePopup::captured);
        popup.showFor(root, QStringLiteral("Diario"));
        popup.editor()->setPlainText(QStringLiteral("não perca"));
        QString shown;
        closeNextBox(&shown);
        popup.save();
        QCOMPARE(
            shown,
            QStringLiteral("Captura rápida|Não foi possível salvar a nota em:\n%1")
                .arg(dailynote::notePath(root, QDate::currentDate(), QStringLiteral("Diario"))));
        QCOMPARE(captured.count(), 0);
        QVERIFY(popup.isVisible());
        QCOMPARE(popup.editor()->toPlainText(), QStringLiteral("não perca"));
        popup.hide();
        QCOMPARE(draft(), QStringLiteral("não perca"));
    }
};

QTEST_MAIN(TestQuickCapturePopup)
#include "tst_quickcapturepopup.moc"
