#include "app/catalogs/codethemecatalog.h"
#include "app/config/fontconfig.h"
#include "app/themes/codethemeservice.h"
#include "documents/print/pagepainter.h"
#include "editors/code/codeeditor.h"
#include "editors/code/codeeditorsettingssource.h"
#include "editors/code/sci.h"

#include <QPdfDocument>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Sci = QsciScintillaBase;

long sendTo(const CodeEditor &e, unsigned int m, long w = 0, long l = 0)
{
    return sci::send(&e, m, w, l);
}

void setFontSize(int points, int contentMode = 0)
{
    CodeEditorSettings s;
    s.font.setPointSize(points);
    s.contentMode = contentMode;
    CodeEditorSettingsSource::instance().setSettings(s);
}

QString numbered(int lines)
{
    QString text;
    for (int i = 1; i <= lines; ++i)
        text += QStringLiteral("linha%1 = valor(%1)\n").arg(i);
    return text;
}

pageprint::HeaderFooter footerOnly()
{
    pageprint::HeaderFooter bands;
    bands.footerCenter = pageprint::defaultFooterTemplate();
    return bands;
}

struct PdfResult
{
    bool rendered = false;
    int pagesEnded = 0;
    int pdfPages = 0;
    QString firstPage;
    QString lastPage;
};

// Prints the editor into a PDF file through a page painter, as the print service does.
PdfResult printToPdf(CodeEditor &e, const QString &path, const QString &theme = QString())
{
    PdfResult result;
    {
        QPdfWriter writer(path);
        writer.setResolution(300);
        pageprint::PagePainter painter(&writer, footerOnly(), e.printInfo());
        painter.setPrintTheme(theme);
        result.rendered = e.render(painter);
        result.pagesEnded = painter.pagesEnded();
        painter.finish();
    }
    QPdfDocument pdf;
    if (pdf.load(path) != QPdfDocument::Error::None)
        return result;
    result.pdfPages = pdf.pageCount();
    if (result.pdfPages > 0) {
        result.firstPage = pdf.getAllText(0).text();
        result.lastPage = pdf.getAllText(result.pdfPages - 1).text();
    }
    return result;
}

} // namespace

class TestCodeEditorPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_profile.isValid());
        qputenv("ORVELLE_PROFILE_DIR", m_profile.path().toLocal8Bit());
    }

    void init() { setFontSize(10); }

    void zoomPercent()
    {
        CodeEditor e;
        QSignalSpy changed(&e, &CodeEditor::zoomChanged);
        int calls = 0;
        QObject context;
        e.connectZoomChanged(&context, [&] { ++calls; });
        QCOMPARE(e.zoomRange().minPercent, 50);
        QCOMPARE(e.zoomRange().maxPercent, 300);
        QVERIFY(!e.zoomRange().fitWidth && !e.zoomRange().fitWindow);
        QCOMPARE(e.zoomPercent(), 100);

        e.setZoomPercent(1000);
        QCOMPARE(sendTo(e, Sci::SCI_GETZOOM), 20L);
        QCOMPARE(e.zoomPercent(), 300);
        e.setZoomPercent(50);
        QCOMPARE(sendTo(e, Sci::SCI_GETZOOM), -5L);
        QCOMPARE(e.zoomPercent(), 50);
        e.setZoomPercent(10);
        QCOMPARE(e.zoomPercent(), 50);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(calls, 2);

        setFontSize(12);
        e.setZoomPercent(100);
        e.zoomIn();
        e.zoomIn();
        QCOMPARE(e.zoomPercent(), 117);
        e.zoomOut();
        QCOMPARE(e.zoomPercent(), 108);
        QCOMPARE(e.fitMode(), 0);
    }

    void printInfo()
    {
        CodeEditor e;
        QVERIFY(e.printInfo().title.isEmpty());
        QVERIFY(e.printInfo().folderName.isEmpty());
        e.setFilePath(QStringLiteral("/tmp/projeto/fonte.py"));
        const PrintJobInfo info = e.printInfo();
        QCOMPARE(info.title, QStringLiteral("fonte.py"));
        QCOMPARE(info.fileName, QStringLiteral("fonte.py"));
        QCOMPARE(info.path, QStringLiteral("/tmp/projeto/fonte.py"));
        QCOMPARE(info.folderName, QStringLiteral("projeto"));
        QVERIFY(info.printedAt.isValid());
        QCOMPARE(e.printThemeKind(), 2);
        QCOMPARE(e.pageCount(), -1);
        QVERIFY(e.canPrint(nullptr));
        QVERIFY(!e.printsItself());
    }

    void emptyDocumentPrintsNothing()
    {
        CodeEditor e;
        QTemporaryDir dir;
        const PdfResult result = printToPdf(e, dir.filePath(QStringLiteral("vazio.pdf")));
        QVERIFY(!result.rendered);
        QCOMPARE(result.pagesEnded, 0);

        pageprint::PagePainter inactive(nullptr, footerOnly(), e.printInfo());
        e.setAllText(QStringLiteral("x"));
        QVERIFY(!e.render(inactive));
    }

    void printsEveryPageToPdf()
    {
        CodeEditor e;
        e.setFilePath(QStringLiteral("/tmp/longo.py"));
        e.setAllText(numbered(400));
        QTemporaryDir dir;
        const PdfResult result = printToPdf(e, dir.filePath(QStringLiteral("longo.pdf")));
        QVERIFY(result.rendered);
        QVERIFY(result.pagesEnded > 1);
        QCOMPARE(result.pdfPages, result.pagesEnded);
        // Line numbers precede each printed line.
        QVERIFY2(result.firstPage.contains(QStringLiteral("2 linha2 = valor(2)")),
                 qPrintable(result.firstPage.left(200)));
        QVERIFY(result.lastPage.contains(QStringLiteral("linha400 = valor(400)")));
        const QString footer = QStringLiteral("1 / %1").arg(result.pagesEnded);
        QVERIFY2(result.firstPage.contains(footer), qPrintable(result.firstPage.right(80)));
    }

    void printsLineNumbersAndRestoresTheScreen()
    {
        CodeEditorSettings s;
        s.font.setPointSize(10);
        s.config.lineNumbers = false;
        s.contentMode = 1;
        CodeEditorSettingsSource::instance().setSettings(s);
        CodeEditor e;
        e.setContentThemeVariant(1);
        e.setAllText(QStringLiteral("alpha\nbeta\ngamma\n"));
        QCOMPARE(sendTo(e, Sci::SCI_GETMARGINWIDTHN, CodeEditor::LineNumberMargin), 0L);
        const long background = sendTo(e, Sci::SCI_STYLEGETBACK, Sci::STYLE_DEFAULT);
        const long magnification = sendTo(e, Sci::SCI_GETPRINTMAGNIFICATION);

        // Dark on screen, no theme chosen: the light defaults on white paper.
        const CodeEditor::PrintColorScheme scheme
            = e.printColorScheme(QString(), e.themeBackground());
        QVERIFY(scheme.found);
        QCOMPARE(scheme.paper, QColor(255, 255, 255));
        QCOMPARE(scheme.text, QColor(0, 0, 0));
        QCOMPARE(scheme.syntax.first(), QColor(0, 128, 0));

        QTemporaryDir dir;
        const PdfResult result = printToPdf(e, dir.filePath(QStringLiteral("curto.pdf")));
        QVERIFY(result.rendered);
        QCOMPARE(result.pdfPages, 1);
        QVERIFY(result.firstPage.contains(QStringLiteral("gamma")));
        QVERIFY2(result.firstPage.contains(QStringLiteral("3")), qPrintable(result.firstPage));

        QCOMPARE(sendTo(e, Sci::SCI_GETMARGINWIDTHN, CodeEditor::LineNumberMargin), 0L);
        QCOMPARE(sendTo(e, Sci::SCI_STYLEGETBACK, Sci::STYLE_DEFAULT), background);
        QCOMPARE(sendTo(e, Sci::SCI_GETPRINTMAGNIFICATION), magnification);
        QCOMPARE(e.themeBackground(), QColor(0x1e, 0x1e, 0x1e));
    }

    void lightEditorKeepsItsColours()
    {
        CodeEditor e;
        e.setContentThemeVariant(0);
        QVERIFY(!e.printColorScheme(QString(), e.themeBackground()).found);
        QVERIFY(!e.printColorScheme(QStringLiteral("no-such-theme"), e.themeBackground()).found);
    }

    void themeInUse()
    {
        const auto preset = [](const QString &key, const QString &comment) {
            codethemecatalog::Theme t;
            t.key = key;
            t.name = key;
            t.colors.text = QStringLiteral("#000000");
            t.colors.paper = QStringLiteral("#ffffff");
            t.colors.comment = comment;
            t.colors.keyword = QStringLiteral("#0000ff");
            t.colors.string = QStringLiteral("#a31515");
            t.colors.number = QStringLiteral("#b35400");
            t.colors.preprocessor = QStringLiteral("#808080");
            t.colors.type = QStringLiteral("#267f99");
            return t;
        };
        CodeThemeService::instance().saveUserPreset(preset(QStringLiteral("claro"), "#008000"));
        CodeThemeService::instance().saveUserPreset(preset(QStringLiteral("outro"), "#ff00ff"));

        setFontSize(10, 1);
        CodeEditor dark;
        dark.setContentThemeVariant(1);
        QVERIFY(!dark.isPrintThemeInUse(QString()));
        // Equal to the light defaults that a dark editor prints in without a chosen theme.
        QVERIFY(dark.isPrintThemeInUse(QStringLiteral("claro")));
        QVERIFY(!dark.isPrintThemeInUse(QStringLiteral("outro")));

        // A chosen theme colours the print; the screen keeps its own colours.
        dark.setAllText(QStringLiteral("# comentário\nx = 1\n"));
        QTemporaryDir dir;
        const long fore = sendTo(dark, Sci::SCI_STYLEGETFORE, Sci::STYLE_DEFAULT);
        QVERIFY(printToPdf(dark, dir.filePath(QStringLiteral("tema.pdf")), QStringLiteral("outro"))
                    .rendered);
        QCOMPARE(sendTo(dark, Sci::SCI_STYLEGETFORE, Sci::STYLE_DEFAULT), fore);
    }

private:
    QTemporaryDir m_profile;
};

QTEST_MAIN(TestCodeEditorPrint)
#include "tst_codeeditorprint.moc"
