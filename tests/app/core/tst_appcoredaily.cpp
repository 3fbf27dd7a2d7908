#include "academic/dailynotes/dailynote.h"
#include "app/config/appconfig.h"
#include "app/core/appcore.h"
#include "app/store/apppaths.h"
#include "app/store/store.h"
#include "support/mainwindows.h"
#include "support/realwindowprofile.h"
#include "tasks/activitycenter.h"
#include "window/mainwindow.h"
#include "workspace/pending/pendingpanel.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

namespace {

// A window that records the files it was asked to open in a tab.
class RecordingWindow : public MainWindow
{
public:
    using MainWindow::MainWindow;
    QStringList opened;

    void openInTab(const QString &path, bool preview) override
    {
        opened << path;
        MainWindow::openInTab(path, preview);
    }
};

QString readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Clicks the button of the next modal message box that has this object name, or closes the
// box with Escape when the name is empty. Records the box's informative text.
void answerNextBox(const QString &buttonName, QString *informative = nullptr)
{
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [=] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(10, *poll);
            return;
        }
        if (informative)
            *informative = box->informativeText();
        if (buttonName.isEmpty()) {
            box->reject();
            return;
        }
        if (auto *button = box->findChild<QPushButton *>(buttonName))
            button->click();
        else
            box->reject();
    };
    QTimer::singleShot(0, *poll);
}

const activityfeed::Message *lastMessage()
{
    const auto &messages = ActivityCenter::instance()->messages();
    return messages.isEmpty() ? nullptr : &messages.last();
}

} // namespace

