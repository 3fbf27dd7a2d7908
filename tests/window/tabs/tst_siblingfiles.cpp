#include "academic/binders/binder.h"
#include "window/tabs/siblingfiles.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void touch(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
}

QStringList texts(QMenu *menu)
{
    QStringList out;
    for (QAction *a : menu->actions()) {
        if (!a->isSeparator())
            out << a->text();
    }
    return out;
}

} // namespace

// The breadcrumb's menu of the other files of a folder.
class TestSiblingFiles : public QObject
{
    Q_OBJECT

private slots:
    void naturalOrderAndHiddenFiles()
    {
        QTemporaryDir dir;
        for (const char *name : {"cap10.md", "cap2.md", "Beta.txt", ".gitignore", "alfa.txt"})
            touch(dir.filePath(QLatin1String(name)));
        QDir().mkpath(dir.filePath(QStringLiteral("pasta")));
        QCOMPARE(siblingfiles::list(dir.path(), false),
                 QStringList({"alfa.txt", "Beta.txt", "cap2.md", "cap10.md"}));
        QVERIFY(siblingfiles::list(dir.path(), true).contains(QStringLiteral(".gitignore")));
        QVERIFY(siblingfiles::list(dir.filePath(QStringLiteral("sumiu")), false).isEmpty());
    }

    void binderChaptersComeFirstInTheirOrder()
    {
        QTemporaryDir dir;
        for (const char *name : {"01 Introdução.md", "03 Metodologia.md", "anexo.txt", "02 x.md"})
            touch(dir.filePath(QString::fromUtf8(name)));
        QVERIFY(binder::setChapters(
            dir.path(), {QStringLiteral("03 metodologia.md"), QStringLiteral("01 Introdução.md")}));
        const QStringList names = siblingfiles::list(dir.path(), false);
        QCOMPARE(
            names.mid(0, 2),
            QStringList({QStringLiteral("03 Metodologia.md"), QStringLiteral("01 Introdução.md")}));
        QVERIFY(names.contains(QStringLiteral("02 x.md")));
        QVERIFY(names.contains(QStringLiteral("anexo.txt")));
    }

    void fillsOffTheGuiThreadAndChecksTheFile()
    {
        QTemporaryDir dir;
        for (const char *name : {"a.md", "b.md", "c.md"})
            touch(dir.filePath(QLatin1String(name)));
        QMenu menu;
        QString opened;
        const auto open = [&opened](const QString &p) {
            opened = p;
        };
        // Two quick fills: only the newest listing fills the menu, once.
        siblingfiles::fill(&menu, dir.filePath(QStringLiteral("b.md")), false, open);
        siblingfiles::fill(&menu, dir.filePath(QStringLiteral("b.md")), false, open);
        QVERIFY(texts(&menu).contains(QStringLiteral("Carregando…")));
        QTRY_COMPARE(texts(&menu), QStringList({"a.md", "b.md", "c.md"}));
        QTest::qWait(50);
        QCOMPARE(texts(&menu), QStringList({"a.md", "b.md", "c.md"}));
        QVERIFY(menu.actions().at(1)->isChecked());
        QVERIFY(!menu.actions().at(0)->isChecked());
        menu.actions().at(2)->trigger();
        QCOMPARE(opened, dir.filePath(QStringLiteral("c.md")));
    }

    void emptyFolderAndMenuGone()
    {
        QTemporaryDir dir;
        QMenu menu;
        siblingfiles::fill(&menu, dir.filePath(QStringLiteral("sumiu/x.md")), false, {});
        QTRY_COMPARE(texts(&menu), QStringList({"(pasta vazia)"}));
        QVERIFY(!menu.actions().at(0)->isEnabled());

        auto *gone = new QMenu;
        siblingfiles::fill(gone, dir.filePath(QStringLiteral("x.md")), false, {});
        delete gone;
        QTest::qWait(50); // the late result finds no menu and is dropped
    }

    void capsTheList()
    {
        QTemporaryDir dir;
        for (int i = 0; i < 203; ++i)
            touch(dir.filePath(QStringLiteral("f%1.txt").arg(i)));
        QMenu menu;
        siblingfiles::fill(&menu, dir.filePath(QStringLiteral("f0.txt")), false, {});
        QTRY_COMPARE(menu.actions().size(), 202);
        QCOMPARE(menu.actions().at(199)->text(), QStringLiteral("f199.txt"));
        QVERIFY(menu.actions().at(200)->isSeparator());
        QCOMPARE(menu.actions().at(201)->text(), QStringLiteral("… e mais 3 arquivo(s)"));
        QVERIFY(!menu.actions().at(201)->isEnabled());
    }
};

QTEST_MAIN(TestSiblingFiles)
#include "tst_siblingfiles.moc"
