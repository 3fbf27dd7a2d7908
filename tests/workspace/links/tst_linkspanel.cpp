#include "workspace/aliasindex.h"
#include "workspace/links/linkspanel.h"
#include "workspace/noteindexcache.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

// The connections panel on a real workspace: the background scan, the list and the diagram.
class TestLinksPanel : public QObject
{
    Q_OBJECT

    QTemporaryDir m_profile;
    QTemporaryDir m_tmp;
    QString m_root;

    QString file(const QString &relative) const { return m_root + QLatin1Char('/') + relative; }

    void write(const QString &relative, const QByteArray &bytes)
    {
        const QString path = file(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    static QStringList rows(QTreeWidgetItem *group)
    {
        QStringList out;
        for (int i = 0; group && i < group->childCount(); ++i)
            out << group->child(i)->text(0);
        return out;
    }

    static QTreeWidgetItem *group(QTreeWidget *tree, const QString &prefix)
    {
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            if (tree->topLevelItem(i)->text(0).startsWith(prefix))
                return tree->topLevelItem(i);
        }
        return nullptr;
    }

    // A shown panel on `note`, after its scan.
    bool showOn(LinksPanel &panel, const QString &note)
    {
        QSignalSpy done(&panel, &LinksPanel::scanFinished);
        panel.setWorkspaceRoot(m_root);
        panel.setNotePath(note);
        panel.resize(400, 600);
        panel.show();
        return done.wait(10000);
    }

private slots:
    void initTestCase()
    {
        qputenv("ORVELLE_PROFILE_DIR", m_profile.path().toUtf8());
        qputenv("XDG_CACHE_HOME", m_profile.filePath("cache").toUtf8());
        m_root = QDir::cleanPath(m_tmp.filePath("ws"));
        write("Projeto.md",
              "# Projeto\n[[Alvo]] e [[alvo|de novo]], [[Falta]], [[falta]], "
              "[outra](pasta/Outra.md)\n");
        write("Alvo.md", "alvo\n");
        write("pasta/Outra.md", "outra\n");
        write("Entrada.md", "ver [[Projeto#Meta|o projeto]]\n");
        write("sub/PorCaminho.md", "[p](../Projeto.md)\n");
        write("Mencao.md", "primeira\nfala do projeto aqui\ne Projeto de novo\n");
        write("Plural.md", "Projetos não contam\n");
        write("Ambos.md", "[[Projeto]] e o Projeto\n");
        // A note of the same name elsewhere catches the link written beside it.
        write("outro/Projeto.md", "homônimo\n");
        write("outro/Vizinho.md", "[[Projeto]]\n");
        write("Meu Projeto.md", "com espaço\n");
        write("Espaco.md", "[m](Meu%20Projeto.md)\n");
        write("Quadro.canvas",
              "{\"nodes\":[{\"id\":\"n1\",\"type\":\"file\",\"file\":\"Projeto.md\",\"x\":0,"
              "\"y\":0,\"width\":200,\"height\":100}],\"edges\":[]}\n");
        noteindex::clearAliasMemo();
    }

    void scanFindsIncomingMentionsAndCanvases()
    {
        const LinksPanel::ScanResult result
            = LinksPanel::scanConnections(m_root, file("Projeto.md"), 10000);
        QVERIFY(result.index);
        QStringList incoming;
        for (const LinksPanel::LinkRow &row : result.incoming)
            incoming << row.label;
        QCOMPARE(incoming, (QStringList{"Ambos", "Entrada", "PorCaminho", "Quadro.canvas"}));
        QCOMPARE(result.incoming.last().path, file("Quadro.canvas"));
        // A link to the namesake beside it is no link to this note, only a mention.
        QCOMPARE(result.mentions.size(), 2);
        QCOMPARE(result.mentions.first().label, QStringLiteral("Mencao"));
        QCOMPARE(result.mentions.first().line, 2);
        QCOMPARE(result.mentions.last().path, file("outro/Vizinho.md"));
        QCOMPARE(result.mentions.last().line, 1);
        QVERIFY(result.text.startsWith("# Projeto"));

        // A link written with %20 names the note with a space.
        const LinksPanel::ScanResult spaced
            = LinksPanel::scanConnections(m_root, file("Meu Projeto.md"), 10000);
        QCOMPARE(spaced.incoming.size(), 1);
        QCOMPARE(spaced.incoming.first().path, file("Espaco.md"));

        // The limit leaves the notes after it unread.
        QVERIFY(LinksPanel::scanConnections(m_root, file("Projeto.md"), 0).incoming.size() == 1);
        QVERIFY(!LinksPanel::scanConnections(QString(), file("Projeto.md"), 10).index);
    }

    void listShowsGroupsAndOpens()
    {
        LinksPanel panel;
        QVERIFY(showOn(panel, file("Projeto.md")));
        auto *tree = panel.findChild<QTreeWidget *>("linksTree");
        QVERIFY(tree && tree->isVisible());
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Links de entrada (4)"));
        QTreeWidgetItem *out = group(tree, "Links de saída");
        QVERIFY(out);
        QCOMPARE(out->text(0), QStringLiteral("Links de saída (3)"));
        QCOMPARE(rows(out), (QStringList{"Alvo", "Falta (não encontrada)", "Outra"}));
        QVERIFY(out->child(1)->isDisabled());
        QVERIFY(out->child(1)->data(0, Qt::UserRole).toString().isEmpty());
        QCOMPARE(out->child(2)->toolTip(0), file("pasta/Outra.md"));
        QTreeWidgetItem *named = group(tree, "Menções");
        QVERIFY(named);
        QCOMPARE(named->text(0), QStringLiteral("Menções (2)"));
        QVERIFY(!(named->flags() & Qt::ItemIsSelectable));

        QSignalSpy open(&panel, &LinksPanel::openNote);
        QSignalSpy openAt(&panel, &LinksPanel::openNoteAt);
        panel.onItemActivated(out->child(0));
        QCOMPARE(open.size(), 1);
        QCOMPARE(open.first().first().toString(), file("Alvo.md"));
        panel.onItemActivated(out->child(1));
        QCOMPARE(open.size(), 1);
        panel.onItemActivated(named->child(0));
        QCOMPARE(openAt.size(), 1);
        QCOMPARE(openAt.first().at(0).toString(), file("Mencao.md"));
        QCOMPARE(openAt.first().at(1).toInt(), 2);
        QCOMPARE(openAt.first().at(2).toString(), QStringLiteral("Projeto"));
        panel.onItemActivated(group(tree, "Links de entrada"));
        QCOMPARE(open.size(), 1);
    }

    void outgoingFollowsTheText()
    {
        LinksPanel panel;
        QVERIFY(showOn(panel, file("Projeto.md")));
        auto *tree = panel.findChild<QTreeWidget *>("linksTree");
        panel.setNoteText("[[Alvo]] e [[Nova]]\n");
        QTRY_COMPARE(rows(group(tree, "Links de saída")),
                     (QStringList{"Alvo", "Nova (não encontrada)"}));
        // Incoming links stay from the scan.
        QCOMPARE(group(tree, "Links de entrada")->childCount(), 4);
    }

    void statusTexts()
    {
        LinksPanel panel;
        panel.show();
        auto *label = panel.findChildren<QLabel *>().first();
        QCOMPARE(label->text(), QStringLiteral("Abra uma nota Markdown para ver as conexões."));
        panel.setNotePath(file("texto.txt"));
        QCOMPARE(label->text(), QStringLiteral("Abra uma nota Markdown para ver as conexões."));
        panel.setNotePath(file("Alvo.MD"));
        QCOMPARE(label->text(), QStringLiteral("Sem pasta de trabalho para varrer."));
        QVERIFY(!panel.findChild<QTreeWidget *>("linksTree")->isVisible());

        // A note without any connection says how to make one.
        write("Sozinha.md", "nada aqui\n");
        LinksPanel lonely;
        QVERIFY(showOn(lonely, file("Sozinha.md")));
        auto *lonelyLabel = lonely.findChildren<QLabel *>().first();
        QVERIFY(lonelyLabel->isVisible());
        QVERIFY(lonelyLabel->text().startsWith("Esta nota ainda não tem conexões."));
    }

    void onlyTheNewestScanApplies()
    {
        LinksPanel panel;
        QSignalSpy done(&panel, &LinksPanel::scanFinished);
        panel.setWorkspaceRoot(m_root);
        panel.show();
        panel.setNotePath(file("Alvo.md"));
        panel.setNotePath(file("Projeto.md"));
        QVERIFY(done.wait(10000));
        QTest::qWait(300);
        QCOMPARE(done.size(), 1);
        QCOMPARE(panel.incomingLinks().size(), 4);
    }

    void diagramDrawsColumnsAndOpens()
    {
        LinksPanel panel;
        QVERIFY(showOn(panel, file("Projeto.md")));
        auto *stack = panel.findChild<QStackedWidget *>();
        auto *view = panel.findChild<QGraphicsView *>();
        QVERIFY(stack && view);
        QToolButton *diagram = nullptr;
        for (QToolButton *button : panel.findChildren<QToolButton *>()) {
            if (button->text() == QLatin1String("Diagrama"))
                diagram = button;
        }
        QVERIFY(diagram);
        diagram->click();
        QCOMPARE(stack->currentIndex(), 1);
        QList<QGraphicsRectItem *> left, right;
        QGraphicsRectItem *unresolved = nullptr;
        for (QGraphicsItem *item : view->scene()->items()) {
            auto *rect = qgraphicsitem_cast<QGraphicsRectItem *>(item);
            if (!rect)
                continue;
            const QPointF centre = rect->rect().center();
            if (centre.x() < 0)
                left << rect;
            else if (centre.x() > 0)
                right << rect;
            if (centre.x() > 0 && rect->data(0).toString().isEmpty())
                unresolved = rect;
        }
        QCOMPARE(left.size(), 4);
        QCOMPARE(right.size(), 3);
        QSet<int> ys;
        for (QGraphicsRectItem *rect : std::as_const(right))
            ys.insert(qRound(rect->rect().center().y()));
        QCOMPARE(ys, (QSet<int>{-44, 0, 44}));
        QVERIFY(unresolved);
        QCOMPARE(unresolved->brush().color(), panel.palette().color(QPalette::Mid));

        QSignalSpy open(&panel, &LinksPanel::openNote);
        QGraphicsRectItem *target = nullptr;
        for (QGraphicsRectItem *rect : std::as_const(right)) {
            if (rect->data(0).toString() == file("Alvo.md"))
                target = rect;
        }
        QVERIFY(target);
        view->centerOn(target);
        const QPoint at = view->mapFromScene(target->rect().center() + QPointF(60, 0));
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(open.size(), 1);
        QCOMPARE(open.first().first().toString(), file("Alvo.md"));
        // The middle node opens nothing.
        view->centerOn(0, 0);
        QTest::mouseDClick(
            view->viewport(), Qt::LeftButton, {}, view->mapFromScene(QPointF(60, 0)));
        QCOMPARE(open.size(), 1);
    }
};

QTEST_MAIN(TestLinksPanel)
#include "tst_linkspanel.moc"
