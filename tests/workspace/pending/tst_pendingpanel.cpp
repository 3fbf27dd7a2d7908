#include "academic/dailynotes/dailynote.h"
#include "app/config/appconfig.h"
#include "app/config/features.h"
#include "app/store/store.h"
#include "tasks/agendaservice.h"
#include "tasks/calendardaygrid.h"
#include "workspace/pending/pendingpanel.h"

#include <QtTest>

#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>
#include <QTreeWidget>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using Role = PendingPanel::Role;

class TestPendingPanel : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;
    int m_counter = 0;

    QString makeRoot()
    {
        const QString root = m_tmp.filePath(QStringLiteral("ws%1").arg(++m_counter));
        QDir().mkpath(root);
        return root;
    }
    static void write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QTreeWidget *treeOf(PendingPanel &p)
    {
        return p.findChild<QTreeWidget *>(QStringLiteral("pendingTree"));
    }
    static QString status(PendingPanel &p)
    {
        return p.findChild<QLabel *>(QStringLiteral("pendingStatus"))->text();
    }
    // Sections after the hidden "Do dia" at the top: code, notes, boards.
    static QTreeWidgetItem *section(PendingPanel &p, int index)
    {
        return treeOf(p)->topLevelItem(index + 1);
    }
    static QTreeWidgetItem *dayRoot(PendingPanel &p) { return treeOf(p)->topLevelItem(0); }
    static bool scan(PendingPanel &p, const QString &root)
    {
        p.setRoot(root);
        p.refresh();
        return QTest::qWaitFor([&] { return status(p).contains(QStringLiteral("em\u00A0notas")); },
                               20000);
    }
    // The task items of the notes section, by their file's name and text.
    static QTreeWidgetItem *taskItem(PendingPanel &p, const QString &contains)
    {
        QTreeWidgetItem *notes = section(p, 1);
        for (int i = 0; i < notes->childCount(); ++i)
            for (int j = 0; j < notes->child(i)->childCount(); ++j)
                if (notes->child(i)->child(j)->text(0).contains(contains))
                    return notes->child(i)->child(j);
        return nullptr;
    }
    // A file's group in a section; ripgrep reports files in no fixed order.
    static QTreeWidgetItem *groupOf(QTreeWidgetItem *section, const QString &file)
    {
        for (int i = 0; i < section->childCount(); ++i)
            if (section->child(i)->text(0).startsWith(file + QLatin1Char(' ')))
                return section->child(i);
        return section->child(0);
    }
    static QStringList childTexts(QTreeWidgetItem *item, bool visibleOnly = false)
    {
        QStringList out;
        for (int i = 0; i < item->childCount(); ++i)
            if (!visibleOnly || !item->child(i)->isHidden())
                out << item->child(i)->text(0);
        return out;
    }
    static void click(PendingPanel &p, const QDate &day)
    {
        auto *grid = p.findChild<CalendarDayGrid *>(QStringLiteral("pendingCalendar"));
        emit grid->clicked(day);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        qputenv("ORVELLE_PROFILE_DIR", m_tmp.filePath(QStringLiteral("profile")).toLocal8Bit());
        QVERIFY(Store::instance().isOpen());
        AppConfig::instance().setFeatureEnabled(Feature::Tasks, true);
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }

    void emptyFolderShowsPlaceholders()
    {
        PendingPanel p;
        QVERIFY(scan(p, makeRoot()));
        QCOMPARE(childTexts(section(p, 0)),
                 QStringList{QStringLiteral("Nenhuma pendência encontrada")});
        QCOMPARE(childTexts(section(p, 1)), QStringList{QStringLiteral("Nenhuma tarefa aberta")});
        QCOMPARE(section(p, 1)->child(0)->flags(), Qt::NoItemFlags);
        QCOMPARE(status(p),
                 QStringLiteral("0\u00A0pendência(s)\u00A0de\u00A0código · "
                                "0\u00A0tarefa(s)\u00A0em\u00A0notas"));
    }

    void scanListsMarkersAndTasks()
    {
        const QString root = makeRoot();
        const QString year = QString::number(QDate::currentDate().year());
        write(root + QStringLiteral("/notas/a.md"),
              "# A\n"
              "- [ ] comprar pão 14/03\n"
              "- [x] feito\n"
              "```\n"
              "- [ ] dentro do código\n"
              "```\n"
              "TODO: revisar a nota\n"
              "3. [ ] sem data\n");
        write(root + QStringLiteral("/src/main.cpp"),
              "int x; // TODO: trocar\n// todo minusculo\n// TODOS nao\n// MYTODO: sim\n"
              "// XXXX: sim\n// FIXME: "
                  + QByteArray(320, 'a') + "\n");
        write(root + QStringLiteral("/build/gerado.cpp"), "// TODO: fora\n");
        write(root + QStringLiteral("/Templates/modelo.md"), "- [ ] modelo\nTODO: modelo\n");

        PendingPanel p;
        QVERIFY(scan(p, root));
        QTreeWidgetItem *code = section(p, 0);
        QTreeWidgetItem *notes = section(p, 1);
        QStringList groups = childTexts(code);
        groups.sort();
        QCOMPARE(
            groups,
            (QStringList{QStringLiteral("notas/a.md  (1)"), QStringLiteral("src/main.cpp  (4)")}));
        QCOMPARE(childTexts(notes), QStringList{QStringLiteral("notas/a.md  (2)")});
        QTreeWidgetItem *file = notes->child(0);
        QCOMPARE(childTexts(file),
                 (QStringList{QStringLiteral("2: - [ ] comprar pão 14/03"),
                              QStringLiteral("8: 3. [ ] sem data")}));
        QTreeWidgetItem *task = file->child(0);
        QVERIFY(task->data(0, Role::TaskRole).toBool());
        QCOMPARE(task->checkState(0), Qt::Unchecked);
        QVERIFY(task->flags() & Qt::ItemIsUserCheckable);
        QCOMPARE(task->data(0, Role::DateRole).toDate(), QDate(QDate::currentDate().year(), 3, 14));
        QCOMPARE(task->data(0, Role::LineRole).toInt(), 2);
        QVERIFY(!file->child(1)->data(0, Role::DateRole).toDate().isValid());

        // The long marker line is cut at 300 characters.
        QTreeWidgetItem *cpp = nullptr;
        for (int i = 0; i < code->childCount(); ++i)
            if (code->child(i)->text(0).startsWith(QStringLiteral("src/")))
                cpp = code->child(i);
        QVERIFY(cpp);
        const QString longText = cpp->child(3)->toolTip(0);
        QCOMPARE(longText.size(), 301);
        QVERIFY(longText.endsWith(QChar(0x2026)));
        QVERIFY(!cpp->child(0)->data(0, Role::TaskRole).toBool());
        QVERIFY(!(cpp->child(0)->flags() & Qt::ItemIsUserCheckable));
        QVERIFY(status(p).startsWith(QStringLiteral("5\u00A0pendência(s)")));
        QVERIFY(status(p).contains(QStringLiteral("2\u00A0tarefa(s)")));

        // Activation opens the file at the line; a column of 0 becomes 1, a group opens line 1.
        QSignalSpy open(&p, &PendingPanel::openRequested);
        emit treeOf(p)->itemActivated(task, 0);
        QCOMPARE(open.size(), 1);
        QCOMPARE(open.at(0).at(0).toString(), root + QStringLiteral("/notas/a.md"));
        QCOMPARE(open.at(0).at(1).toInt(), 2);
        QCOMPARE(open.at(0).at(2).toInt(), 1);
        emit treeOf(p)->itemActivated(file, 0);
        QCOMPARE(open.at(1).at(1).toInt(), 1);
        emit treeOf(p)->itemActivated(notes, 0);
        QCOMPARE(open.size(), 2);
    }

    void dayFilterAndMarks()
    {
        const QString root = makeRoot();
        const QDate day(QDate::currentDate().year(), 3, 5);
        write(root + QStringLiteral("/a.md"), "- [ ] pagar 05/03\n- [ ] outra 06/03\n");
        write(root + QStringLiteral("/b.md"), "- [ ] sem dia\n");
        write(root + QStringLiteral("/c.cpp"), "// TODO: x\n");
        PendingPanel p;
        QVERIFY(scan(p, root));
        auto *grid = p.findChild<CalendarDayGrid *>(QStringLiteral("pendingCalendar"));
        QCOMPARE(grid->marksOn(day).size(), 1);
        QCOMPARE(grid->marksOn(day.addDays(1)).size(), 1);
        QVERIFY(grid->marksOn(day.addDays(2)).isEmpty());

        click(p, day);
        QVERIFY(section(p, 0)->isHidden());
        QVERIFY(!dayRoot(p)->isHidden());
        QTreeWidgetItem *notes = section(p, 1);
        QCOMPARE(childTexts(notes, true), QStringList{QStringLiteral("a.md  (1)")});
        QCOMPARE(childTexts(groupOf(notes, QStringLiteral("a.md")), true),
                 QStringList{QStringLiteral("1: - [ ] pagar 05/03")});
        QCOMPARE(p.findChild<QLabel *>(QStringLiteral("pendingFilterLabel"))->text(),
                 QStringLiteral("Mostrando 5 de março"));
        // No daily notes folder: the day offers to create its note.
        QCOMPARE(dayRoot(p)->childCount(), 1);
        QTreeWidgetItem *create = dayRoot(p)->child(0);
        QCOMPARE(create->text(0), QStringLiteral("Criar a nota deste dia"));
        QSignalSpy daily(&p, &PendingPanel::dailyNoteRequested);
        emit treeOf(p)->itemActivated(create, 0);
        QCOMPARE(daily.size(), 1);
        QCOMPARE(daily.at(0).at(0).toDate(), day);

        // With a daily-notes folder holding the day's note, the item opens it.
        const QString dailyRoot = makeRoot();
        AppConfig::instance().setDailyNotesRoot(dailyRoot);
        AppConfig::instance().setDailyNotesFolder(QStringLiteral("Diario"));
        const QString note = dailynote::notePath(dailyRoot, day, QStringLiteral("Diario"));
        write(note, "# dia\n");
        click(p, day.addDays(3));
        click(p, day);
        QCOMPARE(childTexts(dayRoot(p)), QStringList{QStringLiteral("Nota do dia")});
        QSignalSpy open(&p, &PendingPanel::openRequested);
        emit treeOf(p)->itemActivated(dayRoot(p)->child(0), 0);
        QCOMPARE(open.size(), 1);
        QCOMPARE(open.at(0).at(0).toString(), note);
        QCOMPARE(open.at(0).at(1).toInt(), 1);
        // The grid marks the days of the shown month that have their note.
        QCOMPARE(grid->monthShown(), day.month());
        grid->refreshDailyNotes();
        QTRY_VERIFY(grid->hasDailyNote(day));
        QVERIFY(!grid->hasDailyNote(day.addDays(1)));
        AppConfig::instance().setDailyNotesRoot(QString());
        AppConfig::instance().setDailyNotesFolder(QString());

        // Another day moves the filter; the same day again clears it.
        click(p, day.addDays(1));
        QCOMPARE(childTexts(groupOf(notes, QStringLiteral("a.md")), true),
                 QStringList{QStringLiteral("2: - [ ] outra 06/03")});
        click(p, day.addDays(1));
        QVERIFY(!section(p, 0)->isHidden());
        QVERIFY(dayRoot(p)->isHidden());
        QCOMPARE(childTexts(notes, true).size(), 2);

        // Closing the calendar clears the filter; it stays off when reopened.
        click(p, day);
        auto *toggle = p.findChild<QToolButton *>(QStringLiteral("pendingCalendarToggle"));
        toggle->click();
        QVERIFY(!toggle->isChecked());
        QVERIFY(!Store::instance().value(QStringLiteral("pending/calendarOpen"), true).toBool());
        QVERIFY(!section(p, 0)->isHidden());
        toggle->click();
        QVERIFY(dayRoot(p)->isHidden());
        QVERIFY(Store::instance().value(QStringLiteral("pending/calendarOpen")).toBool());

        // The filter survives a new scan.
        click(p, day);
        QVERIFY(scan(p, root));
        QCOMPARE(childTexts(notes, true), QStringList{QStringLiteral("a.md  (1)")});
    }

    void boardCardsAndEntries()
    {
        const QString root = makeRoot();
        const int year = QDate::currentDate().year();
        auto card = [](const QString &title, QDate start, QDate end, QDate due, bool done = false) {
            agenda::Task t;
            t.title = title;
            t.fixedStart = start;
            t.fixedEnd = end;
            t.due = due;
            t.done = done;
            t.statusName = QStringLiteral("A fazer");
            t.statusColor = QStringLiteral("#ff0000");
            return t;
        };
        agenda::Board board;
        board.boardPath = root + QStringLiteral("/Quadro.zut");
        board.tasks = {card(QStringLiteral("vinte"), {}, {}, QDate(year, 3, 20)),
                       card(QStringLiteral("sem data"), {}, {}, {}),
                       card(QStringLiteral("Título"), QDate(year, 3, 3), QDate(year, 3, 7), {}),
                       card(QStringLiteral("cinco"), {}, {}, QDate(year, 3, 5)),
                       card(QStringLiteral("pronto"), {}, {}, QDate(year, 3, 5), true),
                       card(QStringLiteral("fim"), {}, QDate(year, 3, 9), {})};
        agenda::Board outside;
        outside.boardPath = m_tmp.filePath(QStringLiteral("outro/Q.zut"));
        outside.tasks = {card(QStringLiteral("fora"), {}, {}, QDate(year, 3, 5))};
        agenda::Event event;
        event.text = QStringLiteral("Reunião");
        event.date = QDate(year, 3, 5);
        event.startMinute = 9 * 60;
        event.endMinute = 10 * 60 + 30;
        // Another letter case is still the same folder.
        event.notePath = (root + QStringLiteral("/agenda.md")).toUpper();
        event.line = 4;
        agenda::Event noTime = event;
        noTime.text = QStringLiteral("Sem hora");
        noTime.startMinute = -1;
        noTime.endMinute = -1;

        AgendaService agenda;
        agenda.publish({board, outside}, {event, noTime});
        PendingPanel p;
        p.setRoot(root);
        p.setAgendaService(&agenda);
        QTreeWidgetItem *boards = section(p, 2);
        QVERIFY(!boards->isHidden());
        QCOMPARE(childTexts(boards), QStringList{QStringLiteral("Quadro.zut  (5)")});
        QCOMPARE(childTexts(boards->child(0)),
                 (QStringList{QStringLiteral("03/03–07/03 · Título"),
                              QStringLiteral("05/03 · cinco"),
                              QStringLiteral("09/03 · fim"),
                              QStringLiteral("20/03 · vinte"),
                              QStringLiteral("sem data")}));
        QCOMPARE(boards->child(0)->child(0)->toolTip(0),
                 QStringLiteral("03/03–07/03 · Título · A fazer"));
        QCOMPARE(PendingPanel::shortDate(QLocale(), QDate(year + 1, 3, 14)),
                 QStringLiteral("14/03/%1").arg(year + 1));

        // A collapsed board and the selected card survive an agenda change.
        boards->child(0)->setExpanded(false);
        treeOf(p)->setCurrentItem(boards->child(0)->child(1));
        board.tasks.append(card(QStringLiteral("nova"), {}, {}, QDate(year, 3, 1)));
        agenda.publish({board, outside}, {event, noTime});
        QCOMPARE(boards->child(0)->childCount(), 6);
        QVERIFY(!boards->child(0)->isExpanded());
        QCOMPARE(treeOf(p)->currentItem()->text(0), QStringLiteral("05/03 · cinco"));

        // A change in another folder leaves the section alone.
        QTreeWidgetItem *before = boards->child(0);
        outside.tasks.append(card(QStringLiteral("fora 2"), {}, {}, {}));
        agenda.publish({board, outside}, {event, noTime});
        QCOMPARE(boards->child(0), before);

        // Day filter: cards spanning the day, the due card, and the day's entries.
        QVERIFY(scan(p, root));
        click(p, QDate(year, 3, 5));
        QCOMPARE(
            childTexts(boards->child(0), true),
            (QStringList{QStringLiteral("03/03–07/03 · Título"), QStringLiteral("05/03 · cinco")}));
        QCOMPARE(childTexts(dayRoot(p)),
                 (QStringList{QStringLiteral("Criar a nota deste dia"),
                              QStringLiteral("09:00–10:30 Reunião"),
                              QStringLiteral("Sem hora")}));
        QCOMPARE(dayRoot(p)->child(1)->data(0, Role::LineRole).toInt(), 4);
        click(p, QDate(year, 3, 8));
        QVERIFY(boards->isHidden());
        QCOMPARE(childTexts(dayRoot(p)), QStringList{QStringLiteral("Criar a nota deste dia")});
        click(p, QDate(year, 3, 9));
        QCOMPARE(childTexts(boards->child(0), true), QStringList{QStringLiteral("09/03 · fim")});
        QVERIFY(status(p).contains(QStringLiteral("6\u00A0cartão(ões)")));

        // Cards are marked on the grid in their status colour, entries in grey.
        auto *grid = p.findChild<CalendarDayGrid *>(QStringLiteral("pendingCalendar"));
        QCOMPARE(grid->marksOn(QDate(year, 3, 4)),
                 QList<QColor>{QColor(QStringLiteral("#ff0000"))});
        QCOMPARE(grid->marksOn(QDate(year, 3, 5)).size(), 4);

        // The task boards switched off: no section, no cards in the summary.
        AppConfig::instance().setFeatureEnabled(Feature::Tasks, false);
        QVERIFY(boards->isHidden());
        QCOMPARE(boards->childCount(), 0);
        AppConfig::instance().setFeatureEnabled(Feature::Tasks, true);
        QCOMPARE(boards->childCount(), 1);

        // The agenda going away leaves a panel without cards.
        click(p, QDate(year, 3, 9));
        p.setAgendaService(nullptr);
        QCOMPARE(boards->childCount(), 0);
    }

    void completingWritesTheBox_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("bom and crlf")
            << QByteArray("\xEF\xBB\xBF# Nota\r\n- [ ] primeira\r\n- [ ] segunda \xC3\xA9\r\nfim")
            << QByteArray("\xEF\xBB\xBF# Nota\r\n- [ ] primeira\r\n- [x] segunda \xC3\xA9\r\nfim");
        QTest::newRow("bom on the task's line")
            << QByteArray("\xEF\xBB\xBF- [ ] segunda\r\n- [ ] outra\r\n")
            << QByteArray("\xEF\xBB\xBF- [x] segunda\r\n- [ ] outra\r\n");
        const auto utf16 = [](const QString &text) {
            return QByteArray("\xFF\xFE")
                   + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        };
        QTest::newRow("utf-16 with bom")
            << utf16(QStringLiteral("- [ ] segunda\r\n- [ ] outra\r\n"))
            << utf16(QStringLiteral("- [x] segunda\r\n- [ ] outra\r\n"));
        QTest::newRow("mixed endings") << QByteArray("a\r\nb\n- [ ] um\n- [ ] segunda\r\n\r\n")
                                       << QByteArray("a\r\nb\n- [ ] um\n- [x] segunda\r\n\r\n");
        QTest::newRow("code page")
            << QByteArray("- [ ] cafe\n- [ ] caf\xE9\n- [ ] segunda\na\xE7\xE3o\n")
            << QByteArray("- [ ] cafe\n- [ ] caf\xE9\n- [x] segunda\na\xE7\xE3o\n");
    }
    void completingWritesTheBox()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        const QString root = makeRoot();
        const QString path = root + QStringLiteral("/nota.md");
        write(path, before);
        AgendaService agenda;
        PendingPanel p;
        p.setAgendaService(&agenda);
        QVERIFY(scan(p, root));
        QTreeWidgetItem *item = taskItem(p, QStringLiteral("segunda"));
        QVERIFY(item);
        item->setCheckState(0, Qt::Checked);
        QCOMPARE(read(path), after);
        // Removed on the next pass of the event loop.
        QVERIFY(taskItem(p, QStringLiteral("segunda")));
        QTRY_VERIFY(!taskItem(p, QStringLiteral("segunda")));
        QCOMPARE(section(p, 1)->child(0)->text(0), QStringLiteral("nota.md  (1)"));
        QVERIFY(status(p).contains(QStringLiteral("1\u00A0tarefa(s)")));
        QCOMPARE(agenda.refreshRequests(), 1);
    }

    void completingTheLastTaskShowsThePlaceholder()
    {
        const QString root = makeRoot();
        const QDate day(QDate::currentDate().year(), 3, 5);
        write(root + QStringLiteral("/a.md"), "- [ ] pagar 05/03\n");
        write(root + QStringLiteral("/b.md"), "- [ ] outra\n");
        PendingPanel p;
        QVERIFY(scan(p, root));
        click(p, day);
        taskItem(p, QStringLiteral("pagar"))->setCheckState(0, Qt::Checked);
        QTRY_VERIFY(!taskItem(p, QStringLiteral("pagar")));
        QCOMPARE(childTexts(section(p, 1), true), QStringList{});
        QVERIFY(status(p).contains(QStringLiteral("1\u00A0tarefa(s)")));
        QVERIFY(p.findChild<CalendarDayGrid *>()->marksOn(day).isEmpty());
        click(p, day);
        taskItem(p, QStringLiteral("outra"))->setCheckState(0, Qt::Checked);
        QTRY_COMPARE(childTexts(section(p, 1)),
                     QStringList{QStringLiteral("Nenhuma tarefa aberta")});
        QCOMPARE(read(root + QStringLiteral("/b.md")), QByteArray("- [x] outra\n"));
    }

    // The note changed after the scan: the line no longer holds the listed task.
    void changedNoteIsNotOverwritten_data()
    {
        QTest::addColumn<QByteArray>("changed");
        QTest::newRow("other task on the line") << QByteArray("- [ ] nova tarefa\n- [ ] alvo\n");
        QTest::newRow("line gone") << QByteArray("x\n");
        QTest::newRow("box gone") << QByteArray("- [x] alvo\n");
        QTest::newRow("binary") << QByteArray("- [ ] alvo\0\n", 12);
    }
    void changedNoteIsNotOverwritten()
    {
        QFETCH(QByteArray, changed);
        const QString root = makeRoot();
        const QString path = root + QStringLiteral("/nota.md");
        write(path, "- [ ] alvo\n");
        PendingPanel p;
        QVERIFY(scan(p, root));
        QTreeWidgetItem *item = taskItem(p, QStringLiteral("alvo"));
        QVERIFY(item);
        write(path, changed);
        item->setCheckState(0, Qt::Checked);
        QCOMPARE(read(path), changed);
        // A scan follows and lists what the note holds now.
        QVERIFY(
            QTest::qWaitFor([&] { return status(p).contains(QStringLiteral("Buscando")); }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return status(p).contains(QStringLiteral("em\u00A0notas")); },
                                20000));
        QCOMPARE(read(path), changed);
    }

    // A pipe put where the note was is never opened: reading it would hang the window.
    void pipeInPlaceOfTheNoteIsNotRead()
    {
        const QString root = makeRoot();
        const QString path = root + QStringLiteral("/nota.md");
        write(path, "- [ ] alvo\n");
        PendingPanel p;
        QVERIFY(scan(p, root));
        QTreeWidgetItem *item = taskItem(p, QStringLiteral("alvo"));
        QVERIFY(item);
        QVERIFY(QFile::remove(path));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        item->setCheckState(0, Qt::Checked);
        // The rescan that follows lists nothing: ripgrep does not read the pipe either.
        QTRY_COMPARE_WITH_TIMEOUT(
            childTexts(section(p, 1)), QStringList{QStringLiteral("Nenhuma tarefa aberta")}, 20000);
        QVERIFY(!QFileInfo(path).isFile());
    }

    // Bytes that do not decode back as they are would change outside the box: nothing is written.
    void noteThatDoesNotReadBackIsLeftAlone()
    {
        const QString root = makeRoot();
        const QString path = root + QStringLiteral("/nota.md");
        const QByteArray old = "\xEF\xBB\xBF- [ ] alvo\nz\xFF\n";
        write(path, old);
        PendingPanel p;
        QVERIFY(scan(p, root));
        QTreeWidgetItem *item = taskItem(p, QStringLiteral("alvo"));
        QVERIFY(item);
        item->setCheckState(0, Qt::Checked);
        QCOMPARE(read(path), old);
        QCOMPARE(item->checkState(0), Qt::Unchecked);
    }

    void failedSaveTakesTheTickBack()
    {
        const QString root = makeRoot();
        const QString path = root + QStringLiteral("/grande.md");
        const QByteArray old = "- [ ] alvo\n" + QByteArray(8000, 'x') + "\n";
        write(path, old);
        PendingPanel p;
        QVERIFY(scan(p, root));
        QTreeWidgetItem *item = taskItem(p, QStringLiteral("alvo"));
        QVERIFY(item);

        // A file size limit makes the write fall short, even for root.
        struct rlimit saved;
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        struct rlimit small = saved;
        small.rlim_cur = 4096;
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        item->setCheckState(0, Qt::Checked);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);

        QCOMPARE(item->checkState(0), Qt::Unchecked);
        QCOMPARE(
            status(p),
            QStringLiteral("Não foi possível gravar \"grande.md\"; a tarefa continua aberta."));
        QCOMPARE(read(path), old);
        QTest::qWait(50);
        QVERIFY(taskItem(p, QStringLiteral("alvo")));
    }

    void refreshDuringScanStartsAgain()
    {
        const QString root = makeRoot();
        for (int i = 0; i < 30; ++i)
            write(root + QStringLiteral("/n%1.md").arg(i), "- [ ] t\nTODO: c\n");
        PendingPanel p;
        QVERIFY(scan(p, root));
        p.refresh();
        QVERIFY(
            QTest::qWaitFor([&] { return status(p).contains(QStringLiteral("Buscando")); }, 5000));
        p.refresh();
        QVERIFY(QTest::qWaitFor([&] { return status(p).contains(QStringLiteral("em\u00A0notas")); },
                                20000));
        QVERIFY(status(p).startsWith(QStringLiteral("30\u00A0pendência(s)")));
        QVERIFY(status(p).contains(QStringLiteral("30\u00A0tarefa(s)")));
    }
};

QTEST_MAIN(TestPendingPanel)
#include "tst_pendingpanel.moc"
