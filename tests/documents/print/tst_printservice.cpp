#include "app/themes/codethemeservice.h"
#include "documents/print/pagepainter.h"
#include "documents/print/printservice.h"
#include "window/viewapi/iprintable.h"

#include <QAction>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

// A printable page that counts what the print service asks of it.
class FakePrintable : public IPrintable
{
public:
    bool can = true;
    bool itself = false;
    int renders = 0;
    QString theme;

    bool canPrint(QString *reason) const override
    {
        if (!can && reason)
            *reason = QStringLiteral("não");
        return can;
    }
    PrintJobInfo printInfo() const override
    {
        PrintJobInfo info;
        info.title = QStringLiteral("doc");
        return info;
    }
    int printThemeKind() const override { return 2; }
    bool render(pageprint::PagePainter &painter) override
    {
        ++renders;
        theme = painter.printTheme();
        if (!painter.beginPage())
            return false;
        painter.painter()->drawText(QPointF(10, 10), QStringLiteral("x"));
        painter.endPage();
        return true;
    }
    bool printsItself() override { return itself; }
};

} // namespace

class TestPrintService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_profile.isValid());
        qputenv("ORVELLE_PROFILE_DIR", m_profile.path().toLocal8Bit());
    }

    void reasons()
    {
        QCOMPARE(printservice::unavailableReason(nullptr),
                 QStringLiteral("Não há nada aberto para imprimir."));
        QWidget plain;
        QCOMPARE(printservice::unavailableReason(&plain),
                 QStringLiteral("Esta tela ainda não imprime."));
    }

    void printFlowStopsEarly()
    {
        FakePrintable page;
        QVERIFY(!printservice::print(nullptr, nullptr));
        page.can = false;
        QVERIFY(!printservice::print(nullptr, &page));
        page.can = true;
        page.itself = true;
        QVERIFY(printservice::print(nullptr, &page));
        QCOMPARE(page.renders, 0);
    }

    void margins()
    {
        QPrinter printer(QPrinter::HighResolution);
        printservice::applyPageMargins(&printer, true);
        const QMarginsF doc = printer.pageLayout().margins(QPageLayout::Millimeter);
        QVERIFY(qAbs(doc.left() - 20) < 0.1 && qAbs(doc.top() - 15) < 0.1);
        printservice::applyPageMargins(&printer, false);
        const QPageLayout layout = printer.pageLayout();
        QCOMPARE(layout.margins(), layout.minimumMargins());
    }

    void themes()
    {
        QCOMPARE(printservice::themeButtonText(QString()), QStringLiteral("Tema: automático"));
        QCOMPARE(printservice::themeButtonText(QStringLiteral("Claro")),
                 QStringLiteral("Tema: Claro"));
        const auto choices = printservice::themeChoices(2);
        const auto catalog = CodeThemeService::instance().catalog();
        for (const auto &choice : choices) {
            QVERIFY(!choice.first.isEmpty());
            const auto *theme = catalog.find(choice.first);
            QVERIFY(!theme || !theme->dark);
        }
        QVERIFY(printservice::themeChoices(0).isEmpty());
    }

    void renderCarriesTheTheme()
    {
        QTemporaryDir dir;
        FakePrintable page;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("x.pdf")));
        printservice::renderPages(&page, &printer, QStringLiteral("tema"));
        QCOMPARE(page.renders, 1);
        QCOMPARE(page.theme, QStringLiteral("tema"));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("x.pdf"))).size() > 0);
    }

    void previewOptions()
    {
        FakePrintable page;
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("preview.pdf")));
        QPrintPreviewDialog dialog(&printer);
        QString key;
        printservice::setupPreview(&dialog, &printer, &page, key, true);
        QVERIFY(dialog.findChild<QPrintPreviewWidget *>(QStringLiteral("printPreviewPages")));
        auto *margins = dialog.findChild<QToolButton *>(QStringLiteral("printMargins"));
        QVERIFY(margins);
        QCOMPARE(margins->text(), QStringLiteral("Margens: documento"));
        // The minimum-margins entry changes the printer and the label.
        margins->menu()->actions().at(1)->trigger();
        QCOMPARE(margins->text(), QStringLiteral("Margens: mínimas"));
        QCOMPARE(printer.pageLayout().margins(), printer.pageLayout().minimumMargins());
        if (auto *theme = dialog.findChild<QToolButton *>(QStringLiteral("printTheme"))) {
            QCOMPARE(theme->text(), QStringLiteral("Tema: automático"));
            const QList<QAction *> entries = theme->menu()->actions();
            QCOMPARE(entries.first()->text(), QStringLiteral("Automático"));
            QVERIFY(entries.first()->isChecked());
        }
        // The rendering asks the page through the painter.
        emit dialog.paintRequested(&printer);
        QVERIFY(page.renders >= 1);
    }

private:
    QTemporaryDir m_profile;
};

QTEST_MAIN(TestPrintService)
#include "tst_printservice.moc"
