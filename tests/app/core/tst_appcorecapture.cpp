#include "academic/dailynotes/dailynote.h"
#include "app/config/appconfig.h"
#include "app/core/appcore.h"
#include "app/core/notices/appnotifier.h"
#include "app/core/tray/traycontroller.h"
#include "app/store/store.h"
#include "capture/clipboard/clipboardhistorypopup.h"
#include "capture/quickcapture/quickcapturepopup.h"
#include "capture/stickynotes/stickynotes.h"
#include "capture/stickynotes/stickynotesmanager.h"
#include "capture/stickynotes/stickynotewidget.h"
#include "editors/code/codeeditor.h"
#include "support/mainwindows.h"
#include "support/realwindowprofile.h"
#include "tasks/activitycenter.h"
#include "window/mainwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <sys/stat.h>

namespace {

QAction *findEntry(const QMenu *menu, const QString &prefix)
{
    for (QAction *a : menu->actions()) {
        if (a->isVisible() && a->text().startsWith(prefix))
            return a;
    }
    return nullptr;
}

QMenu *submenu(const QMenu *menu, const QString &title)
{
    for (QAction *a : menu->actions()) {
        if (a->menu() && a->text() == title && a->isVisible())
            return a->menu();
    }
    return nullptr;
}

QAction *windowEntry(MainWindow *w, const QString &text)
{
    for (QMenu *menu : w->findChildren<QMenu *>()) {
        for (QAction *a : menu->actions()) {
            if (a->text() == text)
                return a;
        }
    }
    return nullptr;
}

const activityfeed::Message *lastMessage()
{
    const auto &messages = ActivityCenter::instance()->messages();
    return messages.isEmpty() ? nullptr : &messages.last();
}

QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

// The capture tools in the program as it runs: sticky notes from the tray, the hotkeys'
// operations and the window's menus, quick capture and pasting from the clipboard history.
class TestAppCoreCapture : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QTemporaryDir m_runtime;

    std::unique_ptr<AppCore> makeCore()
    {
        auto core = std::make_unique<AppCore>();
        core->setWindowFactory(
            [](const QString &root, int mode) { return new MainWindow(root, mode); });
        core->notifier()->setBalloonHook([](const QString &, const QString &, int, int) {});
        return core;
    }

