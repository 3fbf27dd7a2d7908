#include "app/config/appconfig.h"
#include "app/store/store.h"
#include "editors/code/codeeditor.h"
#include "window/menus/iwindowcommands.h"
#include "window/viewapi/izoomable.h"
#include "window/status/statusbarcontroller.h"
#include "window/status/writingstats.h"
#include "window/status/zustatusbar.h"

#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

class Commands : public IWindowCommands
{
public:
    QWidget *page = nullptr;
    NoteText note;
    QStringList messages;
    QWidget *currentTabPage() const override { return page; }
    NoteText currentNoteText() override { return note; }
    QString currentKindLabel() override { return page ? QStringLiteral("Texto") : QString(); }
    void showStatusMessage(const QString &text, int) override { messages << text; }
};

// A model of any size that holds no data, so huge selections cost nothing.
class EmptyModel : public QAbstractTableModel
{
public:
    int rowCount(const QModelIndex & = {}) const override { return 500; }
    int columnCount(const QModelIndex & = {}) const override { return 500; }
    QVariant data(const QModelIndex &, int) const override
    {
        ++reads;
        return {};
    }
    mutable int reads = 0;
};

class ZoomPage : public QWidget, public IZoomable
{
public:
    ZoomRange range;
    int percent = 100;
    int mode = 0;
    ZoomRange zoomRange() const override { return range; }
    int zoomPercent() const override { return percent; }
    void setZoomPercent(int value) override { percent = value; }
    void zoomIn() override {}
    void zoomOut() override {}
    int fitMode() const override { return mode; }
    void setFitMode(int value) override { mode = value; }
    QMetaObject::Connection connectZoomChanged(QObject *, std::function<void()>) override
    {
        return {};
    }
};

struct Harness
{
    QMainWindow window;
    Commands commands;
    StatusBarController *status = nullptr;

    Harness()
    {
        auto *bar = new ZuStatusBar(&window);
        window.setStatusBar(bar);
        status = new StatusBarController(&window, &commands);
        status->build(bar);
    }
};

QStringList menuTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text();
    }
    return texts;
}

} // namespace

class TestStatusBarController : public QObject
{
    Q_OBJECT

    QTemporaryDir m_profile;

private slots:
    void initTestCase();
    void occurrenceCounts();
    void tableSummaries();
    void tableInfoSegment();
    void caretAndSelection();
    void encodingThatCannotHoldTheTextWarns();
    void documentButtons();
    void languageGroups();
    void wordsAndDailyGoal();
    void zoomSegments();
};

void TestStatusBarController::initTestCase()
{
    qputenv("ORVELLE_PROFILE_DIR", m_profile.path().toUtf8());
    qputenv("TZ", "America/Sao_Paulo");
    QLocale::setDefault(QLocale("pt_BR"));
}

void TestStatusBarController::occurrenceCounts()
{
    Harness h;
    h.status->updateOccurrences(1500, true);
    QCOMPARE(h.status->occurrencesLabel->text(), QString("1.500+ ocorrências"));
    QVERIFY(!h.status->occurrencesLabel->isHidden());
    h.status->updateOccurrences(3, false);
    QCOMPARE(h.status->occurrencesLabel->text(), QString("3 ocorrência(s)"));
    h.status->updateOccurrences(1, false);
    QVERIFY(h.status->occurrencesLabel->isHidden());
}

