#include "diagrams/paint/mermaidgallery.h"
#include "editors/markdown/insert/insertcatalog.h"
#include "editors/markdown/insert/slashmenu.h"
#include "editors/markdown/markdownhost.h"

#include <QAction>
#include <QGuiApplication>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QSet>
#include <QtTest>

namespace {

void setLanguage(const QString &language)
{
    MarkdownHost::instance().configSource = [language](const QString &key) {
        return key == QLatin1String("language") ? QVariant(language) : QVariant();
    };
}

QStringList ids(const QList<insertcatalog::Item> &items)
{
    QStringList out;
    for (const insertcatalog::Item &item : items)
        out << item.id;
    return out;
}

QStringList rowIds(SlashMenu &menu)
{
    QStringList out;
    for (const SlashRow &row : menu.rowModel()->rows())
        out << (row.header ? QStringLiteral("#") + row.text : row.id);
    return out;
}

QStringList texts(const QMenu *menu)
{
    QStringList out;
    for (QAction *action : menu->actions())
        out << (action->isSeparator() ? QStringLiteral("--") : action->text());
    return out;
}

} // namespace

// The insert catalogue, the menus built from it and the slash menu.
class TestInsertCatalog : public QObject
{
    Q_OBJECT

private slots:
    void init() { setLanguage(QStringLiteral("pt_BR")); }
    void cleanupTestCase() { MarkdownHost::instance().configSource = nullptr; }

    void catalogueOrderAndCounts()
    {
        int featured = 0;
        for (const mermaidpaint::GalleryEntry &entry : mermaidpaint::templateGallery())
            featured += entry.featured ? 1 : 0;
        const QList<insertcatalog::Item> plain = insertcatalog::all(false);
        const QList<insertcatalog::Item> fields = insertcatalog::all(true);
        QCOMPARE(plain.size(), 30 + featured);
        QCOMPARE(fields.size(), plain.size() + 6);
        QCOMPARE(fields.first().id, QStringLiteral("tplfield.titulo"));
        const QStringList list = ids(plain);
        QCOMPARE(QSet<QString>(list.begin(), list.end()).size(), list.size());
        QCOMPARE(list.mid(0, 6),
                 QStringList({"wikilink", "link", "image", "math.inline", "footnote", "table"}));
        QCOMPARE(list.mid(8, 5),
                 QStringList({"callout.NOTE",
                              "callout.TIP",
                              "callout.IMPORTANT",
                              "callout.WARNING",
                              "callout.CAUTION"}));
        const int all = int(list.indexOf(QStringLiteral("mermaid.all")));
        QCOMPARE(list.at(all + 1), QStringLiteral("pagebreak"));
        QCOMPARE(
            list.mid(list.size() - 7),
            QStringList(
                {"heading.1", "heading.2", "heading.3", "bullet", "ordered", "quote", "task"}));
        for (const insertcatalog::Item &item : plain) {
            if (item.id.startsWith(QLatin1String("mermaid.")) && item.id != "mermaid.all") {
                QVERIFY(item.label.startsWith(QStringLiteral("Diagrama: ")));
                QVERIFY(!item.description.isEmpty());
            }
        }
    }

    void labelsAndFind()
    {
        const QList<insertcatalog::Item> items = insertcatalog::all(false);
        const insertcatalog::Item math = insertcatalog::find(items, "math.block");
        QCOMPARE(math.label, QStringLiteral("Fórmula: Em bloco"));
        QCOMPARE(math.menuLabel, QStringLiteral("Em bloco"));
        const insertcatalog::Item calendar = insertcatalog::find(items, "calendar");
        QCOMPARE(calendar.label, QStringLiteral("Calendário: Mensal"));
        QCOMPARE(insertcatalog::find(items, "table").menuLabel, QString());
        QVERIFY(insertcatalog::find(items, "link").opensDialog);
        const insertcatalog::Item caution = insertcatalog::find(items, "callout.CAUTION");
        QCOMPARE(caution.syntax, QStringLiteral("> [!CAUTION]"));
        QCOMPARE(caution.keywords.last(), QStringLiteral("caution"));
        QCOMPARE(caution.keywords.at(caution.keywords.size() - 2), QStringLiteral("caution"));
        for (const QString &missing : {QStringLiteral("Table"), QStringLiteral("nothing")}) {
            const insertcatalog::Item none = insertcatalog::find(items, missing);
            QVERIFY(none.id.isEmpty());
            QVERIFY(none.syntax.isEmpty());
            QCOMPARE(none.kind, int(insertcatalog::Block));
        }
    }