// The daily-notes folder, today's note, and what the program sends to the daily note.
class TestAppCoreDaily : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<AppCore> m_core;

    QString folder(const QString &name)
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(path);
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(useTemporaryProfile(m_dir));
        QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
        m_core = std::make_unique<AppCore>();
        m_core->setWindowFactory([](const QString &root, int mode) -> MainWindow * {
            return new RecordingWindow(root, mode);
        });
    }

    void init()
    {
        AppConfig::instance().setDailyNotesRoot(QString());
        AppConfig::instance().setDailyNotesFolder(QString());
    }

    void cleanup() { deleteMainWindows(); }

    void cleanupTestCase() { m_core.reset(); }

    // The configured folder counts only while it exists; no window asks nothing.
    void folderRule()
    {
        QCOMPARE(m_core->dailyRootFor(nullptr).root, QString());
        const QString root = folder(QStringLiteral("diario"));
        AppConfig::instance().setDailyNotesRoot(root);
        const DailyRootChoice choice = m_core->dailyRootFor(nullptr);
        QCOMPARE(choice.root, root);
        QVERIFY(!choice.fromWorkspace);
        QVERIFY(choice.workspaceName.isEmpty());
        QCOMPARE(m_core->configuredDailyRoot(), root);
        QCOMPARE(m_core->recordingsRoot(), root);
        AppConfig::instance().setDailyNotesRoot(root + QStringLiteral("-apagada"));
        QCOMPARE(m_core->dailyRootFor(nullptr).root, QString());
        QCOMPARE(m_core->configuredDailyRoot(), QString());
    }

    // Cancelling the question stores nothing and opens nothing; the next request asks again.
    void cancelledQuestionOpensNothing()
    {
        int asked = 0;
        for (int i = 0; i < 2; ++i) {
            QString informative;
            answerNextBox(QString(), &informative);
            m_core->openDailyNoteOn(QDate(2026, 5, 4), nullptr);
            if (informative.contains(QStringLiteral("Orvelle")))
                ++asked;
        }
        QCOMPARE(asked, 2);
        QVERIFY(AppConfig::instance().dailyNotesRoot.isEmpty());
        QVERIFY(m_core->windows().isEmpty());
    }

    // "Usar esta pasta" creates the proposed folder, stores it and opens the day's note,
    // created in the default subfolder, in a workspace window of that folder.
    void firstNoteAsksForTheFolder()
    {
        const QString proposed = QDir(apppaths::documentsDir()).filePath(QStringLiteral("Orvelle"));
        const bool existed = QFileInfo::exists(proposed);
        answerNextBox(QStringLiteral("dailyRootUse"));
        m_core->openDailyNoteOn(QDate(2026, 5, 4), nullptr);
        QCOMPARE(QDir::cleanPath(AppConfig::instance().dailyNotesRoot), QDir::cleanPath(proposed));
        const QString note = dailynote::notePath(proposed, QDate(2026, 5, 4), QString());
        QVERIFY(QFileInfo(note).isFile());
        QVERIFY(note.contains(QStringLiteral("/Notas Diárias/2026-05-04.md")));
        QCOMPARE(m_core->windows().size(), 1);
        auto *w = static_cast<RecordingWindow *>(m_core->windows().first());
        QCOMPARE(QDir::cleanPath(w->rootPath()), QDir::cleanPath(proposed));
        QCOMPARE(w->opened.size(), 1);
        QCOMPARE(QFileInfo(w->opened.first()).canonicalFilePath(),
                 QFileInfo(note).canonicalFilePath());
        // The next day's note opens in the same window without a question.
        m_core->openDailyNoteOn(QDate(2026, 5, 5), nullptr);
        QCOMPARE(m_core->windows().size(), 1);
        QCOMPARE(w->opened.size(), 2);
        if (!existed)
            QDir(proposed).removeRecursively();
    }

    // A folder that cannot be made is reported and not stored.
    void uncreatableFolderIsNotStored()
    {
        const QString blocker = m_dir.filePath(QStringLiteral("arquivo"));
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // The documents folder of this profile is the program's folder; stand a file in the
        // way of the proposal only when that folder is free to change.
        const QString proposed = QDir(apppaths::documentsDir()).filePath(QStringLiteral("Orvelle"));
        if (QFileInfo::exists(proposed))
            QSKIP("the proposed folder exists here");
        QFile plug(proposed);
        QVERIFY(plug.open(QIODevice::WriteOnly));
        plug.close();
        QString warning;
        answerNextBox(QStringLiteral("dailyRootUse"));
        QTimer::singleShot(0, this, [&warning] {
            auto poll = std::make_shared<std::function<void()>>();
            *poll = [&warning, poll] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (!box || box->objectName() == QLatin1String("dailyRootQuestion")) {
                    QTimer::singleShot(10, *poll);
                    return;
                }
                warning = box->text();
                box->accept();
            };
            (*poll)();
        });
        QCOMPARE(m_core->askDailyRoot(nullptr), QString());
        QFile::remove(proposed);
        QVERIFY(warning.startsWith(QStringLiteral("Não foi possível criar a pasta")));
        QVERIFY(AppConfig::instance().dailyNotesRoot.isEmpty());
    }

    // The adoption runs once: a last folder with dated notes is adopted with a notice;
    // without dated notes nothing is, and a later start does not try again.
    void adoption_data()
    {
        QTest::addColumn<QStringList>("notes");
        QTest::addColumn<bool>("adopted");
        QTest::newRow("dated note") << QStringList{QStringLiteral("2024-05-01.md")} << true;
        QTest::newRow("no date") << QStringList{QStringLiteral("notes.md"),
                                                QStringLiteral("2024-13-45.md")}
                                 << false;
    }
    void adoption()
    {
        QFETCH(QStringList, notes);
        QFETCH(bool, adopted);
        Store &store = Store::instance();
        store.setValue(QStringLiteral("dailyNotesRoot/adopted"), QString());
        const QString last = folder(QStringLiteral("antiga-") + QTest::currentDataTag());
        const QString daily = QDir(last).filePath(QStringLiteral("Notas Diárias"));
        QDir().mkpath(daily);
        for (const QString &name : notes) {
            QFile f(QDir(daily).filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        store.setValue(QStringLiteral("lastFolder"), last);
        m_core->adoptLegacyDailyRoot();
        QCOMPARE(store.value(QStringLiteral("dailyNotesRoot/adopted")).toString(),
                 QStringLiteral("1"));
        QCOMPARE(AppConfig::instance().dailyNotesRoot, adopted ? last : QString());
        if (adopted) {
            QCOMPARE(lastMessage()->title, QStringLiteral("Notas diárias"));
            QVERIFY(lastMessage()->text.contains(QDir::toNativeSeparators(last)));
            QCOMPARE(lastMessage()->action, QStringLiteral("orvelle://settings/notes"));
            return;
        }
        // A later start leaves it alone even once the folder gains a dated note.
        QFile f(QDir(daily).filePath(QStringLiteral("2024-05-02.md")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        m_core->adoptLegacyDailyRoot();
        QVERIFY(AppConfig::instance().dailyNotesRoot.isEmpty());
    }

    // A chart goes to a PNG in the attachments folder, linked from a timed entry.
    void chartIsStoredAndLinked()
    {
        const QString root = folder(QStringLiteral("graficos"));
        AppConfig::instance().setDailyNotesRoot(root);
        QImage chart(20, 10, QImage::Format_RGB32);
        chart.fill(Qt::red);
        m_core->addChartToDailyNote(chart);
        const QString note = dailynote::notePath(root, QDate::currentDate(), QString());
        QTRY_VERIFY(readAll(note).contains(QStringLiteral("![](Anexos/grafico-")));
        const QStringList pngs = QDir(QDir(root).filePath(QStringLiteral("Anexos")))
                                     .entryList({QStringLiteral("grafico-*.png")});
        QCOMPARE(pngs.size(), 1);
        QVERIFY(QRegularExpression(QStringLiteral("^grafico-\\d{8}-\\d{9}\\.png$"))
                    .match(pngs.first())
                    .hasMatch());
        QCOMPARE(QImage(QDir(root).filePath(QStringLiteral("Anexos/") + pngs.first())).size(),
                 QSize(20, 10));
        QVERIFY(QRegularExpression(QStringLiteral("\\n- \\d\\d:\\d\\d — !\\[\\]\\(Anexos/%1\\)\\n")
                                       .arg(QRegularExpression::escape(pngs.first())))
                    .match(readAll(note))
                    .hasMatch());
        QCOMPARE(lastMessage()->title, QStringLiteral("Gráfico"));
        QCOMPARE(lastMessage()->text, QStringLiteral("Adicionado à nota do dia."));
    }

    // An existing Attachments folder is used, and a space in it puts the link in brackets.
    void imageGoesToAnExistingAttachmentsFolder()
    {
        const QString root = folder(QStringLiteral("imagens com espaço"));
        QDir(root).mkdir(QStringLiteral("Attachments"));
        AppConfig::instance().setDailyNotesRoot(root);
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        m_core->addImageToDailyNote(image);
        const QString note = dailynote::notePath(root, QDate::currentDate(), QString());
        QTRY_VERIFY(readAll(note).contains(QStringLiteral("![](Attachments/imagem-")));
        QVERIFY(!QFileInfo::exists(QDir(root).filePath(QStringLiteral("Anexos"))));
        QCOMPARE(lastMessage()->title, QStringLiteral("Imagem"));
    }

    // Without a folder nothing is written and the notice points at the settings.
    void noFolderForAChart()
    {
        QImage chart(2, 2, QImage::Format_RGB32);
        m_core->addChartToDailyNote(chart);
        QCOMPARE(lastMessage()->title, QStringLiteral("Gráfico"));
        QCOMPARE(lastMessage()->action, QStringLiteral("orvelle://settings/notes"));
        QCOMPARE(int(lastMessage()->level), 1);
        // A null image does nothing at all.
        const qsizetype before = ActivityCenter::instance()->messages().size();
        m_core->addChartToDailyNote(QImage());
        QCOMPARE(ActivityCenter::instance()->messages().size(), before);
    }

    // A table is labelled "Tabela dinâmica"; other texts take their first line as label.
    void tables_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("entry");
        QTest::newRow("pipe table")
            << "| a | b |\n|---|---|\n| 1 | 2 |"
            << "Tabela dinâmica"
            << " — Tabela dinâmica\n  | a | b |\n  |---|---|\n  | 1 | 2 |\n";
        QTest::newRow("labelled text") << "  Resumo da semana\nlinha um\nlinha dois\n"
                                       << "Resumo da semana"
                                       << " — Resumo da semana\n  linha um\n  linha dois\n";
        QTest::newRow("mermaid") << "```mermaid\ngraph TD\n```"
                                 << "Gráfico"
                                 << " — Gráfico\n  ```mermaid\n  graph TD\n  ```\n";
    }
    void tables()
    {
        QFETCH(QString, markdown);
        QFETCH(QString, label);
        QFETCH(QString, entry);
        const QString root = folder(QStringLiteral("tabelas-") + QTest::currentDataTag());
        AppConfig::instance().setDailyNotesRoot(root);
        m_core->addTableToDailyNote(markdown);
        const QString text = readAll(dailynote::notePath(root, QDate::currentDate(), QString()));
        QVERIFY2(text.endsWith(entry), qPrintable(text));
        QCOMPARE(lastMessage()->title, label);
        QCOMPARE(lastMessage()->text, QStringLiteral("Adicionada à nota do dia."));
    }

    // A sticky note is appended and may go; an empty one fails and stays.
    void stickyNotes()
    {
        QVERIFY(!m_core->sendStickyToDailyNote(QStringLiteral("sem pasta")));
        QCOMPARE(lastMessage()->action, QStringLiteral("orvelle://settings/general"));
        const QString root = folder(QStringLiteral("adesivas"));
        AppConfig::instance().setDailyNotesRoot(root);
        QVERIFY(m_core->sendStickyToDailyNote(QStringLiteral("comprar pão")));
        QCOMPARE(lastMessage()->text,
                 QStringLiteral("Enviado para %1.md")
                     .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
        QVERIFY(!m_core->sendStickyToDailyNote(QStringLiteral("   ")));
        QCOMPARE(lastMessage()->title, QStringLiteral("Notas Autoadesivas"));
        QCOMPARE(lastMessage()->text, QStringLiteral("Não foi possível salvar na nota do dia."));
        QCOMPARE(int(lastMessage()->level), 2);
    }

    // A chat passage lands in the daily note and names the general target.
    void chatPassage()
    {
        const QString root = folder(QStringLiteral("chat"));
        AppConfig::instance().setDailyNotesRoot(root);
        const qsizetype before = ActivityCenter::instance()->messages().size();
        m_core->captureChatToDailyNote(QStringLiteral("  \n "), nullptr);
        QCOMPARE(ActivityCenter::instance()->messages().size(), before);
        m_core->captureChatToDailyNote(QStringLiteral("**Ideia**\n\ncontinuação"), nullptr);
        QVERIFY(readAll(dailynote::notePath(root, QDate::currentDate(), QString()))
                    .endsWith(QStringLiteral(" — **Ideia**\n\n  continuação\n")));
        QCOMPARE(lastMessage()->title, QStringLiteral("Assistente"));
        QCOMPARE(lastMessage()->text, QStringLiteral("Capturado em Geral"));
    }

    // The quick capture notice names the target and the note written.
    void quickCaptureNotice()
    {
        const QString root = folder(QStringLiteral("rapida"));
        AppConfig::instance().setDailyNotesRoot(root);
        m_core->showQuickCapture(nullptr);
        m_core->onQuickCaptured(QStringLiteral("2026-05-04.md"));
        QCOMPARE(lastMessage()->text, QStringLiteral("Capturado em Geral — 2026-05-04.md"));
        QCOMPARE(lastMessage()->source, QStringLiteral("capture"));
    }

    // The window's "Nota de hoje" reaches the core through its command.
    void windowCommandOpensTodaysNote()
    {
        const QString root = folder(QStringLiteral("janela"));
        AppConfig::instance().setDailyNotesRoot(root);
        MainWindow *w = m_core->createWindow(root);
        QVERIFY(w->hasCommand(WindowCommand::DailyNote));
        QVERIFY(w->hasCommand(WindowCommand::ResurfaceNote));
        QVERIFY(w->hasCommand(WindowCommand::PopulateOnThisDay));
        w->runCommand(WindowCommand::DailyNote);
        const QString note = dailynote::notePath(root, QDate::currentDate(), QString());
        QVERIFY(QFileInfo(note).isFile());
        QCOMPARE(m_core->windows().size(), 1);
        auto *rw = static_cast<RecordingWindow *>(w);
        QCOMPARE(rw->opened.size(), 1);
        QCOMPARE(QFileInfo(rw->opened.first()).canonicalFilePath(),
                 QFileInfo(note).canonicalFilePath());
    }

    // In the window as the program builds it, the menu entry "Nota de hoje" shows and opens
    // today's note as the current tab.
    void realWindowMenuEntry()
    {
        const QString root = folder(QStringLiteral("real"));
        AppConfig::instance().setDailyNotesRoot(root);
        AppCore core;
        MainWindow *w = core.createWindow(root);
        QAction *entry = w->findChild<QAction *>(QStringLiteral("dailyNote"));
        QVERIFY(entry);
        QVERIFY(entry->isVisible());
        QCOMPARE(entry->text(), QStringLiteral("Nota de &hoje"));
        entry->trigger();
        const QString note = dailynote::notePath(root, QDate::currentDate(), QString());
        QTRY_COMPARE(QFileInfo(w->currentFilePath()).canonicalFilePath(),
                     QFileInfo(note).canonicalFilePath());
        QCOMPARE(core.windows().size(), 1);
        // Quick capture is offered; without the image tab its entry stays hidden.
        QAction *capture = w->findChild<QAction *>(QStringLiteral("quickCapture"));
        QVERIFY(capture && capture->isVisible());
        QAction *screen = w->findChild<QAction *>(QStringLiteral("captureScreen"));
        QVERIFY(screen && !screen->isVisible());
        w->close();
    }

    // The pending page's "Criar a nota deste dia" creates that day's note and opens it.
    void pendingPanelOpensTheDaysNote()
    {
        const QString root = folder(QStringLiteral("pendencias"));
        AppConfig::instance().setDailyNotesRoot(root);
        AppCore core;
        MainWindow *w = core.createWindow(root);
        w->showPendingPanel();
        PendingPanel *panel = w->pendingPanel();
        QVERIFY(panel);
        const QDate day = QDate::currentDate().addDays(3);
        emit panel->findChild<QCalendarWidget *>(QStringLiteral("pendingCalendar"))->clicked(day);
        auto *tree = panel->findChild<QTreeWidget *>(QStringLiteral("pendingTree"));
        QTreeWidgetItem *create = tree->topLevelItem(0)->child(0);
        QCOMPARE(create->text(0), QStringLiteral("Criar a nota deste dia"));
        emit tree->itemActivated(create, 0);
        const QString note = dailynote::notePath(root, day, QString());
        QVERIFY(QFileInfo(note).isFile());
        QTRY_COMPARE(QFileInfo(w->currentFilePath()).canonicalFilePath(),
                     QFileInfo(note).canonicalFilePath());
        w->close();
    }

    // A file opens in the window of the recent workspace that holds its folder.
    void workspaceOfAFolder()
    {
        const QString outer = folder(QStringLiteral("espaco"));
        const QString inner = folder(QStringLiteral("espaco/sub/diario"));
        Store::instance().touchWorkspace(outer);
        QCOMPARE(m_core->workspaceRootForFolder(inner), QDir::cleanPath(outer));
        const QString loose = folder(QStringLiteral("solta"));
        QCOMPARE(m_core->workspaceRootForFolder(loose + QStringLiteral("/")),
                 QDir::cleanPath(loose));
        const QString sibling = folder(QStringLiteral("espaco-irmao"));
        QCOMPARE(m_core->workspaceRootForFolder(sibling), QDir::cleanPath(sibling));
    }
};

QTEST_MAIN(TestAppCoreDaily)
#include "tst_appcoredaily.moc"
