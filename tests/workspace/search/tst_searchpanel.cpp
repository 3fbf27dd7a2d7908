#include "workspace/search/searchpanel.h"

#include "app/runtime/inflight.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <atomic>
#include <thread>

#include <sys/stat.h>

// The search panel with the real ripgrep over files made in a temporary folder.
class TestSearchPanel : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    int m_counter = 0;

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
    QString folder()
    {
        const QString root = m_tmp.filePath(QStringLiteral("ws%1").arg(++m_counter));
        QDir().mkpath(root);
        return root;
    }
    static QString status(SearchPanel &panel)
    {
        return panel.findChild<QLabel *>(QStringLiteral("searchStatus"))->text();
    }
    static QTreeWidget *tree(SearchPanel &panel)
    {
        return panel.findChild<QTreeWidget *>(QStringLiteral("searchResults"));
    }
    static void search(SearchPanel &panel, const QString &text)
    {
        panel.findChild<QLineEdit *>(QStringLiteral("searchQuery"))->setText(text);
        panel.runSearch();
        QTRY_VERIFY_WITH_TIMEOUT(!panel.isSearching(), 20000);
    }
    static void toggle(SearchPanel &panel, const char *name, bool on)
    {
        panel.findChild<QToolButton *>(QLatin1String(name))->setChecked(on);
    }
    static QStringList groupTexts(SearchPanel &panel)
    {
        QStringList texts;
        for (int i = 0; i < tree(panel)->topLevelItemCount(); ++i)
            texts << tree(panel)->topLevelItem(i)->text(0);
        texts.sort();
        return texts;
    }

