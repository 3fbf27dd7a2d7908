#include "window/fileops/pathdisplay.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

class TestPathDisplay : public QObject
{
    Q_OBJECT

private slots:
    void elide()
    {
        const QFontMetrics fm(QApplication::font());
        const QString path = "/home/usuario/documentos/projetos/antigos/relatorio final.md";
        QCOMPARE(pathdisplay::elidePath(fm, path, 10000), path);
        QCOMPARE(pathdisplay::elidePath(fm, path, 0), QString("\u2026"));
        const int half = fm.horizontalAdvance(path) / 2;
        const QString shown = pathdisplay::elidePath(fm, path, half);
        QVERIFY(shown.endsWith("\u2026/relatorio final.md"));
        QVERIFY(shown.startsWith("/ho"));
        QVERIFY(fm.horizontalAdvance(shown) <= half);
        const QString name = "um-nome-de-arquivo-muito-comprido-sem-pastas.md";
        QCOMPARE(pathdisplay::elidePath(fm, name, 60), fm.elidedText(name, Qt::ElideMiddle, 60));
    }

    void labelAndField()
    {
        QLabel label;
        label.resize(80, 20);
        label.show();
        const QString path = "/home/usuario/documentos/projetos/relatorio.md";
        pathdisplay::setPath(&label, path, "Local: %1");
        QVERIFY(label.text().startsWith("Local: "));
        QCOMPARE(label.toolTip(), QString("Local: ") + path);
        label.resize(2000, 20);
        QCOMPARE(label.text(), QString("Local: ") + path);
        QVERIFY(label.toolTip().isEmpty());
        QCOMPARE(label.children().size(), 1);
        pathdisplay::setPath(&label, "/x");
        QCOMPARE(label.children().size(), 1);

        QLineEdit field;
        field.setToolTip("próprio");
        field.resize(100, 24);
        pathtip::install(&field);
        pathtip::install(&field);
        field.setText("/a");
        QCOMPARE(field.toolTip(), QString("próprio"));
        field.setText(path + path);
        QCOMPARE(field.toolTip(), path + path);
    }
};

QTEST_MAIN(TestPathDisplay)
#include "tst_pathdisplay.moc"