    QString folder(const QString &name)
    {
        const QString path = m_dir.filePath(QStringLiteral("ws/") + name);
        QDir().mkpath(path);
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(useTemporaryProfile(m_dir));
        ::chmod(QFile::encodeName(m_runtime.path()).constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        TrayController::setAvailabilityHook([] { return true; });
    }

    void init()
    {
        AppConfig::instance().featureStickyNotes = true;
        AppConfig::instance().setDailyNotesRoot(QString());
        Store::instance().setValue(QString::fromLatin1(stickynotes::kSettingKey), QString());
    }

    void cleanup() { deleteMainWindows(); }

    // The tray start restores the stored notes and offers them in the tray menu, whose
    // entries make a note and show or hide them all.
    void trayOffersStickyNotes()
    {
        stickynotes::Snapshot s;
        stickynotes::Note stored;
        stored.id = QStringLiteral("guardada");
        stored.text = QStringLiteral("lembrete");
        s.notes << stored;
        Store::instance().setValue(QString::fromLatin1(stickynotes::kSettingKey),
                                   QString::fromUtf8(stickynotes::serialize(s)));
        auto core = makeCore();
        QVERIFY(!core->stickyNotes());
        QVERIFY(core->initTray());
        StickyNotesManager *notes = core->stickyNotes();
        QVERIFY(notes);
        QCOMPARE(notes->widgets().size(), 1);
        QCOMPARE(notes->widgets().first()->toNote().text, QStringLiteral("lembrete"));
        QVERIFY(core->operations().hasStickyNotes());

        core->tray()->rebuildMenu();
        QMenu *capture = submenu(core->tray()->menu(), QStringLiteral("Capturar"));
        QVERIFY(capture);
        QAction *add = findEntry(capture, QStringLiteral("Nova nota adesiva"));
        QAction *show = findEntry(capture, QStringLiteral("Mostrar notas adesivas"));
        QVERIFY(add && show);
        QVERIFY(show->isCheckable());
        QVERIFY(show->isChecked());
        add->trigger();
        QCOMPARE(notes->widgets().size(), 2);
        QVERIFY(notes->widgets().last()->isVisible());
        show->setChecked(false);
        QVERIFY(!notes->visible());
        QVERIFY(notes->widgets().first()->isHidden());
        core->tray()->rebuildMenu();
        capture = submenu(core->tray()->menu(), QStringLiteral("Capturar"));
        QVERIFY(!findEntry(capture, QStringLiteral("Mostrar notas adesivas"))->isChecked());
        // The hotkeys' operations reach the same manager.
        core->operations().setStickyNotesVisible(!core->operations().stickyNotesVisible());
        QVERIFY(notes->visible());
    }

    // Switched off, the feature has no manager and no entries.
    void featureOff()
    {
        AppConfig::instance().featureStickyNotes = false;
        auto core = makeCore();
        QVERIFY(core->initTray());
        QVERIFY(!core->stickyNotes());
        QVERIFY(!core->operations().hasStickyNotes());
    }

    // Without a system tray the manager waits for the window's entries, which make it.
    void noTray()
    {
        TrayController::setAvailabilityHook([] { return false; });
        auto core = makeCore();
        QVERIFY(!core->initTray());
        TrayController::setAvailabilityHook([] { return true; });
        QVERIFY(!core->stickyNotes());
        MainWindow *w = core->createWindow(folder(QStringLiteral("semBandeja")));
        w->runCommand(WindowCommand::NewStickyNote);
        QVERIFY(core->stickyNotes());
        QCOMPARE(core->stickyNotes()->widgets().size(), 1);
    }

    // The window's Capture menu makes a note and shows or hides them all.
    void windowMenu()
    {
        auto core = makeCore();
        MainWindow *w = core->createWindow(folder(QStringLiteral("janela")));
        QVERIFY(core->initTray());
        QAction *add = w->findChild<QAction *>(QStringLiteral("stickyNoteNew"));
        QAction *toggle = w->findChild<QAction *>(QStringLiteral("stickyNotesToggle"));
        QVERIFY(add && add->isVisible());
        QVERIFY(toggle && toggle->isVisible());
        add->trigger();
        StickyNotesManager *notes = core->stickyNotes();
        QCOMPARE(notes->widgets().size(), 1);
        toggle->trigger();
        QVERIFY(!notes->visible());
        add->trigger();
        QVERIFY(notes->visible());
        QCOMPARE(notes->widgets().size(), 2);
    }

    // "Enviar para a nota do dia" appends the note to today's note and deletes it; without a
    // daily-notes folder the note stays and the user is told where to set one.
    void sendToDailyNote()
    {
        auto core = makeCore();
        QVERIFY(core->initTray());
        StickyNotesManager *notes = core->stickyNotes();
        notes->newNote();
        StickyNoteWidget *note = notes->widgets().first();
        note->setText(QStringLiteral("- [ ] comprar pão"));
        emit note->sendToDailyRequested(note->noteId());
        QCOMPARE(notes->widgets().size(), 1);
        QCOMPARE(lastMessage()->title, QStringLiteral("Notas Autoadesivas"));
        QVERIFY(lastMessage()->text.startsWith(QStringLiteral("Configure a pasta")));

        const QString root = folder(QStringLiteral("diario"));
        AppConfig::instance().setDailyNotesRoot(root);
        emit note->sendToDailyRequested(note->noteId());
        QVERIFY(notes->widgets().isEmpty());
        QVERIFY(readAll(dailynote::notePath(root, QDate::currentDate(), QString()))
                    .contains(QStringLiteral("- [ ] comprar pão")));
        QVERIFY(lastMessage()->text.startsWith(QStringLiteral("Enviado para ")));
        QVERIFY(!Store::instance()
                     .value(QString::fromLatin1(stickynotes::kSettingKey))
                     .toString()
                     .contains(QStringLiteral("comprar")));
    }

    // The window's "Captura rápida..." opens the popup on the daily folder; a capture lands in
    // today's note and is announced.
    void quickCaptureFromWindow()
    {
        const QString root = folder(QStringLiteral("rapida"));
        AppConfig::instance().setDailyNotesRoot(root);
        auto core = makeCore();
        MainWindow *w = core->createWindow(root);
        QAction *entry = w->findChild<QAction *>(QStringLiteral("quickCapture"));
        QVERIFY(entry && entry->isVisible());
        QVERIFY(core->operations().showQuickCapture);
        entry->trigger();
        QuickCapturePopup *popup = core->quickCapturePopup();
        QVERIFY(popup);
        QVERIFY(popup->isVisible());
        QTest::keyClicks(popup->editor(), QStringLiteral("anotacao rapida"));
        QTest::keyClick(popup->editor(), Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(!popup->isVisible());
        const QString note = dailynote::notePath(root, QDate::currentDate(), QString());
        QVERIFY(readAll(note).contains(QStringLiteral("anotacao rapida")));
        QCOMPARE(lastMessage()->text,
                 QStringLiteral("Capturado em Geral — %1").arg(QFileInfo(note).fileName()));
        // Opening again reuses the one popup.
        core->operations().showQuickCapture(nullptr);
        QCOMPARE(core->quickCapturePopup(), popup);
        popup->hide();
    }

    // "Colar do histórico..." refuses without a text editor, then pastes the chosen entry into
    // the editor of the current tab.
    void pasteFromHistory()
    {
        const QString root = folder(QStringLiteral("colar"));
        QFile file(root + QStringLiteral("/texto.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        auto core = makeCore();
        MainWindow *w = core->createWindow(root);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QAction *paste = windowEntry(w, QStringLiteral("Colar do &histórico..."));
        QVERIFY(paste && paste->isVisible());
        paste->trigger();
        QCOMPARE(w->statusBar()->currentMessage(),
                 QStringLiteral("Abra um editor de texto para colar do histórico"));

        w->openInTab(root + QStringLiteral("/texto.txt"), false);
        CodeEditor *editor = w->currentCodeEditor();
        QVERIFY(editor);
        // Nothing was copied in this run yet.
        paste->trigger();
        QCOMPARE(w->statusBar()->currentMessage(),
                 QStringLiteral("Histórico da área de transferência vazio"));
        QGuiApplication::clipboard()->setText(QStringLiteral("mais antigo"));
        QGuiApplication::clipboard()->setText(QStringLiteral("mais novo"));
        paste->trigger();
        auto *popup = w->findChild<ClipboardHistoryPopup *>();
        QVERIFY(popup);
        QVERIFY(popup->isVisible());
        QCOMPARE(popup->list()->item(0)->data(Qt::UserRole).toString(),
                 QStringLiteral("mais novo"));
        popup->list()->setCurrentRow(1);
        QTest::keyClick(popup->list(), Qt::Key_Return);
        QVERIFY(!popup->isVisible());
        QCOMPARE(editor->text(), QStringLiteral("mais antigo"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("mais antigo"));
        // The popup is made once per window.
        paste->trigger();
        QCOMPARE(w->findChildren<ClipboardHistoryPopup *>().size(), 1);
        popup->close();
    }

    // Quitting within the wait of a delayed save still writes the notes, before the store
    // closes. Last: the store stays closed afterwards.
    void quitWritesPendingSave()
    {
        auto core = makeCore();
        QVERIFY(core->initTray());
        StickyNotesManager *notes = core->stickyNotes();
        notes->newNote();
        notes->widgets().first()->editor()->insertPlainText(QStringLiteral("antes de sair"));
        QVERIFY(notes->savePending());
        const QString path = Store::instance().path();
        core->cleanUpOnQuit();
        QVERIFY(!Store::instance().isOpen());
        Store reader(path, QStringLiteral("leitor"));
        QVERIFY(reader.value(QString::fromLatin1(stickynotes::kSettingKey))
                    .toString()
                    .contains(QStringLiteral("antes de sair")));
    }
};

QTEST_MAIN(TestAppCoreCapture)
#include "tst_appcorecapture.moc"
