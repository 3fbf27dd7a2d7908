#include "app/config/spellservice.h"
#include "editors/code/codeeditor.h"
#include "editors/code/codeeditorsettingssource.h"
#include "editors/code/sci.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

using Sci = QsciScintillaBase;

long sendTo(CodeEditor &e, unsigned int m, long w = 0, long l = 0)
{
    return sci::send(&e, m, w, l);
}

QPoint pointAt(CodeEditor &e, long pos)
{
    return QPoint(int(sendTo(e, Sci::SCI_POINTXFROMPOSITION, 0, pos)) + 1,
                  int(sendTo(e, Sci::SCI_POINTYFROMPOSITION, 0, pos)) + 3);
}

struct Entry
{
    QString text;
    bool enabled = false;
    bool visible = false;
    bool bold = false;
};

// Opens the context menu at a viewport point, reads its entries and optionally triggers one.
QList<Entry> openMenu(CodeEditor &e, QPoint at, const QString &trigger = QString())
{
    QList<Entry> entries;
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction *chosen = nullptr;
        for (QAction *a : menu->actions()) {
            if (a->isSeparator())
                continue;
            entries.append({a->text(), a->isEnabled(), a->isVisible(), a->font().bold()});
            if (a->text() == trigger)
                chosen = a;
        }
        menu->close();
        if (chosen)
            chosen->trigger();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, e.viewport()->mapToGlobal(at));
    QApplication::sendEvent(e.viewport(), &event);
    return entries;
}

const Entry *find(const QList<Entry> &entries, const QString &text)
{
    for (const Entry &entry : entries) {
        if (entry.text == text)
            return &entry;
    }
    return nullptr;
}

} // namespace

class TestCodeEditorContextMenu : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        CodeEditorSettingsSource::instance().setSettings(CodeEditorSettings{});
        SpellService::instance().enabled = false;
    }

    void standardEntries()
    {
        CodeEditor e;
        e.resize(500, 300);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        e.setAllText(QStringLiteral("call(x) y"));
        sendTo(e, Sci::SCI_GOTOPOS, 7); // just after ")"
        const QList<Entry> entries = openMenu(e, pointAt(e, 0));
        QVERIFY(find(entries, "Desfazer"));
        QVERIFY(!find(entries, "Recortar")->enabled);
        QVERIFY(find(entries, "Colar")->enabled);
        QVERIFY(!find(entries, "Salvar seleção como novo arquivo…"));
        QVERIFY(find(entries, "Ir ao par do parêntese")->enabled);
        QVERIFY(find(entries, "Selecionar até o par do parêntese")->enabled);
        // Nobody handles AI or definition requests here: those entries stay out.
        QVERIFY(!find(entries, "Perguntar à IA…"));
        QVERIFY(!find(entries, "Ir à definição")->visible);

        sendTo(e, Sci::SCI_GOTOPOS, 9);
        const QList<Entry> noBrace = openMenu(e, pointAt(e, 0));
        QVERIFY(!find(noBrace, "Ir ao par do parêntese")->enabled);
    }

    void occurrenceEntriesNeedOneLine()
    {
        CodeEditor e;
        e.resize(500, 300);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        e.setFilePath(QStringLiteral("/tmp/x.txt"));
        connect(&e, &CodeEditor::extractSelectionRequested, this, [] {});
        e.setAllText(QStringLiteral("ab\ncd ab"));
        sendTo(e, Sci::SCI_SETSEL, 0, 1);
        QList<Entry> entries = openMenu(e, pointAt(e, 0));
        QVERIFY(!find(entries, "Selecionar próxima ocorrência")->enabled);
        QVERIFY(find(entries, "Salvar seleção como novo arquivo…"));
        sendTo(e, Sci::SCI_SETSEL, 0, 4);
        entries = openMenu(e, pointAt(e, 0));
        QVERIFY(!find(entries, "Selecionar todas as ocorrências")->enabled);
        sendTo(e, Sci::SCI_SETSEL, 0, 2);
        entries = openMenu(e, pointAt(e, 0), QStringLiteral("Selecionar todas as ocorrências"));
        QVERIFY(find(entries, "Selecionar todas as ocorrências")->enabled);
        QCOMPARE(sendTo(e, Sci::SCI_GETSELECTIONS), 2L);
    }

    void readOnlyOffersLess()
    {
        CodeEditor e;
        e.resize(500, 300);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        connect(&e, &CodeEditor::aiAssistRequested, this, [] {});
        QMenu host(QStringLiteral("Host"));
        e.setHostMenus(&host, nullptr, nullptr);
        e.setAllText(QStringLiteral("text"));
        QList<Entry> entries = openMenu(e, pointAt(e, 0));
        QVERIFY(find(entries, "Perguntar à IA…"));
        QVERIFY(find(entries, "Host"));
        sendTo(e, Sci::SCI_SETREADONLY, 1);
        entries = openMenu(e, pointAt(e, 0));
        QVERIFY(!find(entries, "Perguntar à IA…"));
        QVERIFY(!find(entries, "Host"));
        QVERIFY(!find(entries, "Colar")->enabled);
    }

    void hostHookGetsPosition()
    {
        CodeEditor e;
        e.resize(500, 300);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        e.setAllText(QStringLiteral("é abc"));
        int seen = -2;
        e.setContextMenuHook([&seen](QMenu *menu, int position) {
            seen = position;
            menu->addAction(QStringLiteral("Do host"));
        });
        const QList<Entry> entries = openMenu(e, pointAt(e, 3)); // byte 3 = UTF-16 index 2
        QCOMPARE(seen, 2);
        QCOMPARE(entries.first().text, QStringLiteral("Do host"));
    }

    void spellingSuggestions()
    {
        SpellService &spell = SpellService::instance();
        spell.setLanguages({QStringLiteral("en_US")});
        spell.enabled = true;
        if (spell.isCorrect(QStringLiteral("wrnog")))
            QSKIP("the en_US dictionary is not installed");
        CodeEditor e;
        e.resize(500, 300);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        e.setAllText(QStringLiteral("a wrnog word"));
        sendTo(e, Sci::SCI_SETINDICATORCURRENT, CodeEditor::SpellIndicator);
        sendTo(e, Sci::SCI_INDICATORFILLRANGE, 2, 5);
        QList<Entry> entries = openMenu(e, pointAt(e, 3), QStringLiteral("wrong"));
        QVERIFY(find(entries, "wrong"));
        QVERIFY(find(entries, "wrong")->bold);
        QVERIFY(find(entries, "Adicionar ao dicionário"));
        int suggestions = 0;
        for (const Entry &entry : entries)
            suggestions += entry.bold ? 1 : 0;
        QVERIFY(suggestions <= 5);
        QCOMPARE(e.allText(), QStringLiteral("a wrong word"));

        // Away from any text: no suggestions.
        entries = openMenu(e, QPoint(450, 250));
        QVERIFY(!find(entries, "Adicionar ao dicionário"));
        spell.enabled = false;
    }
};

QTEST_MAIN(TestCodeEditorContextMenu)
#include "tst_codeeditorcontextmenu.moc"