    void templateFieldLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("syntax");
        QTest::newRow("pt_BR") << "pt_BR"
                               << "{{data}}";
        QTest::newRow("en") << "en"
                            << "{{date}}";
        QTest::newRow("empty") << ""
                               << "{{date}}";
    }

    void templateFieldLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, syntax);
        setLanguage(language);
        const insertcatalog::Item date
            = insertcatalog::find(insertcatalog::templateFields(), "tplfield.data");
        QCOMPARE(date.syntax, syntax);
        QCOMPARE(date.kind, int(insertcatalog::TemplateField));
        QCOMPARE(date.label, QStringLiteral("Campo: Data de hoje"));
    }

    void insertMenu()
    {
        QMenu plain;
        QStringList picked;
        insertcatalog::fillInsertMenu(
            &plain, &plain, false, [&](const QString &id) { picked << id; });
        QCOMPARE(plain.actions().first()->text(), QStringLiteral("Wikilink [[nota]]"));
        QMenu *diagrams = nullptr;
        QMenu *callouts = nullptr;
        for (QAction *action : plain.actions()) {
            if (action->text() == QStringLiteral("Diagrama (Mermaid)"))
                diagrams = action->menu();
            if (action->text() == QStringLiteral("Destaque (callout)"))
                callouts = action->menu();
        }
        QVERIFY(diagrams && callouts);
        const QStringList diagramTexts = texts(diagrams);
        QCOMPARE(diagramTexts.last(), QStringLiteral("Todos os diagramas…"));
        QCOMPARE(diagramTexts.at(diagramTexts.size() - 2), QStringLiteral("--"));
        QVERIFY(!diagrams->actions().first()->statusTip().isEmpty());
        diagrams->actions().first()->trigger();
        QVERIFY(picked.last().startsWith(QStringLiteral("mermaid.")));
        QCOMPARE(texts(callouts),
                 QStringList({"Nota", "Dica", "Importante", "Atenção", "Cuidado"}));
        callouts->actions().at(1)->trigger();
        QCOMPARE(picked.last(), QStringLiteral("callout.TIP"));

        QMenu withFields;
        insertcatalog::fillInsertMenu(
            &withFields, &withFields, true, [&](const QString &id) { picked << id; });
        QMenu *fields = withFields.actions().first()->menu();
        QVERIFY(fields);
        QCOMPARE(fields->objectName(), QStringLiteral("insertTemplateFields"));
        QVERIFY(withFields.actions().at(1)->isSeparator());
        fields->actions().first()->trigger();
        QCOMPARE(picked.last(), QStringLiteral("tplfield.titulo"));
    }

    void templateFieldMenu()
    {
        insertcatalog::fillTemplateFieldMenu(nullptr, [](const insertcatalog::Item &) {});
        setLanguage(QStringLiteral("en"));
        QMenu menu;
        insertcatalog::Item chosen;
        insertcatalog::fillTemplateFieldMenu(&menu,
                                             [&](const insertcatalog::Item &i) { chosen = i; });
        const QStringList t = texts(&menu);
        QCOMPARE(t.at(1), QStringLiteral("Data de hoje\t{{date}}"));
        QCOMPARE(t.at(4), QStringLiteral("--"));
        QVERIFY(t.at(5).startsWith(QStringLiteral("Pergunta (campo livre)")));
        menu.actions().at(1)->trigger();
        QCOMPARE(chosen.id, QStringLiteral("tplfield.data"));
        QCOMPARE(menu.actions().at(1)->data().toString(), QStringLiteral("{{date}}"));
    }

    void formatMenu()
    {
        QMenu menu;
        QString picked;
        const QHash<QString, QAction *> actions
            = insertcatalog::fillFormatMenu(&menu, &menu, [&](const QString &id) { picked = id; });
        QCOMPARE(actions.size(), 18);
        for (int level = 0; level <= 6; ++level)
            QVERIFY(actions.contains(QStringLiteral("heading.%1").arg(level)));
        for (QAction *action : actions)
            QVERIFY(action->shortcut().isEmpty());
        QCOMPARE(actions.value("bold")->text(), QStringLiteral("Negrito\tCtrl+B"));
        QVERIFY(actions.value("bold")->isCheckable());
        QVERIFY(!actions.value("bullet")->isCheckable());
        QVERIFY(menu.findChild<QMenu *>(QStringLiteral("wysiwygHeadingMenu")));
        actions.value("heading.2")->trigger();
        QCOMPARE(picked, QStringLiteral("heading.2"));
    }

    void slashSections()
    {
        QLineEdit host;
        SlashMenu menu(&host);
        const QList<insertcatalog::Item> items = insertcatalog::all(false);
        menu.popup({}, 0, false, QRect(10, 10, 2, 16));
        QVERIFY(!menu.isVisible());
        menu.popup(items, 0, false, QRect(10, 10, 2, 16));
        QVERIFY(menu.isVisible());
        QStringList rows = rowIds(menu);
        QCOMPARE(rows.first(), QStringLiteral("#Transformar a linha"));
        QCOMPARE(rows.at(1), QStringLiteral("heading.1"));
        QVERIFY(rows.contains(QStringLiteral("#Bloco novo")));
        QCOMPARE(menu.currentIndex().row(), 1);
        QVERIFY(menu.width() >= 320);

        menu.popup(items, 1, true, QRect(10, 10, 2, 16));
        rows = rowIds(menu);
        QCOMPARE(rows.first(), QStringLiteral("#Na frase"));
        QVERIFY(rows.indexOf(QStringLiteral("#Bloco novo (insere abaixo)"))
                < rows.indexOf(QStringLiteral("#Transformar a linha")));

        // Up from the first item wraps to the last; Down from there comes back.
        QTest::keyClick(&menu, Qt::Key_Up);
        QCOMPARE(menu.currentIndex().row(), int(rows.size()) - 1);
        QTest::keyClick(&menu, Qt::Key_Down);
        QCOMPARE(menu.currentIndex().row(), 1);
    }

    void slashFilter()
    {
        QLineEdit host;
        SlashMenu menu(&host);
        QSignalSpy chosen(&menu, &SlashMenu::chosen);
        QSignalSpy dismissed(&menu, &SlashMenu::dismissed);
        menu.popup(insertcatalog::all(false), 0, false, QRect(10, 10, 2, 16));
        menu.setFilter(QStringLiteral("cab"));
        QCOMPARE(rowIds(menu), QStringList({"heading.1", "heading.2", "heading.3"}));
        menu.setFilter(QStringLiteral("cabzzz"));
        QVERIFY(!menu.isVisible());
        QVERIFY(menu.isHiddenForNoMatch());
        menu.setFilter(QStringLiteral("caution"));
        QVERIFY(menu.isVisible());
        QVERIFY(!menu.isHiddenForNoMatch());
        QCOMPARE(rowIds(menu).first(), QStringLiteral("callout.CAUTION"));
        QTest::keyClick(&menu, Qt::Key_Return);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().first().toString(), QStringLiteral("callout.CAUTION"));
        QVERIFY(!menu.isVisible());

        // Keys the menu does not use reach the host; Space closes and still types.
        menu.popup(insertcatalog::all(false), 0, false, QRect(10, 10, 2, 16));
        QTest::keyClick(&menu, Qt::Key_A);
        QCOMPARE(host.text(), QStringLiteral("a"));
        QTest::keyClick(&menu, Qt::Key_Space);
        QCOMPARE(dismissed.size(), 1);
        QCOMPARE(host.text(), QStringLiteral("a "));
        menu.popup(insertcatalog::all(false), 0, false, QRect(10, 10, 2, 16));
        QTest::keyClick(&menu, Qt::Key_Escape);
        QCOMPARE(dismissed.size(), 2);
        QCOMPARE(host.text(), QStringLiteral("a "));
    }

    void slashHeaderAndSize()
    {
        QLineEdit host;
        SlashMenu menu(&host);
        QSignalSpy chosen(&menu, &SlashMenu::chosen);
        menu.popup(insertcatalog::all(false), 0, false, QRect(10, 10, 2, 16));
        menu.selectionModel()->setCurrentIndex(menu.rowModel()->index(0),
                                               QItemSelectionModel::NoUpdate);
        QCOMPARE(menu.currentIndex().row(), 0);
        QTest::keyClick(&menu, Qt::Key_Return);
        QCOMPARE(chosen.size(), 0);
        QVERIFY(menu.isVisible());
        QCOMPARE(menu.rowModel()->flags(menu.rowModel()->index(0)), Qt::NoItemFlags);
        // Long lists are nine rows high and scroll, and wider by the scroll bar.
        QList<insertcatalog::Item> twelve = insertcatalog::all(false).mid(0, 12);
        menu.popup(twelve, 2, false, QRect(10, 10, 2, 16));
        const int rowHeight = qMax(menu.sizeHintForRow(0), 24);
        QCOMPARE(menu.height(), 2 * menu.frameWidth() + 9 * rowHeight);
        const int tallWidth = menu.width();
        menu.popup(twelve.mid(0, 3), 2, false, QRect(10, 10, 2, 16));
        QVERIFY(menu.width() >= 320);
        QVERIFY(tallWidth >= menu.width());

        // Near the bottom of the screen it opens above the caret.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect anchor(20, area.bottom() - 20, 2, 16);
        menu.popup(twelve, 2, false, anchor);
        QCOMPARE(menu.geometry().bottom(), anchor.top() - 2 - 1);
    }
};

QTEST_MAIN(TestInsertCatalog)
#include "tst_insertcatalog.moc"