private slots:
    void initTestCase()
    {
        if (RipgrepSearch::program().isEmpty())
            QSKIP("ripgrep is not installed");
    }

    void matchesAreGroupedByDocument()
    {
        const QString root = folder();
        write(root + "/a.md", "alfa um\nnada\n  alfa dois  \n");
        write(root + "/sub/b.txt", "x alfa\n");
        write(root + "/quadro.zut/tasks.ndjson", "{\"title\":\"alfa tarefa\"}\n");
        write(root + "/quadro.zut/tags.ndjson", "{\"name\":\"alfa\"}\n");
        SearchPanel panel;
        panel.setRoot(root);
        search(panel, "alfa");

        QCOMPARE(groupTexts(panel),
                 QStringList({"a.md  (2)",
                              "quadro  ·  Tarefas  (2)",
                              QDir::toNativeSeparators("sub/b.txt") + "  (1)"}));
        QCOMPARE(status(panel), QStringLiteral("5 ocorrência(s) em 4 arquivo(s)"));
        QTreeWidgetItem *note = tree(panel)->findItems("a.md  (2)", Qt::MatchExactly).value(0);
        QVERIFY(note);
        QCOMPARE(note->child(0)->text(0), QStringLiteral("1: alfa um"));
        QCOMPARE(note->child(1)->text(0), QStringLiteral("3: alfa dois"));
        QTreeWidgetItem *board
            = tree(panel)->findItems("quadro  ·  Tarefas  (2)", Qt::MatchExactly).value(0);
        QStringList boardRows{board->child(0)->text(0), board->child(1)->text(0)};
        boardRows.sort();
        QCOMPARE(boardRows, QStringList({"Etiqueta: alfa", "Tarefa: alfa tarefa"}));

        // A result opens at its line and column; a group at line 1 of its first file.
        QSignalSpy opened(&panel, &SearchPanel::openLocation);
        panel.onItemActivated(note->child(1), 0);
        panel.onItemActivated(note, 0);
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened.at(0), QVariantList({root + "/a.md", 3, 3}));
        QCOMPARE(opened.at(1), QVariantList({root + "/a.md", 1, 1}));
    }

    void fileFilterAndOptions()
    {
        const QString root = folder();
        write(root + "/a.md", "Beta\nbeta\nalphabeta\n");
        write(root + "/b.txt", "beta\n");
        write(root + "/src/c.txt", "beta\n");
        SearchPanel panel;
        panel.setRoot(root);
        panel.setGlobFilter(QStringLiteral(" *.md , ,docs/** "));
        QVERIFY(panel.findChild<QToolButton *>("searchGlobToggle")->isChecked());
        QCOMPARE(panel.currentQuery().globs, QStringList({"*.md", "docs/**"}));
        QCOMPARE(panel.currentQuery().maxMatchesPerFile, 200);
        search(panel, "beta");
        QCOMPARE(groupTexts(panel), QStringList({"a.md  (3)"}));

        toggle(panel, "searchCaseToggle", true);
        toggle(panel, "searchWordToggle", true);
        search(panel, "beta");
        QCOMPARE(groupTexts(panel), QStringList({"a.md  (1)"}));

        // A folder in a glob is taken from the searched folder.
        toggle(panel, "searchCaseToggle", false);
        toggle(panel, "searchWordToggle", false);
        panel.setGlobFilter(QStringLiteral("src/**"));
        search(panel, "beta");
        QCOMPARE(groupTexts(panel), QStringList({QDir::toNativeSeparators("src/c.txt") + "  (1)"}));

        panel.setGlobFilter(QStringLiteral("  "));
        QVERIFY(!panel.findChild<QToolButton *>("searchGlobToggle")->isChecked());
        QVERIFY(panel.currentQuery().globs.isEmpty());
    }

    void badRegexSaysSoAndStartsNothing()
    {
        const QString root = folder();
        write(root + "/a.md", "(x\n");
        SearchPanel panel;
        panel.setRoot(root);
        toggle(panel, "searchRegexToggle", true);
        search(panel, "(x");
        QVERIFY(status(panel).startsWith(QStringLiteral("Regex inválida: ")));
        QCOMPARE(tree(panel)->topLevelItemCount(), 0);
        // The same text searched literally is found.
        toggle(panel, "searchRegexToggle", false);
        search(panel, "(x");
        QCOMPARE(groupTexts(panel), QStringList({"a.md  (1)"}));
    }

    // A new search that cannot start still ends the one before: its matches do not fill the
    // emptied list under the new message.
    void searchThatCannotStartEndsTheRunningOne()
    {
        const QString root = folder();
        write(root + "/a.md", "gato\n");
        SearchPanel panel;
        panel.setRoot(root);
        panel.findChild<QLineEdit *>("searchQuery")->setText("gato");
        panel.runSearch();
        QVERIFY(panel.isSearching());
        toggle(panel, "searchRegexToggle", true);
        panel.findChild<QLineEdit *>("searchQuery")->setText("(gato");
        panel.runSearch();
        QVERIFY(!panel.isSearching());
        QVERIFY(!panel.findChild<QToolButton *>("searchStop")->isVisibleTo(&panel));
        QTest::qWait(500);
        QCOMPARE(tree(panel)->topLevelItemCount(), 0);
        QVERIFY(status(panel).startsWith(QStringLiteral("Regex inválida: ")));
        QVERIFY(panel.matchedFiles().isEmpty());
    }

    void referencesShowAsResults_andSpacesAreSearched()
    {
        const QString root = folder();
        write(root + "/a.md", "um  dois\n");
        SearchPanel panel;
        panel.setRoot(root);
        toggle(panel, "searchRegexToggle", true);
        panel.showReferences(QStringLiteral("alvo"),
                             {{root + "/x.py", 3, 5, "  alvo()  "},
                              {root + "/x.py", 9, 1, "alvo = 2"},
                              {root + "/y.py", 1, 1, "alvo"}});
        QCOMPARE(panel.findChild<QLineEdit *>("searchQuery")->text(), QStringLiteral("alvo"));
        QVERIFY(panel.findChild<QToolButton *>("searchWordToggle")->isChecked());
        QVERIFY(!panel.findChild<QToolButton *>("searchRegexToggle")->isChecked());
        QCOMPARE(groupTexts(panel), QStringList({"x.py  (2)", "y.py  (1)"}));
        QCOMPARE(tree(panel)->topLevelItem(0)->child(0)->text(0), QStringLiteral("3: alvo()"));
        QCOMPARE(status(panel), QStringLiteral("3 referência(s) a \"alvo\" em 2 arquivo(s)"));
        QVERIFY(!panel.isSearching());

        // The query is not trimmed: two spaces are searched as they are.
        toggle(panel, "searchWordToggle", false);
        search(panel, "  ");
        QCOMPARE(groupTexts(panel), QStringList({"a.md  (1)"}));
    }

    void stopEndsTheRunWithoutLaterMatches()
    {
        const QString root = folder();
        write(root + "/a.md", "gato\n");
        SearchPanel panel;
        panel.setRoot(root);
        panel.findChild<QLineEdit *>("searchQuery")->setText("gato");
        panel.runSearch();
        QVERIFY(panel.isSearching());
        QVERIFY(panel.findChild<QToolButton *>("searchStop")->isVisibleTo(&panel));
        panel.stopSearch();
        QVERIFY(!panel.isSearching());
        QVERIFY(!panel.findChild<QToolButton *>("searchStop")->isVisibleTo(&panel));
        const QString stopped = QStringLiteral("Busca interrompida — 0 ocorrência(s) até aqui.");
        QCOMPARE(status(panel), stopped);
        QTest::qWait(300);
        QCOMPARE(tree(panel)->topLevelItemCount(), 0);
        QCOMPARE(status(panel), stopped);
    }

    void resultsStopAtTheCap()
    {
        const QString root = folder();
        QByteArray lines;
        for (int i = 0; i < 200; ++i)
            lines += "marca\n";
        for (int f = 0; f < 30; ++f)
            write(root + QStringLiteral("/f%1.txt").arg(f), lines);
        SearchPanel panel;
        panel.setRoot(root);
        search(panel, "marca");
        int rows = 0;
        for (int i = 0; i < tree(panel)->topLevelItemCount(); ++i)
            rows += tree(panel)->topLevelItem(i)->childCount();
        QCOMPARE(rows, 5000);
        QCOMPARE(status(panel),
                 QStringLiteral(
                     "Mostrando as primeiras 5000 ocorrências — refine a busca para ver o resto."));
    }

    void removedGroupLeavesTheResultsAndTheReplacement()
    {
        const QString root = folder();
        write(root + "/a.md", "gato\n");
        write(root + "/b.md", "gato gato\n");
        SearchPanel panel;
        panel.setRoot(root);
        search(panel, "gato");
        QTreeWidgetItem *b = tree(panel)->findItems("b.md  (1)", Qt::MatchExactly).value(0);
        QVERIFY(b);
        std::unique_ptr<QMenu> menu(panel.contextMenuFor(b->child(0)));
        QVERIFY(menu);
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("Abrir"));
        QCOMPARE(menu->actions().last()->text(),
                 QStringLiteral("Remover o arquivo dos resultados"));
        menu->actions().last()->trigger();
        QCOMPARE(groupTexts(panel), QStringList({"a.md  (1)"}));
        QCOMPARE(status(panel), QStringLiteral("1 ocorrência(s) em 1 arquivo(s)"));
        QCOMPARE(panel.matchedFiles(), QSet<QString>({root + "/a.md"}));

        panel.findChild<QLineEdit *>("searchReplace")->setText("cão");
        panel.confirmReplace = [](int files) {
            return files == 1;
        };
        QSignalSpy finished(&panel, &SearchPanel::replaceFinished);
        panel.replaceAll();
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().first().toInt(), 1);
        QCOMPARE(read(root + "/a.md"), QByteArray("cão\n"));
        QCOMPARE(read(root + "/b.md"), QByteArray("gato gato\n"));
        QCOMPARE(status(panel), QStringLiteral("1 arquivo(s) alterado(s)"));
    }

    void goneFileCannotBeOpenedFromTheMenu()
    {
        const QString root = folder();
        write(root + "/a.md", "gato\n");
        SearchPanel panel;
        panel.setRoot(root);
        search(panel, "gato");
        QVERIFY(QFile::remove(root + "/a.md"));
        std::unique_ptr<QMenu> menu(panel.contextMenuFor(tree(panel)->topLevelItem(0)));
        QVERIFY(menu);
        QAction *open = menu->actions().first();
        QVERIFY(!open->isEnabled());
        QCOMPARE(open->toolTip(), QStringLiteral("O arquivo não está mais no disco"));
        QCOMPARE(menu->actions().last()->text(), QStringLiteral("Remover dos resultados"));
        QVERIFY(!panel.contextMenuFor(nullptr));
    }

    void replaceIsRefusedUntilTheSearchIsCurrent()
    {
        const QString root = folder();
        write(root + "/a.md", "gato\n");
        write(root + "/quadro.zut/tasks.ndjson", "{\"title\":\"gato\"}\n");
        SearchPanel panel;
        panel.setRoot(root);
        search(panel, "gato");
        int asked = 0;
        panel.confirmReplace = [&asked](int) {
            ++asked;
            return false;
        };
        const QString before = status(panel);
        panel.replaceAll();
        QCOMPARE(asked, 1);
        QCOMPARE(status(panel), before);
        QCOMPARE(read(root + "/a.md"), QByteArray("gato\n"));

        toggle(panel, "searchCaseToggle", true);
        panel.replaceAll();
        QCOMPARE(asked, 1);
        QCOMPARE(status(panel),
                 QStringLiteral("A busca mudou desde a lista: tecle Enter para buscar de novo "
                                "antes de substituir."));
        toggle(panel, "searchCaseToggle", false);

        // A new filter alone does not block; the board's own file is left alone.
        panel.setGlobFilter(QStringLiteral("*.txt"));
        panel.confirmReplace = [](int) {
            return true;
        };
        QSignalSpy finished(&panel, &SearchPanel::replaceFinished);
        panel.replaceAll();
        QVERIFY(finished.wait(10000));
        QCOMPARE(read(root + "/a.md"), QByteArray("\n"));
        QCOMPARE(read(root + "/quadro.zut/tasks.ndjson"), QByteArray("{\"title\":\"gato\"}\n"));
        QCOMPARE(status(panel),
                 QStringLiteral("1 arquivo(s) alterado(s) · 1 em formato do Orvelle pulado(s) "
                                "(edite na própria aba)"));
    }

    void replaceSpecs_data()
    {
        QTest::addColumn<QString>("find");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("word");
        QTest::addColumn<bool>("regex");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("plain, any case") << "gato" << false << false << false << "cão"
                                         << "Gato gato GATO gatos"
                                         << "cão cão cão cãos";
        QTest::newRow("plain, case") << "gato" << true << false << false << "cão"
                                     << "Gato gato"
                                     << "Gato cão";
        QTest::newRow("word, literal dot") << "a.b" << false << true << false << "X"
                                           << "a.b axb a.bc"
                                           << "X axb a.bc";
        QTest::newRow("regex groups") << "(\\w+)@(\\w+)" << false << false << true << "\\2 de \\1"
                                      << "ana@casa"
                                      << "casa de ana";
        QTest::newRow("regex word") << "ga|ca" << false << true << true << "-"
                                    << "ga gato ca"
                                    << "- gato -";
        // ripgrep anchors at every line: so does the replacement.
        QTest::newRow("regex line anchors") << "^ga|to$" << false << false << true << "-"
                                            << "gato\ngato x\n"
                                            << "--\n-to x\n";
        QTest::newRow("empty replacement deletes") << "x" << false << false << false << ""
                                                   << "axbxc"
                                                   << "abc";
    }

    void replaceSpecs()
    {
        QFETCH(QString, find);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, word);
        QFETCH(bool, regex);
        QFETCH(QString, replacement);
        QFETCH(QString, text);
        SearchPanel panel;
        panel.findChild<QLineEdit *>("searchQuery")->setText(find);
        panel.findChild<QLineEdit *>("searchReplace")->setText(replacement);
        toggle(panel, "searchCaseToggle", caseSensitive);
        toggle(panel, "searchWordToggle", word);
        toggle(panel, "searchRegexToggle", regex);
        SearchPanel::ReplaceSpec spec;
        QVERIFY(panel.buildReplaceSpec(&spec));
        QTEST(SearchPanel::applyReplace(spec, text), "result");
    }

    void replaceSpecErrors()
    {
        SearchPanel panel;
        toggle(panel, "searchRegexToggle", true);
        SearchPanel::ReplaceSpec spec;
        QVERIFY(!panel.buildReplaceSpec(&spec)); // empty query: no message
        panel.findChild<QLineEdit *>("searchQuery")->setText("a[");
        QVERIFY(!panel.buildReplaceSpec(&spec));
        QVERIFY(status(panel).startsWith(QStringLiteral("Regex inválida: ")));
        panel.findChild<QLineEdit *>("searchQuery")->setText("a*");
        QVERIFY(!panel.buildReplaceSpec(&spec));
        QCOMPARE(status(panel),
                 QStringLiteral("A regex também casa um texto vazio: a substituição entraria "
                                "entre cada caractere. Ajuste a expressão."));
    }

    void diskPassKeepsEncodingsAndSkipsWhatItMust()
    {
        const QString root = folder();
        SearchPanel::ReplaceSpec spec;
        spec.find = QStringLiteral("gato");
        spec.replacement = QStringLiteral("cão");

        const QString crlf = root + "/crlf.txt";
        write(crlf, "gato\r\n\tgato x\r\n");
        QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
        const QString wide = root + "/wide.txt";
        write(wide, utf16.encode(QStringLiteral("um gato\n")));
        const QString binary = root + "/bin.dat";
        write(binary, QByteArray("gato\0gato", 9));
        const QString ansi = root + "/ansi.txt";
        write(ansi, "caf\xe9 gato\n");
        const QString same = root + "/same.txt";
        write(same, "nada\n");
        const QString gone = root + "/gone.txt";

        SearchPanel::ReplaceReport report;
        SearchPanel::replaceOnDisk(spec, {crlf, wide, binary, ansi, same, gone}, &report);
        QCOMPARE(read(crlf), QByteArray("c\xc3\xa3o\r\n\tc\xc3\xa3o x\r\n"));
        QStringEncoder again(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
        QCOMPARE(read(wide), QByteArray(again.encode(QStringLiteral("um cão\n"))));
        QCOMPARE(read(binary), QByteArray("gato\0gato", 9));
        QCOMPARE(read(ansi), QByteArray("caf\xe9 c\xe3o\n"));
        QCOMPARE(report.changed, 3);
        QCOMPARE(report.binary, 1);
        QCOMPARE(report.notChanged, 1); // the file that is gone
        QCOMPARE(report.tooLarge, 0);

        // A character the ANSI code page lacks leaves the file as it was.
        SearchPanel::ReplaceSpec foreign = spec;
        foreign.find = QStringLiteral("cão");
        foreign.replacement = QStringLiteral("猫");
        SearchPanel::ReplaceReport second;
        SearchPanel::replaceOnDisk(foreign, {ansi}, &second);
        QCOMPARE(second.notChanged, 1);
        QCOMPARE(read(ansi), QByteArray("caf\xe9 c\xe3o\n"));
    }

    void diskPassSizeLimit()
    {
        const QString root = folder();
        SearchPanel::ReplaceSpec spec;
        spec.find = QStringLiteral("gato");
        spec.replacement = QStringLiteral("rato");
        QByteArray bytes(SearchPanel::kLargestRewrite, 'a');
        bytes.replace(0, 4, "gato");
        write(root + "/exact.txt", bytes);
        bytes.append('a');
        write(root + "/over.txt", bytes);
        SearchPanel::ReplaceReport report;
        SearchPanel::replaceOnDisk(spec, {root + "/exact.txt", root + "/over.txt"}, &report);
        QCOMPARE(report.changed, 1);
        QCOMPARE(report.tooLarge, 1);
        QVERIFY(read(root + "/exact.txt").startsWith("rato"));
        QVERIFY(read(root + "/over.txt").startsWith("gato"));
    }

    // A file name with a percent sign and a digit is shown as it is, count and all.
    void groupLabelsKeepPercentSigns()
    {
        const QString root = folder();
        write(root + "/a%2Cb.md", "gato\n");
        write(root + "/c%1.zut/tasks.ndjson", "{\"title\":\"gato\"}\n");
        SearchPanel panel;
        panel.setRoot(root);
        search(panel, "gato");
        QCOMPARE(groupTexts(panel), QStringList({"a%2Cb.md  (1)", "c%1  ·  Tarefas  (1)"}));
        panel.showReferences(QStringLiteral("x%2y"), {{root + "/a%2Cb.md", 1, 1, "x%2y"}});
        QCOMPARE(status(panel), QStringLiteral("1 referência(s) a \"x%2y\" em 1 arquivo(s)"));
    }

    // A path that became a FIFO after the search is not opened: reading it would wait for a
    // writer for ever.
    void diskPassLeavesFifosAlone()
    {
        const QString root = folder();
        const QString fifo = root + "/pipe.txt";
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        SearchPanel::ReplaceSpec spec;
        spec.find = QStringLiteral("gato");
        spec.replacement = QStringLiteral("cão");
        SearchPanel::ReplaceReport report;
        std::atomic<bool> done{false};
        std::thread pass([&] {
            SearchPanel::replaceOnDisk(spec, {fifo}, &report);
            done = true;
        });
        QDeadlineTimer deadline(5000);
        while (!done && !deadline.hasExpired())
            QTest::qWait(20);
        const bool blocked = !done;
        if (blocked) {
            // Let the blocked pass end so that the test can.
            QFile writer(fifo);
            if (writer.open(QIODevice::WriteOnly))
                writer.close();
        }
        pass.join();
        QVERIFY(!blocked);
        QCOMPARE(report.notChanged, 1);
        QCOMPARE(report.changed, 0);
    }

    // Text that does not read back into the very same bytes is not rewritten: the bytes
    // outside the matches would change.
    void diskPassKeepsBytesItCannotRoundTrip()
    {
        const QString root = folder();
        SearchPanel::ReplaceSpec spec;
        spec.find = QStringLiteral("gato");
        spec.replacement = QStringLiteral("cão");
        const QString cut = root + "/cut.txt";
        const QByteArray cutBytes("gato\nfim \xc3", 10);
        write(cut, cutBytes);
        // Files that do read back whole are rewritten: a UTF-8 mark, CR LF and the bytes that
        // Windows-1252 leaves undefined.
        const QString marked = root + "/marked.txt";
        write(marked, "\xef\xbb\xbfgato\r\nfim\r\n");
        const QString ansi = root + "/ansi.txt";
        write(ansi, "\x81\x8d\x8f\x90\x9d gato \xe9\n");
        SearchPanel::ReplaceReport report;
        SearchPanel::replaceOnDisk(spec, {cut, marked, ansi}, &report);
        QCOMPARE(read(cut), cutBytes);
        QCOMPARE(read(marked),
                 QByteArray("\xef\xbb\xbf"
                            "c\xc3\xa3o\r\nfim\r\n"));
        QCOMPARE(read(ansi), QByteArray("\x81\x8d\x8f\x90\x9d c\xe3o \xe9\n"));
        QCOMPARE(report.notChanged, 1);
        QCOMPARE(report.changed, 2);
    }

    // The panel may go (its window closed) while the files are rewritten: the pass ends and
    // its completion finds nobody.
    void panelGoneDuringTheDiskPass()
    {
        const QString root = folder();
        for (int i = 0; i < 100; ++i)
            write(root + QStringLiteral("/f%1.txt").arg(i), "gato\n");
        auto *panel = new SearchPanel;
        panel->setRoot(root);
        search(*panel, "gato");
        QCOMPARE(panel->matchedFiles().size(), 100);
        panel->findChild<QLineEdit *>("searchReplace")->setText("cão");
        panel->confirmReplace = [](int) {
            return true;
        };
        panel->replaceAll();
        QVERIFY(panel->isReplacing());
        delete panel;
        QTRY_COMPARE_WITH_TIMEOUT(inflight::running(), 0, 20000);
        QTest::qWait(50);
        for (int i = 0; i < 100; ++i)
            QCOMPARE(read(root + QStringLiteral("/f%1.txt").arg(i)), QByteArray("c\xc3\xa3o\n"));
    }

    void summaryParts()
    {
        SearchPanel::ReplaceReport report;
        QCOMPARE(SearchPanel::replaceSummary(report), QStringLiteral("0 arquivo(s) alterado(s)"));
        report = {3, 1, 2, 1, 1, 2};
        QCOMPARE(SearchPanel::replaceSummary(report),
                 QStringLiteral("3 arquivo(s) alterado(s) · 1 em aba aberta, ainda não salvo(s) · "
                                "2 binário(s) pulado(s) · 1 grande(s) demais pulado(s) (acima "
                                "de 32 MB) · 1 em formato do Orvelle pulado(s) (edite na própria "
                                "aba) · 2 não alterado(s) (sem permissão, aba ocupada ou "
                                "caractere fora da codificação)"));
    }
};

QTEST_MAIN(TestSearchPanel)
#include "tst_searchpanel.moc"
