#include "academic/norms/layoutprofile.h"
#include "app/config/appconfig.h"
#include "editors/markdown/notetab/markdownview.h"
#include "editors/markdown/notetab/notepdfpage.h"
#include "support/realwindowprofile.h"

#include <QPdfDocument>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(notepdfpage::Margins)

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

int pageWidthPoints(const QString &pdfPath)
{
    QPdfDocument pdf;
    if (pdf.load(pdfPath) != QPdfDocument::Error::None || pdf.pageCount() < 1)
        return -1;
    return qRound(pdf.pagePointSize(0).width());
}

} // namespace

// The paper of a note written as PDF: the export's choice, or the paper of the note's
// academic layout norm with the margins left to the reading view.
class TestNotePdfPage : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;

private slots:
    void initTestCase() { QVERIFY(useTemporaryProfile(m_tmp)); }

    void pageRule_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<bool>("hasProfile");
        QTest::addColumn<QString>("profilePaper");
        QTest::addColumn<int>("size");
        QTest::addColumn<notepdfpage::Margins>("margins");
        const int a4 = QPageSize::A4;
        const int letter = QPageSize::Letter;
        using M = notepdfpage::Margins;
        QTest::newRow("A4 default") << 0 << false << false << QString() << a4 << M::Writer;
        QTest::newRow("other paper number") << 7 << false << false << QString() << a4 << M::Writer;
        QTest::newRow("Letter chosen") << 1 << false << false << QString() << letter << M::Writer;
        QTest::newRow("wide margins") << 0 << true << false << QString() << a4 << M::Wide;
        QTest::newRow("norm Letter") << 0 << false << true << "Letter" << letter << M::None;
        QTest::newRow("norm letter lower case, wide chosen")
            << 0 << true << true << "letter" << letter << M::None;
        QTest::newRow("norm A4 beats Letter choice") << 1 << false << true << "A4" << a4 << M::None;
        QTest::newRow("norm unknown paper") << 1 << true << true << "Legal" << a4 << M::None;
        QTest::newRow("norm Letter with blanks is not Letter")
            << 1 << false << true << " Letter" << a4 << M::None;
    }

    void pageRule()
    {
        QFETCH(int, paper);
        QFETCH(bool, wide);
        QFETCH(bool, hasProfile);
        QFETCH(QString, profilePaper);
        QFETCH(int, size);
        QFETCH(notepdfpage::Margins, margins);
        layoutprofile::Profile profile;
        profile.key = QStringLiteral("norma");
        profile.paper = profilePaper;
        const notepdfpage::Setup setup
            = notepdfpage::forNote(paper, wide, hasProfile ? &profile : nullptr);
        QCOMPARE(int(setup.size), size);
        QCOMPARE(setup.margins, margins);
    }

    void noteNormDecidesThePdfPaper()
    {
        const QString root = m_tmp.filePath(QStringLiteral("ws"));
        write(root + "/Modelos/Normas/carta.json",
              R"({"key": "carta", "page": {"paper": "letter"}})");
        const QString note = root + QStringLiteral("/tese/cap.md");
        write(note, "x");
        const QString text = QStringLiteral("---\nnorma: carta\n---\n# Capítulo\n\ntexto\n");
        MarkdownView view;
        view.setWorkspaceRoot(root);

        // With the academic layout off the norm is not looked at.
        AppConfig::instance().featureAcademicLayout = false;
        const QString plain = m_tmp.filePath(QStringLiteral("plain.pdf"));
        QVERIFY(view.writePdfFor(text, note, plain));
        QCOMPARE(pageWidthPoints(plain), 595);

        AppConfig::instance().featureAcademicLayout = true;
        const QString letter = m_tmp.filePath(QStringLiteral("letter.pdf"));
        QVERIFY(view.writePdfFor(text, note, letter));
        QCOMPARE(pageWidthPoints(letter), 612);
        layoutprofile::Profile profile;
        QVERIFY(view.layoutProfileFor(text, note, &profile));
        QCOMPARE(profile.key, QStringLiteral("carta"));
        // A note without a norm keeps the export's paper.
        const QString a4 = m_tmp.filePath(QStringLiteral("a4.pdf"));
        QVERIFY(view.writePdfFor(QStringLiteral("# Outra\n"), note, a4));
        QCOMPARE(pageWidthPoints(a4), 595);
        AppConfig::instance().featureAcademicLayout = false;
    }
};

QTEST_MAIN(TestNotePdfPage)
#include "tst_notepdfpage.moc"
