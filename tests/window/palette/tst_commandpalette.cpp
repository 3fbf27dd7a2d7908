#include "window/palette/commandpalette.h"

#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QtTest>

namespace {

PaletteItem fileItem(const QString &name, const QString &detail = QString())
{
    PaletteItem item;
    item.kind = PaletteItem::File;
    item.text = name;
    item.detail = detail;
    item.data = QStringLiteral("/w/") + name;
    return item;
}

QStringList shownTexts(const CommandPalette &palette)
{
    QStringList texts;
    for (const PaletteItem &item : palette.model()->rows())
        texts.append(item.text);
    return texts;
}

} // namespace

// The palette's modes, ranking, own rows and keys, without a window behind it.
class TestCommandPalette : public QObject
{
    Q_OBJECT

private slots:
    void modeDetection_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("mode");
        QTest::newRow("files") << "abc" << int(Files);
        QTest::newRow("commands") << ">sal" << int(Commands);
        QTest::newRow("workspace symbols") << "##x" << int(WorkspaceSymbols);
        QTest::newRow("symbols") << "#x" << int(Symbols);
        QTest::newRow("line") << ":12" << int(LineMode);
        QTest::newRow("tasks") << "@t" << int(Tasks);
        QTest::newRow("help") << "?a" << int(Help);
    }
    void modeDetection()
    {
        QFETCH(QString, text);
        QFETCH(int, mode);
        CommandPalette palette(nullptr);
        QSignalSpy requested(&palette, &CommandPalette::modeRequested);
        palette.showInMode(Files);
        palette.input()->setText(text);
        QCOMPARE(palette.mode(), mode);
        QCOMPARE(requested.last().first().toInt(), mode);
    }

    void showingTwiceRequestsTheRowsTwice()
    {
        CommandPalette palette(nullptr);
        QSignalSpy requested(&palette, &CommandPalette::modeRequested);
        palette.showInMode(Commands);
        palette.showInMode(Commands);
        QCOMPARE(requested.size(), 2);
        QCOMPARE(palette.input()->text(), QStringLiteral(">"));
    }

    void commandsWithoutQueryKeepTheirOrder()
    {
        CommandPalette palette(nullptr);
        connect(&palette, &CommandPalette::modeRequested, &palette, [&palette] {
            QList<PaletteItem> items;
            for (const char *name : {"Salvar", "Abrir", "Fechar"}) {
                PaletteItem item;
                item.text = QString::fromLatin1(name);
                items.append(item);
            }
            palette.setItems(items, false);
        });
        palette.showInMode(Commands);
        QCOMPARE(shownTexts(palette), QStringList({"Salvar", "Abrir", "Fechar"}));
        palette.input()->setText(QStringLiteral(">ar"));
        // "Fechar" holds "ar" after a run; "Salvar" and "Abrir" tie and keep their order.
        QCOMPARE(shownTexts(palette), QStringList({"Fechar", "Salvar", "Abrir"}));
    }

    void equalScoresKeepTheGivenOrderAndNarrowingMatchesAFullScore()
    {
        CommandPalette palette(nullptr);
        palette.showInMode(Commands);
        QList<PaletteItem> items;
        for (const char *name : {"xabcx", "yabcy", "zabcz", "abd"}) {
            PaletteItem item;
            item.text = QString::fromLatin1(name);
            items.append(item);
        }
        palette.setItems(items, false);
        palette.input()->setText(QStringLiteral(">ab"));
        QCOMPARE(shownTexts(palette), QStringList({"abd", "xabcx", "yabcy", "zabcz"}));
        palette.input()->setText(QStringLiteral(">abc"));
        QCOMPARE(shownTexts(palette), QStringList({"xabcx", "yabcy", "zabcz"}));
        palette.input()->setText(QStringLiteral(">ab"));
        QCOMPARE(shownTexts(palette).size(), 4);
    }

    void aBlankAfterThePrefixIsPartOfTheQuery()
    {
        CommandPalette palette(nullptr);
        palette.showInMode(Commands);
        PaletteItem a;
        a.text = QStringLiteral("Nova nota");
        PaletteItem b;
        b.text = QStringLiteral("Novanota");
        palette.setItems({a, b}, false);
        palette.input()->setText(QStringLiteral("> nota"));
        QCOMPARE(shownTexts(palette), QStringList({"Nova nota"}));
    }

    void atMostFiveHundredRows()
    {
        CommandPalette palette(nullptr);
        palette.showInMode(Files);
        QList<PaletteItem> items;
        for (int i = 0; i < 700; ++i)
            items.append(fileItem(QStringLiteral("nota%1.md").arg(i)));
        palette.setItems(items, false);
        QCOMPARE(palette.model()->rowCount(), 500);
        palette.input()->setText(QStringLiteral("nota"));
        // 500 ranked rows and the create-note row.
        QCOMPARE(palette.model()->rowCount(), 501);
        QCOMPARE(palette.model()->rows().last().kind, int(PaletteItem::CreateNote));
    }

    void createNoteRow()
    {
        CommandPalette palette(nullptr);
        palette.showInMode(Files);
        palette.setItems({fileItem(QStringLiteral("notes.md"))}, false);
        palette.input()->setText(QStringLiteral("Notes"));
        QCOMPARE(shownTexts(palette), QStringList({"notes.md"}));

        palette.setItems({fileItem(QStringLiteral("notes2.md"))}, false);
        QCOMPARE(palette.model()->rowCount(), 2);
        const PaletteItem last = palette.model()->rows().last();
        QCOMPARE(last.kind, int(PaletteItem::CreateNote));
        QCOMPARE(last.data.toString(), QStringLiteral("Notes"));
        QCOMPARE(last.text, QStringLiteral("Criar nota \"Notes\""));
    }

    void whileLoadingNoCreateNoteRow()
    {
        CommandPalette palette(nullptr);
        palette.showInMode(Files);
        palette.setItems({}, true);
        QCOMPARE(palette.list()->property("emptyText").toString(),
                 QStringLiteral("Lendo os arquivos da pasta…"));
        palette.input()->setText(QStringLiteral("nova"));
        QCOMPARE(palette.model()->rowCount(), 0);
        palette.setItems({}, false);
        QCOMPARE(palette.model()->rowCount(), 1);
    }

    void noResultText()
    {
        CommandPalette palette(nullptr);
        palette.showInMode(Commands);
        palette.setItems({fileItem(QStringLiteral("abc"))}, false);
        palette.input()->setText(QStringLiteral(">zz"));
        QCOMPARE(palette.list()->property("emptyText").toString(),
                 QStringLiteral("Nenhum resultado para \"zz\""));
    }

    void lineMode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::newRow("zero") << ":0" << -1;
        QTest::newRow("negative") << ":-3" << -1;
        QTest::newRow("letters") << ":abc" << -1;
        QTest::newRow("blanks") << ": 12 " << 11;
    }
    void lineMode()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        CommandPalette palette(nullptr);
        QSignalSpy activated(&palette, &CommandPalette::activated);
        palette.showInMode(LineMode);
        palette.input()->setText(text);
        QCOMPARE(palette.model()->rowCount(), line < 0 ? 0 : 1);
        QTest::keyClick(palette.input(), Qt::Key_Return);
        if (line < 0) {
            QCOMPARE(activated.size(), 0);
            QVERIFY(palette.isVisible());
            return;
        }
        QCOMPARE(palette.model()->rows().first().text, QStringLiteral("Ir para a linha 12"));
        QCOMPARE(activated.size(), 1);
        const auto item = activated.first().first().value<PaletteItem>();
        QCOMPARE(item.kind, int(PaletteItem::Line));
        QCOMPARE(item.data.toInt(), line);
        QVERIFY(!palette.isVisible());
    }

    void helpSearchRowEvenWithoutMatches()
    {
        CommandPalette palette(nullptr);
        palette.showInMode(Help);
        PaletteItem topic;
        topic.kind = PaletteItem::HelpTopic;
        topic.text = QStringLiteral("Atalhos");
        palette.setItems({topic}, false);
        palette.input()->setText(QStringLiteral("?zzz "));
        QCOMPARE(palette.model()->rowCount(), 1);
        const PaletteItem row = palette.model()->rows().first();
        QCOMPARE(row.kind, int(PaletteItem::HelpSearch));
        QCOMPARE(row.data.toString(), QStringLiteral("zzz"));
        QCOMPARE(palette.list()->property("emptyText").toString(), QString());

        palette.setHelpSearchOffered(false);
        palette.input()->setText(QStringLiteral("?zzzz"));
        QCOMPARE(palette.model()->rowCount(), 0);
    }

    void keys()
    {
        CommandPalette palette(nullptr);
        palette.showInMode(Files);
        QList<PaletteItem> items;
        for (int i = 0; i < 5; ++i)
            items.append(fileItem(QStringLiteral("f%1").arg(i)));
        palette.setItems(items, false);
        QCOMPARE(palette.list()->currentIndex().row(), 0);
        QTest::keyClick(palette.input(), Qt::Key_Up);
        QCOMPARE(palette.list()->currentIndex().row(), 0);
        QTest::keyClick(palette.input(), Qt::Key_PageDown);
        QCOMPARE(palette.list()->currentIndex().row(), 4);
        QTest::keyClick(palette.input(), Qt::Key_Down);
        QCOMPARE(palette.list()->currentIndex().row(), 4);
        QTest::keyClick(palette.input(), Qt::Key_PageUp);
        QCOMPARE(palette.list()->currentIndex().row(), 0);
        QTest::keyClick(palette.input(), Qt::Key_Down);

        QSignalSpy activated(&palette, &CommandPalette::activated);
        QTest::keyClick(palette.input(), Qt::Key_Return);
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated.first().first().value<PaletteItem>().text, QStringLiteral("f1"));
        QVERIFY(!palette.isVisible());

        palette.showInMode(Files);
        QTest::keyClick(palette.input(), Qt::Key_Escape);
        QVERIFY(!palette.isVisible());
    }

    void emptyListActivatesNothing()
    {
        CommandPalette palette(nullptr);
        palette.showInMode(Commands);
        palette.setItems({}, false);
        QSignalSpy activated(&palette, &CommandPalette::activated);
        QTest::keyClick(palette.input(), Qt::Key_Return);
        QCOMPARE(activated.size(), 0);
        QVERIFY(palette.isVisible());
    }

    void fileRowsGetAnIcon()
    {
        PaletteListModel model;
        model.setRows({fileItem(QStringLiteral("a.py"), QStringLiteral("src/a.py"))});
        const QModelIndex index = model.index(0);
        QVERIFY(!index.data(Qt::DecorationRole).value<QIcon>().isNull());
        QCOMPARE(index.data(Qt::ToolTipRole).toString(), QStringLiteral("src/a.py"));
        QVERIFY(!model.index(1).data(Qt::DisplayRole).isValid());
    }

    void cleanActionText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clean");
        QTest::newRow("shortcut") << "Salvar\tCtrl+S"
                                  << "Salvar";
        QTest::newRow("mnemonic") << "Sa&lvar (&S)"
                                  << "Salvar";
        QTest::newRow("ampersand") << "A && B"
                                   << "A & B";
        QTest::newRow("blanks") << "  &Abrir  "
                                << "Abrir";
    }
    void cleanActionText()
    {
        QFETCH(QString, text);
        QFETCH(QString, clean);
        QCOMPARE(CommandPalette::cleanActionText(text), clean);
    }

    // Large lists are scored on a worker; a result for an older query is dropped.
    void largeListsScoreOffTheGuiThread()
    {
        CommandPalette palette(nullptr);
        palette.showInMode(Files);
        QList<PaletteItem> items;
        for (int i = 0; i < CommandPalette::kBackgroundScoring + 5000; ++i)
            items.append(fileItem(QStringLiteral("arquivo%1.txt").arg(i)));
        items.append(fileItem(QStringLiteral("zebra.md")));
        palette.setItems(items, false);
        palette.input()->setText(QStringLiteral("z"));
        QVERIFY(palette.isScoring());
        palette.input()->setText(QStringLiteral("zeb"));
        QTRY_VERIFY(!palette.isScoring());
        QCOMPARE(shownTexts(palette), QStringList({"zebra.md", "Criar nota \"zeb\""}));
    }
};

QTEST_MAIN(TestCommandPalette)
#include "tst_commandpalette.moc"