void TestStatusBarController::tableSummaries()
{
    QStandardItemModel model(3, 2);
    model.setItem(0, 0, new QStandardItem("1.5"));
    model.setItem(1, 0, new QStandardItem("2"));
    auto *ten = new QStandardItem;
    ten->setData(10, Qt::EditRole);
    auto *twenty = new QStandardItem;
    twenty->setData(20, Qt::EditRole);
    model.setItem(0, 1, ten);
    model.setItem(1, 1, twenty);
    model.setItem(2, 0, new QStandardItem("1.234,5"));
    QTableView view;
    view.setModel(&model);
    auto select = [&](int top, int left, int bottom, int right) {
        view.selectionModel()->select(
            QItemSelection(model.index(top, left), model.index(bottom, right)),
            QItemSelectionModel::ClearAndSelect);
    };
    select(0, 0, 1, 0);
    QCOMPARE(StatusBarController::selectionSummary(&view), QString("Soma: 3,5"));
    select(0, 1, 1, 1);
    QCOMPARE(StatusBarController::selectionSummary(&view), QString("Soma: 30"));
    select(0, 0, 0, 0);
    QCOMPARE(StatusBarController::selectionSummary(&view), QString());
    select(1, 0, 2, 0);
    QCOMPARE(StatusBarController::selectionSummary(&view), QString("Contagem: 2"));
    select(2, 1, 2, 1);
    view.selectionModel()->select(model.index(1, 1), QItemSelectionModel::Deselect);
    model.setItem(2, 1, new QStandardItem(""));
    QStandardItemModel blanks(2, 1);
    QTableView blankView;
    blankView.setModel(&blanks);
    blankView.selectAll();
    QCOMPARE(StatusBarController::selectionSummary(&blankView), QString("Soma: 0"));

    EmptyModel huge;
    QTableView hugeView;
    hugeView.setModel(&huge);
    hugeView.selectAll();
    huge.reads = 0;
    QCOMPARE(StatusBarController::selectionSummary(&hugeView),
             QString("Células selecionadas: 250.000"));
    QCOMPARE(huge.reads, 0);

    QStandardItemModel big(2, 1);
    big.setItem(0, 0, new QStandardItem("1e16"));
    big.setItem(1, 0, new QStandardItem("0"));
    QTableView bigView;
    bigView.setModel(&big);
    bigView.selectAll();
    QCOMPARE(StatusBarController::selectionSummary(&bigView),
             QString("Soma: 10.000.000.000.000.000"));
}

void TestStatusBarController::tableInfoSegment()
{
    Harness h;
    QWidget page;
    page.setProperty("delimitedTable", true);
    auto *layout = new QVBoxLayout(&page);
    QStandardItemModel source(300, 1);
    for (int i = 0; i < 300; ++i)
        source.setItem(i, 0, new QStandardItem(i < 12 ? "sim" : "não"));
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&source);
    proxy.setFilterFixedString("sim");
    auto *view = new QTableView;
    view->setModel(&proxy);
    layout->addWidget(view);
    h.commands.page = &page;
    h.status->refresh();
    QCOMPARE(h.status->tableInfoLabel->text(), QString("12 / 300 linhas"));
    QVERIFY(!h.status->tableInfoLabel->isHidden());
    QVERIFY(h.status->lineButton->isHidden());
    view->selectionModel()->select(QItemSelection(proxy.index(0, 0), proxy.index(1, 0)),
                                   QItemSelectionModel::ClearAndSelect);
    h.status->updateCaret();
    QCOMPARE(h.status->tableInfoLabel->text(), QString("12 / 300 linhas    Contagem: 2"));

    h.commands.page = nullptr;
    h.status->refresh();
    QVERIFY(h.status->tableInfoLabel->isHidden());
    QVERIFY(h.status->viewTypeButton->isHidden());
    QVERIFY(h.status->encodingButton->isHidden());
    QVERIFY(h.status->lineEndingButton->isHidden());
    QVERIFY(h.status->indentButton->isHidden());
    QVERIFY(h.status->zoomButton->isHidden() || !h.status->zoomButton->isVisible());
}

void TestStatusBarController::caretAndSelection()
{
    Harness h;
    CodeEditor editor;
    h.commands.page = &editor;
    h.status->refresh();
    QCOMPARE(h.status->lineButton->text(), QString("Ln 1/1   Col 1"));
    QVERIFY(h.status->selectionLabel->isHidden());

    QStringList lines;
    for (int i = 0; i < 1000; ++i)
        lines << QString("linha %1").arg(i);
    editor.setAllText(lines.join('\n'));
    editor.goToLine(9);
    h.status->updateCaret();
    QCOMPARE(h.status->lineButton->text(), QString("Ln 10/1000   Col 1"));
    const int width = h.status->lineButton->minimumWidth();
    editor.goToLine(999);
    h.status->updateCaret();
    QCOMPARE(h.status->lineButton->minimumWidth(), width);

    editor.selectRange(0, 0, 0, 5);
    h.status->updateCaret();
    QCOMPARE(h.status->selectionLabel->text(), QString("   (5 Sel)"));
    QVERIFY(!h.status->selectionLabel->isHidden());
    editor.selectRange(0, 0, 2, 3);
    h.status->updateCaret();
    QVERIFY(h.status->selectionLabel->text().endsWith(", 3 Ln)"));
}

