#include "workspace/tags/tagtree.h"

#include <QtTest>

// Nested tags become one node per level, letter case merged, each note counted once per node.
class TestTagTree : public QObject
{
    Q_OBJECT

    static QStringList names(const QList<tagtree::Node> &nodes)
    {
        QStringList out;
        for (const tagtree::Node &n : nodes)
            out << n.name;
        return out;
    }

private slots:
    void mergesCaseAndCountsNotesOncePerNode()
    {
        // projeto/a and Projeto/B on two notes: one top node named as first written.
        QList<tagtree::Node> tree = tagtree::build({{"projeto/a"}, {"Projeto/B"}});
        QCOMPARE(tree.size(), 1);
        QCOMPARE(tree.at(0).name, QStringLiteral("projeto"));
        QCOMPARE(tree.at(0).count, 2);
        QCOMPARE(tree.at(0).ownCount, 0);
        QCOMPARE(names(tree.at(0).children), (QStringList{"a", "B"}));
        QCOMPARE(tree.at(0).children.at(1).path, QStringLiteral("Projeto/B"));

        // One note tagged projeto and projeto/a, twice over: counted once per node.
        tree = tagtree::build({{"projeto", "projeto/a", "projeto"}});
        QCOMPARE(tree.at(0).count, 1);
        QCOMPARE(tree.at(0).ownCount, 1);
        QCOMPARE(tree.at(0).children.at(0).count, 1);
        QCOMPARE(tree.at(0).children.at(0).ownCount, 1);
    }

    void splitsAtSlashesAndKeepsSpaces()
    {
        QList<tagtree::Node> tree = tagtree::build({{"a//b/", "/", "  "}});
        QCOMPARE(names(tree), QStringList{"a"});
        QCOMPARE(tree.at(0).children.at(0).path, QStringLiteral("a/b"));

        // Spaces around "/" stay in the segments and are not merged with "a" and "b".
        tree = tagtree::build({{"a / b"}, {"a/b"}});
        QCOMPARE(names(tree), (QStringList{"a", "a "}));
        QCOMPARE(tree.at(1).children.at(0).name, QStringLiteral(" b"));

        QVERIFY(tagtree::build({}).isEmpty());
    }

    void capsDepthAtThirtyTwo()
    {
        QStringList parts;
        for (int i = 0; i < 40; ++i)
            parts << QStringLiteral("n%1").arg(i);
        QList<tagtree::Node> level = tagtree::build({{parts.join('/')}});
        int depth = 0;
        const tagtree::Node *last = nullptr;
        while (!level.isEmpty()) {
            ++depth;
            last = &level.first();
            if (last->children.isEmpty())
                break;
            level = last->children;
        }
        QCOMPARE(depth, 32);
        QCOMPARE(last->name, QStringLiteral("n31"));
        QCOMPARE(last->ownCount, 1);
    }

    void sortsEveryLevelWithoutCase()
    {
        const QList<tagtree::Node> tree
            = tagtree::build({{"zeta", "x/Charlie"}, {"Alfa", "x/bravo"}, {"beta", "x/alpha"}});
        QCOMPARE(names(tree), (QStringList{"Alfa", "beta", "x", "zeta"}));
        QCOMPARE(names(tree.at(2).children), (QStringList{"alpha", "bravo", "Charlie"}));
        QCOMPARE(tree.at(2).count, 3);
    }
};

QTEST_GUILESS_MAIN(TestTagTree)
#include "tst_tagtree.moc"
