#include "diagrams/paint/mermaidgallery.h"
#include "editors/code/dialogs/mermaidpickerdialog.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

QTreeWidget *tree(MermaidPickerDialog &d)
{
    return d.findChild<QTreeWidget *>();
}

QPushButton *insertButton(MermaidPickerDialog &d)
{
    return d.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
}

QLineEdit *search(MermaidPickerDialog &d)
{
    return d.findChild<QLineEdit *>();
}

} // namespace

class TestMermaidPickerDialog : public QObject
{
    Q_OBJECT

private slots:
    void opensOnFirstTemplate()
    {
        MermaidPickerDialog d;
        QCOMPARE(d.windowTitle(), QStringLiteral("Inserir diagrama"));
        QCOMPARE(insertButton(d)->text(), QStringLiteral("Inserir"));
        QVERIFY(insertButton(d)->isEnabled());
        QVERIFY(insertButton(d)->isDefault());
        const mermaidpaint::GalleryEntry first = mermaidpaint::templateGallery().first();
        QCOMPARE(d.selectedId(), first.kind);
        QVERIFY(d.selectedBlock().startsWith(QStringLiteral("```mermaid\n")));
        QVERIFY(d.selectedBlock().endsWith(QStringLiteral("\n```\n")));
        QCOMPARE(d.findChild<QLabel *>(QStringLiteral("mermaidPickerHint"))->text(),
                 first.description);
        // Enter in the search field inserts at once.
        d.show();
        QTest::keyClick(search(d), Qt::Key_Return);
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }

    void searchByDescription()
    {
        MermaidPickerDialog d;
        search(d)->setText(QStringLiteral("  TRANSIÇÕES "));
        QTreeWidgetItem *current = tree(d)->currentItem();
        QVERIFY(current);
        QCOMPARE(current->text(0), QStringLiteral("Máquina de estados"));
        int shownGroups = 0;
        for (int g = 0; g < tree(d)->topLevelItemCount(); ++g)
            shownGroups += tree(d)->topLevelItem(g)->isHidden() ? 0 : 1;
        QCOMPARE(shownGroups, 1);
        QCOMPARE(d.selectedBlock(), mermaid::exampleSource(5));

        search(d)->setText(QStringLiteral("   "));
        for (int g = 0; g < tree(d)->topLevelItemCount(); ++g)
            QVERIFY(!tree(d)->topLevelItem(g)->isHidden());
    }

    void noMatchDisablesInsert()
    {
        MermaidPickerDialog d;
        d.show();
        search(d)->setText(QStringLiteral("zzzz nothing"));
        QVERIFY(!insertButton(d)->isEnabled());
        QVERIFY(d.findChild<QLabel *>(QStringLiteral("mermaidPickerHint"))->text().isEmpty());
        QTest::keyClick(search(d), Qt::Key_Return);
        QVERIFY(d.isVisible());
    }

    void arrowsWalkTheListWhileTyping()
    {
        MermaidPickerDialog d;
        d.show();
        const QString before = tree(d)->currentItem()->text(0);
        QTest::keyClick(search(d), Qt::Key_Down);
        QVERIFY(tree(d)->currentItem()->text(0) != before);
    }

    void groupTitleDoesNotInsert()
    {
        MermaidPickerDialog d;
        d.show();
        QTreeWidgetItem *group = tree(d)->topLevelItem(0);
        emit tree(d)->itemDoubleClicked(group, 0);
        QVERIFY(d.isVisible());
        QVERIFY(!(group->flags() & Qt::ItemIsSelectable));
    }

    void examples()
    {
        QCOMPARE(mermaid::exampleSource(-1), mermaid::exampleSource(0));
        QCOMPARE(mermaid::exampleSource(99), mermaid::exampleSource(0));
        QCOMPARE(mermaid::exampleSource(0),
                 QStringLiteral("```mermaid\nflowchart TD\n    A[Início] --> B{Deu certo?}\n"
                                "    B -->|sim| C[Fim]\n    B -->|não| A\n```\n"));
        QVERIFY(!mermaid::exampleSource(10).contains(u'%'));
        QCOMPARE(mermaidpaint::galleryGroupName(4), QString());
    }
};

QTEST_MAIN(TestMermaidPickerDialog)
#include "tst_mermaidpickerdialog.moc"