void TestStatusBarController::encodingThatCannotHoldTheTextWarns()
{
    Harness h;
    CodeEditor editor;
    editor.setAllText("ação → ✓\n");
    h.commands.page = &editor;
    h.status->refresh();
    QStringList asked;
    bool answer = false;
    h.status->confirm = [&](const QString &, const QString &text, const QString &) {
        asked << text;
        return answer;
    };
    auto convertTo = [&](int encoding) {
        for (QAction *action : h.status->convertEncodingActions) {
            if (action->data().toInt() == encoding)
                action->trigger();
        }
    };
    convertTo(QStringConverter::Latin1);
    QCOMPARE(asked.size(), 1);
    QVERIFY(asked.first().contains("ISO-8859-1"));
    QCOMPARE(editor.encoding(), QStringConverter::Utf8);

    // UTF-16 holds every character: no question.
    convertTo(QStringConverter::Utf16LE);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(editor.encoding(), QStringConverter::Utf16LE);

    answer = true;
    convertTo(QStringConverter::Latin1);
    QCOMPARE(asked.size(), 2);
    QCOMPARE(editor.encoding(), QStringConverter::Latin1);
    // Saving still refuses to write what the encoding cannot hold, so nothing is lost.
    QTemporaryDir dir;
    QString error;
    QVERIFY(!editor.saveAs(dir.filePath("x.txt"), &error));
    QVERIFY(!error.isEmpty());

    // Text that fits converts without a question.
    editor.setAllText("acao\n");
    asked.clear();
    convertTo(QStringConverter::Latin1);
    convertTo(QStringConverter::Utf8);
    QVERIFY(asked.isEmpty());
}

void TestStatusBarController::documentButtons()
{
    Harness h;
    CodeEditor editor;
    editor.setAllText("a\n");
    h.commands.page = &editor;
    h.status->refresh();
    QCOMPARE(h.status->encodingButton->text(), QString("UTF-8"));
    editor.setBom(true);
    h.status->refresh();
    QCOMPARE(h.status->encodingButton->text(), QString("UTF-8 BOM"));
    QVERIFY(!h.status->indentButton->isHidden());
    QVERIFY(h.status->indentButton->text().startsWith("Espaços: ")
            || h.status->indentButton->text().startsWith("Tab: "));
    editor.setEncoding(QStringConverter::Utf32LE);
    editor.setBom(false);
    h.status->refresh();
    QCOMPARE(h.status->encodingButton->text(), QString("UTF-32"));
    emit h.status->encodingButton->menu()->aboutToShow();
    QVERIFY(!h.status->bomAction->isEnabled());

    editor.setIndentation(true, 4);
    for (QAction *action : h.status->indentWidthActions) {
        if (action->data().toInt() == 3)
            action->trigger();
    }
    QCOMPARE(h.status->indentButton->text(), QString("Tab: 3"));

    editor.setAllText("sem recuo\n");
    h.status->indentButton->menu()->actions();
    for (QAction *action : h.status->indentButton->menu()->actions()) {
        if (action->text() == "Detectar a partir do conteúdo")
            action->trigger();
    }
    QCOMPARE(h.commands.messages,
             QStringList({"O arquivo não tem recuo suficiente para detectar."}));
}

void TestStatusBarController::languageGroups()
{
    QStringList names;
    for (int i = 0; i < 12; ++i)
        names << QString("A%1").arg(i, 2, 10, QChar('0'));
    for (int i = 0; i < 3; ++i)
        names << QString("B%1").arg(i);
    for (int i = 0; i < 10; ++i)
        names << QString("C%1").arg(i);
    const QList<LanguageGroup> groups = StatusBarController::groupByInitial(names);
    QCOMPARE(groups.size(), 2);
    QCOMPARE(groups.at(0).title, QString("A"));
    QCOMPARE(groups.at(0).names.size(), 12);
    QCOMPARE(groups.at(1).title, QString("B – C"));
    QCOMPARE(groups.at(1).names.size(), 13);
    QVERIFY(StatusBarController::groupByInitial({}).isEmpty());
}

