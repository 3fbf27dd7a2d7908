#include "app/text/textcodec.h"
#include "editors/markdown/model/documentfill.h"
#include "editors/markdown/richtext/writestate.h"

#include <QDir>
#include <QFile>
#include <QTextDocument>
#include <QtTest>

namespace {

QString notesDir()
{
    return qEnvironmentVariable("ORVELLE_SOURCE_DIR")
           + QStringLiteral("/tests/editors/markdown/model/notes");
}

QString roundTrip(const QString &text)
{
    QTextDocument doc;
    wysiwyg::fillDocument(text, &doc, QTextCharFormat());
    return wysiwyg::toMarkdown(&doc);
}

QString firstDifference(const QString &a, const QString &b)
{
    const QStringList la = a.split(u'\n');
    const QStringList lb = b.split(u'\n');
    for (int i = 0; i < qMax(la.size(), lb.size()); ++i) {
        const QString x = i < la.size() ? la[i] : QStringLiteral("<none>");
        const QString y = i < lb.size() ? lb[i] : QStringLiteral("<none>");
        if (x != y)
            return QStringLiteral("line %1:\n  expected: [%2]\n  written:  [%3]")
                .arg(i + 1)
                .arg(x, y);
    }
    return QStringLiteral("same lines, different ending");
}

} // namespace

class TestDocumentRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void corpus_data()
    {
        QTest::addColumn<QString>("path");
        const QDir dir(notesDir());
        const QStringList files = dir.entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name);
        QVERIFY(files.size() >= 8);
        for (const QString &f : files)
            QTest::newRow(qPrintable(f)) << dir.filePath(f);
    }
    void corpus()
    {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        const QString written = roundTrip(text);
        if (written != text)
            QFAIL(qPrintable(firstDifference(text, written)));
        // Writing a written note again changes nothing either.
        QCOMPARE(roundTrip(written), written);
    }
};

QTEST_MAIN(TestDocumentRoundTrip)
#include "tst_documentroundtrip.moc"
