#include "app/store/store.h"
#include "editors/code/codeeditor.h"
#include "editors/code/sci.h"
#include "editors/markdown/editor/markdowneditor.h"
#include "window/find/finddialog.h"
#include "window/find/findhistory.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Sci = QsciScintillaBase;

QPair<long, long> selectionOf(const CodeEditor &e)
{
    return {sci::send(&e, Sci::SCI_GETSELECTIONSTART), sci::send(&e, Sci::SCI_GETSELECTIONEND)};
}

int markRuns(const CodeEditor &e)
{
    int runs = 0;
    const long length = sci::length(&e);
    long pos = 0;
    while (pos < length) {
        const long end = sci::send(&e, Sci::SCI_INDICATOREND, CodeEditor::MarkAllIndicator, pos);
        if (sci::send(&e, Sci::SCI_INDICATORVALUEAT, CodeEditor::MarkAllIndicator, pos))
            ++runs;
        if (end <= pos)
            break;
        pos = end;
    }
    return runs;
}

template<typename T>
T *child(const FindDialog &d, const char *name)
{
    return d.findChild<T *>(QLatin1String(name));
}

} // namespace

class TestFindDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_profile.isValid());
        qputenv("ORVELLE_PROFILE_DIR", m_profile.path().toLocal8Bit());
        QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
    }

    void init()
    {
        Store::instance().setStringList(QLatin1String(findhistory::kFindKey), {});
        Store::instance().setStringList(QLatin1String(findhistory::kReplaceKey), {});
    }

    void unescapeExtended_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("tab") << "a\\tb"
                             << "a\tb";
        QTest::newRow("line ends") << "\\r\\n"
                                   << "\r\n";
        QTest::newRow("backslash") << "\\\\t"
                                   << "\\t";
        QTest::newRow("nul") << "x\\0y" << QString("x") + QChar(0) + "y";
        QTest::newRow("hex") << "\\x41\\x7e"
                             << "A~";
        QTest::newRow("one hex digit at the end") << "\\x4"
                                                  << "\\x4";
        QTest::newRow("hex that does not parse") << "\\xzz"
                                                 << "\\xzz";
        QTest::newRow("other letter") << "\\q\\d"
                                      << "\\q\\d";
        QTest::newRow("trailing backslash") << "a\\"
                                            << "a\\";
    }

    void unescapeExtended()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(findterms::unescapeExtended(text), expected);
    }

    void builtAsItShouldBe()
    {
        FindDialog d([] { return nullptr; });
        QCOMPARE(d.objectName(), QStringLiteral("findDialog"));
        QCOMPARE(d.windowTitle(), QStringLiteral("Localizar avançado"));
        QVERIFY(child<QCheckBox>(d, "chkWrap")->isChecked());
        QVERIFY(!child<QCheckBox>(d, "chkCase")->isChecked());
        QVERIFY(child<QRadioButton>(d, "modeNormal")->isChecked());
        QVERIFY(child<QPushButton>(d, "btnFindNext")->isDefault());
        QVERIFY(d.resultsList()->isHidden());
        QVERIFY(!d.isModal());
    }

    void noTargetOrTerm()
    {
        FindDialog none([] { return nullptr; });
        none.findCombo()->setEditText(QStringLiteral("x"));
        none.findNextClicked();
        QCOMPARE(none.statusLabel()->text(), QStringLiteral("Nenhum editor de texto ativo."));
        none.clearMarksClicked();
        QCOMPARE(none.statusLabel()->text(), QStringLiteral("Nenhum editor de texto ativo."));

        CodeEditor e;
        FindDialog d([&e] { return &e; });
        d.countClicked();
        QCOMPARE(d.statusLabel()->text(), QStringLiteral("Digite um termo para localizar."));
        QVERIFY(d.statusLabel()->styleSheet().startsWith(QStringLiteral("color:#")));
    }

    void extendedMode()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("xa\tb a\\tb"));
        FindDialog d([&e] { return &e; });
        child<QRadioButton>(d, "modeExtended")->setChecked(true);
        d.findCombo()->setEditText(QStringLiteral("a\\tb"));
        d.replaceCombo()->setEditText(QStringLiteral("[\\t]"));
        d.findNextClicked();
        QCOMPARE(selectionOf(e), (QPair<long, long>{1, 4}));
        QCOMPARE(d.statusLabel()->text(), QStringLiteral("Ocorrência 1 de 1"));
        d.replaceAllClicked();
        QCOMPARE(e.allText(), QStringLiteral("x[\t] a\\tb"));
        QCOMPARE(d.statusLabel()->text(), QStringLiteral("1 substituição(ões)."));
        // The histories keep the texts as typed.
        QCOMPARE(Store::instance().stringList(QStringLiteral("findHistory")).first(),
                 QStringLiteral("a\\tb"));

        // Options from the bar: regex false falls back to normal.
        d.setOptions(true, true, false);
        QVERIFY(child<QRadioButton>(d, "modeNormal")->isChecked());
        QVERIFY(child<QCheckBox>(d, "chkCase")->isChecked());
        QVERIFY(child<QCheckBox>(d, "chkWord")->isChecked());
        d.setOptions(false, false, true);
        QVERIFY(child<QRadioButton>(d, "modeRegex")->isChecked());
    }

    void invalidRegex()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("(x"));
        FindDialog d([&e] { return &e; });
        d.setOptions(false, false, true);
        d.findCombo()->setEditText(QStringLiteral("(x"));
        d.findNextClicked();
        QVERIFY(d.statusLabel()->text().startsWith(QStringLiteral("Expressão regular inválida: ")));
        QVERIFY(d.statusLabel()->text().size()
                > QStringLiteral("Expressão regular inválida: ").size());
        QVERIFY(Store::instance().stringList(QStringLiteral("findHistory")).isEmpty());
        QCOMPARE(selectionOf(e), (QPair<long, long>{0, 0}));
    }

    void backwardWithoutWrap()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("k k"));
        FindDialog d([&e] { return &e; });
        d.findCombo()->setEditText(QStringLiteral("k"));
        child<QCheckBox>(d, "chkBack")->setChecked(true);
        child<QCheckBox>(d, "chkWrap")->setChecked(false);
        sci::send(&e, Sci::SCI_SETEMPTYSELECTION, 3);
        d.findNextClicked();
        QCOMPARE(selectionOf(e), (QPair<long, long>{2, 3}));
        d.findNextClicked();
        QCOMPARE(selectionOf(e), (QPair<long, long>{0, 1}));
        d.findNextClicked();
        QCOMPARE(d.statusLabel()->text(), QStringLiteral("Não encontrado."));
        QCOMPARE(selectionOf(e), (QPair<long, long>{0, 1}));
    }

    void countAndFindAll()
    {
        CodeEditor e;
        e.setAllText(QString(9999, QChar('a')) + QStringLiteral("\n") + QStringLiteral("  b a  "));
        FindDialog d([&e] { return &e; });
        d.findCombo()->setEditText(QStringLiteral("b"));
        d.findAllClicked();
        QCOMPARE(d.resultsList()->count(), 1);
        QVERIFY(!d.resultsList()->isHidden());
        QCOMPARE(d.resultsList()->item(0)->text(), QStringLiteral("Linha 2: b a"));
        QCOMPARE(d.statusLabel()->text(), QStringLiteral("1 ocorrência(s)."));
        d.resultActivated(0);
        QCOMPARE(selectionOf(e), (QPair<long, long>{10002, 10003}));
        d.resultActivated(5);
        d.resultActivated(-1);

        d.findCombo()->setEditText(QStringLiteral("a"));
        d.countClicked();
        QCOMPARE(d.statusLabel()->text(), QStringLiteral("10000 ocorrência(s)."));
        d.findAllClicked();
        QCOMPARE(d.hits().size(), 10000);
        QCOMPARE(d.statusLabel()->text(),
                 QStringLiteral("Mostrando só as primeiras 10.000 ocorrências."));

        e.setAllText(QString(9999, QChar('a')));
        d.findAllClicked();
        QCOMPARE(d.statusLabel()->text(), QStringLiteral("9999 ocorrência(s)."));
        d.findCombo()->setEditText(QStringLiteral("zzz"));
        d.findAllClicked();
        QCOMPARE(d.statusLabel()->text(), QStringLiteral("0 ocorrência(s)."));
        QCOMPARE(d.resultsList()->count(), 0);
    }

    void replaceAndReplaceAll()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("cat cat cat"));
        FindDialog d([&e] { return &e; });
        d.findCombo()->setEditText(QStringLiteral("cat"));
        d.replaceCombo()->setEditText(QStringLiteral("dog"));
        d.replaceClicked();
        QCOMPARE(d.statusLabel()->text(),
                 QStringLiteral("Ocorrência selecionada; clique em Substituir para trocá-la."));
        QCOMPARE(e.allText(), QStringLiteral("cat cat cat"));
        d.replaceClicked();
        QCOMPARE(e.allText(), QStringLiteral("dog cat cat"));
        QCOMPARE(d.statusLabel()->text(),
                 QStringLiteral("Substituído; próxima ocorrência selecionada."));

        // Inside the selection only, and without a number.
        sci::send(&e, Sci::SCI_SETSEL, 4, 7);
        child<QCheckBox>(d, "chkSel")->setChecked(true);
        d.replaceAllClicked();
        QCOMPARE(e.allText(), QStringLiteral("dog dog cat"));
        QCOMPARE(d.statusLabel()->text(), QStringLiteral("Substituições concluídas na seleção."));
        child<QCheckBox>(d, "chkSel")->setChecked(false);
        d.replaceAllClicked();
        QCOMPARE(e.allText(), QStringLiteral("dog dog dog"));
        QCOMPARE(d.statusLabel()->text(), QStringLiteral("1 substituição(ões)."));
        d.replaceAllClicked();
        QCOMPARE(d.statusLabel()->text(), QStringLiteral("0 substituição(ões)."));
    }

    void marks()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("red green\nred blue"));
        FindDialog d([&e] { return &e; });
        d.findCombo()->setEditText(QStringLiteral("red"));
        d.markAllClicked();
        QCOMPARE(d.statusLabel()->text(), QStringLiteral("2 ocorrência(s) marcada(s)."));
        d.findCombo()->setEditText(QStringLiteral("blue"));
        d.markAllClicked();
        QCOMPARE(markRuns(e), 3);
        child<QCheckBox>(d, "chkPurge")->setChecked(true);
        d.markAllClicked();
        QCOMPARE(markRuns(e), 1);
        d.clearMarksClicked();
        QCOMPARE(markRuns(e), 0);
        QCOMPARE(d.statusLabel()->text(), QStringLiteral("Marcas removidas."));
    }

    void copyMatches()
    {
        MarkdownEditor md;
        md.setPlainText(QStringLiteral("ab1 ab22\nab333"));
        FindDialog d([&md] { return &md; });
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        d.findCombo()->setEditText(QStringLiteral("zz"));
        d.copyMarkedClicked();
        QCOMPARE(d.statusLabel()->text(), QStringLiteral("Nada a copiar."));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        d.setOptions(false, false, true);
        d.findCombo()->setEditText(QStringLiteral("ab\\d+"));
        d.copyMarkedClicked();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ab1\nab22\nab333"));
        QCOMPARE(d.statusLabel()->text(), QStringLiteral("3 trecho(s) copiado(s)."));
    }

    void swapAndShowWith()
    {
        CodeEditor e;
        FindDialog d([&e] { return &e; });
        d.findCombo()->setEditText(QStringLiteral("um"));
        d.replaceCombo()->setEditText(QStringLiteral("dois"));
        d.swapClicked();
        QCOMPARE(d.findCombo()->currentText(), QStringLiteral("dois"));
        QCOMPARE(d.replaceCombo()->currentText(), QStringLiteral("um"));
        QVERIFY(Store::instance().stringList(QStringLiteral("findHistory")).isEmpty());
        d.showWith(QString());
        QVERIFY(d.isVisible());
        QCOMPARE(d.findCombo()->currentText(), QStringLiteral("dois"));
        d.showWith(QStringLiteral("três"));
        QCOMPARE(d.findCombo()->currentText(), QStringLiteral("três"));
        QVERIFY(d.statusLabel()->text().isEmpty());
    }

private:
    QTemporaryDir m_profile;
};

QTEST_MAIN(TestFindDialog)
#include "tst_finddialog.moc"