void TestStatusBarController::wordsAndDailyGoal()
{
    AppConfig &config = AppConfig::instance();
    config.setDailyWordGoal(0);
    Store::instance().setValue(writingstats::kSettingsKey, QByteArray());
    {
        Harness h;
        CodeEditor editor;
        editor.setAllText("um dois-três quatro");
        h.commands.page = &editor;
        h.status->refresh();
        QCOMPARE(h.status->wordCountLabel->text(), QString("3 palavra(s)"));
        editor.setLanguage("py");
        h.status->updateWordCount();
        QVERIFY(h.status->wordCountLabel->isHidden());

        h.commands.page = nullptr;
        h.commands.note.isNote = true;
        h.commands.note.hasSourceEditor = true;
        h.commands.note.text = QString("palavra ").repeated(201);
        h.status->updateWordCount();
        QCOMPARE(h.status->wordCountLabel->text(), QString("201 palavra(s) · ~2 min"));

        // A goal needs a saved note.
        config.setDailyWordGoal(1000);
        h.status->updateWordCount();
        QVERIFY(!h.status->wordCountLabel->text().contains("hoje"));
        h.commands.note.path = "/n/a.md";
        h.status->updateWordCount();
        QCOMPARE(h.status->wordCountLabel->text(),
                 QString("201 palavra(s) · ~2 min · hoje 0/1.000"));
        h.commands.note.text += QString("mais ").repeated(1300);
        h.status->updateWordCount();
        QCOMPARE(h.status->wordCountLabel->text(),
                 QString("1501 palavra(s) · ~8 min · hoje 1.300/1.000"));
        QVERIFY(h.status->wordCountLabel->toolTip().contains(
            "Meta diária: 1.300 de 1.000 palavras hoje"));

        // Sections: the heading that holds the caret, up to the next one of its level.
        config.featureSectionWordCount = true;
        h.commands.note.text = "# Um\nx\n## Dois\na b\n### Três\nc\n## Quatro\nd e f\n";
        h.commands.note.headings
            = {{1, "Um", 0}, {2, "Dois", 7}, {3, "Três", 19}, {2, "Quatro", 30}};
        h.commands.note.headingIndex = 1;
        config.setDailyWordGoal(0);
        h.status->updateWordCount();
        QVERIFY(h.status->wordCountLabel->text().endsWith(" · seção 7"));
        QCOMPARE(h.status->wordCountLabel->toolTip(), QString("Seção \"Dois\": 7 palavra(s)"));
        config.featureSectionWordCount = false;
    }
    // The window closed before the flush timer: the statistics were written anyway.
    const writingstats::Stats stored
        = writingstats::fromJson(Store::instance().value(writingstats::kSettingsKey).toByteArray());
    QCOMPARE(stored.todayWords(), 1300);
    QCOMPARE(stored.goal, 1000);
}

void TestStatusBarController::zoomSegments()
{
    Harness h;
    ZoomPage page;
    page.range.minPercent = 75;
    page.range.maxPercent = 150;
    h.commands.page = &page;
    h.status->refreshZoomBindings();
    QCOMPARE(h.status->zoomButton->text(), QString("100%"));
    emit h.status->zoomMenu->aboutToShow();
    QStringList texts = menuTexts(h.status->zoomMenu);
    QCOMPARE(texts.mid(0, 4), QStringList({"150%", "120%", "100%\tCtrl+0", "75%"}));
    page.percent = 75;
    h.status->updateZoom();
    QVERIFY(!h.status->zoomOutButton->isEnabled());
    QVERIFY(h.status->zoomInButton->isEnabled());
    page.range.fitWidth = true;
    page.mode = 1;
    h.status->updateZoom();
    QCOMPARE(h.status->zoomButton->text(), QString("Largura"));
    QVERIFY(h.status->zoomOutButton->isEnabled());
    emit h.status->zoomMenu->aboutToShow();
    QCOMPARE(h.status->zoomMenu->actions().first()->text(), QString("Ajustar à largura"));
    QVERIFY(h.status->zoomMenu->actions().first()->isChecked());
    h.status->zoomMenu->actions().at(2)->trigger(); // 150%
    QCOMPARE(page.percent, 150);

    h.commands.page = nullptr;
    h.status->updateZoom();
    QVERIFY(h.status->zoomButton->isHidden());
    emit h.status->zoomMenu->aboutToShow();
    QCOMPARE(menuTexts(h.status->zoomMenu), QStringList({"(sem zoom)"}));
}

QTEST_MAIN(TestStatusBarController)
#include "tst_statusbarcontroller.moc"
