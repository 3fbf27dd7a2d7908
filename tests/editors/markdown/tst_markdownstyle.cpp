#include "app/store/store.h"
#include "app/themes/markdownstyle.h"

#include <QtTest>

class TestMarkdownStyle : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_n = 0;

    std::unique_ptr<Store> freshStore()
    {
        return std::make_unique<Store>(m_dir.filePath(QString("s%1.db").arg(++m_n)),
                                       QString("style%1").arg(m_n));
    }

private slots:
    void freshProfile()
    {
        auto store = freshStore();
        MarkdownStyle light(store.get(), false);
        QCOMPARE(light.font.pointSize(), 11);
        QVERIFY(!light.isCustom());
        QCOMPARE(light.colors(2), MarkdownStyle::lightDefaults());
        MarkdownStyle dark(store.get(), true);
        QCOMPARE(dark.colors(2), MarkdownStyle::darkDefaults());
        QVERIFY(dark.colors(2).canvasLight.isEmpty());
    }

    void storedValues()
    {
        auto store = freshStore();
        store->setValue("markdown/pointSize", 0);
        store->setValue("markdown/canvasLight",
                        " #111111, #222222,,#333333,#444444,#555555,#666666 ");
        store->setValue("markdown/canvasDark", "#111111,#222222,#333333,#444444,#555555");
        const MarkdownColors d = MarkdownStyle::darkDefaults();
        for (const auto &[key, c] : {std::pair{"text", d.text},
                                     {"heading", d.heading},
                                     {"link", d.link},
                                     {"code", d.code},
                                     {"codeBg", d.codeBg},
                                     {"quote", d.quote},
                                     {"markupDim", d.markupDim},
                                     {"markupActive", d.markupActive}})
            store->setValue(QString("markdown/") + key, c.name());
        MarkdownStyle style(store.get(), false);
        QCOMPARE(style.font.pointSize(), 11);
        QVERIFY(!style.isCustom());
        QVERIFY(style.colors(2).sameEightColors(MarkdownStyle::lightDefaults()));
        QCOMPARE(style.colors(2).canvasLight.size(), 6);
        QVERIFY(style.colors(2).canvasDark.isEmpty());
    }

    void customStyleIgnoresTheTheme()
    {
        auto store = freshStore();
        MarkdownStyle style(store.get(), false);
        QSignalSpy spy(&style, &MarkdownStyle::changed);
        style.setStyle(style.font, style.colors(2));
        QCOMPARE(spy.count(), 0);
        QFont bigger = style.font;
        bigger.setPointSize(14);
        style.setStyle(bigger, style.colors(2));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(store->value("markdown/pointSize").toInt(), 14);
        MarkdownColors mine = style.colors(2);
        mine.text = QColor(1, 2, 3);
        style.setStyle(bigger, mine);
        QVERIFY(style.isCustom());
        spy.clear();
        style.setDark(1);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(style.colors(2).text, QColor(1, 2, 3));
    }

    void familyMigration()
    {
        auto store = freshStore();
        store->setValue("markdown/family", "Segoe UI");
        store->setValue("markdown/pointSize", 12);
        MarkdownStyle style(store.get(), false);
        QCOMPARE(store->value("markdown/family").toString(), QString("Segoe UI"));
        QVERIFY(store->value("markdown/mig/inter-literata").toBool());
        store->setValue("markdown/pointSize", 11);
        style.reload();
        QCOMPARE(store->value("markdown/family").toString(), QString("Segoe UI"));

        auto other = freshStore();
        other->setValue("markdown/family", "Georgia");
        other->setValue("markdownStyle/name", "Serifado (Livro)");
        MarkdownStyle book(other.get(), false);
        QCOMPARE(other->value("markdown/family").toString(), QString("Literata"));
    }
};

QTEST_MAIN(TestMarkdownStyle)
#include "tst_markdownstyle.moc"
