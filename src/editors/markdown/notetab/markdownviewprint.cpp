// Printing of a note: the reading view lays the note out with print colours that never paint a
// dark page, and the print service's painter takes it page by page.

#include "academic/docprofile.h"
#include "academic/norms/layoutprofile.h"
#include "app/config/appconfig.h"
#include "app/files/fileio.h"
#include "app/text/frontmatter.h"
#include "app/themes/markdownstyle.h"
#include "app/themes/mdthemeservice.h"
#include "documents/print/pagepainter.h"
#include "editors/markdown/dialect/mdext.h"
#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/formatted/wysiwygeditor.h"
#include "editors/markdown/notetab/markdownview.h"
#include "editors/markdown/notetab/notepdfpage.h"
#include "editors/markdown/preview/markdownpreview.h"

#include <QAbstractTextDocumentLayout>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QScopeGuard>
#include <QScreen>
#include <QTextDocument>

#include <memory>

namespace {

MarkdownColors effectiveColors(const ContentTheme &theme)
{
    return theme.hasMarkdownTheme ? theme.markdownColors : MarkdownStyle::instance().colors(2);
}

QFont effectiveFont(const ContentTheme &theme)
{
    return theme.hasMarkdownTheme ? theme.markdownFont : MarkdownStyle::instance().font;
}

} // namespace

bool MarkdownView::canPrint(QString *reason) const
{
    Q_UNUSED(reason);
    return true;
}

PrintJobInfo MarkdownView::printInfo() const
{
    PrintJobInfo info;
    const QString path = filePath();
    const QFileInfo file(path);
    info.fileName = path.isEmpty() ? QString() : file.fileName();
    info.path = path;
    info.folderName = info.fileName.isEmpty() ? QString() : file.absoluteDir().dirName();
    info.workspaceName = m_workspaceRoot;
    info.title = path.isEmpty() ? tr("nota") : file.completeBaseName();
    info.printedAt = QDateTime::currentDateTime();
    info.pageNumber = 1;
    info.pageTotal = 1;
    return info;
}

bool MarkdownView::isDarkCanvas() const
{
    const QColor text = effectiveColors(m_appliedTheme).text;
    const double luma = 0.299 * text.redF() + 0.587 * text.greenF() + 0.114 * text.blueF();
    const QColor page = luma < 0.5 ? QColor(253, 253, 251) : QColor(30, 30, 30);
    return page.lightness() < 128;
}

ContentTheme MarkdownView::printTheme(const QString &styleName, bool *changed) const
{
    ContentTheme result = m_appliedTheme;
    if (changed)
        *changed = false;
    if (!styleName.isEmpty()) {
        MarkdownColors colors = effectiveColors(m_appliedTheme);
        QFont font = effectiveFont(m_appliedTheme);
        if (MdThemeService::instance().themeFor(styleName, &colors, &font)) {
            result.hasMarkdownTheme = true;
            result.markdownColors = colors;
            result.markdownFont = font;
            if (changed)
                *changed = true;
            return result;
        }
    }
    if (isDarkCanvas()) {
        // A dark screen theme is never printed.
        MarkdownColors light = MarkdownStyle::lightDefaults();
        light.canvasLight.clear();
        light.canvasDark.clear();
        const bool ownFont
            = m_appliedTheme.hasMarkdownTheme && !m_appliedTheme.markdownFont.family().isEmpty();
        result.hasMarkdownTheme = true;
        result.markdownColors = light;
        result.markdownFont
            = ownFont ? m_appliedTheme.markdownFont : MarkdownStyle::instance().font;
        result.group = 0;
        if (changed)
            *changed = true;
    }
    return result;
}

bool MarkdownView::isPrintThemeInUse(const QString &themeId) const
{
    if (themeId.isEmpty())
        return false;
    const ContentTheme plain = printTheme(QString());
    const ContentTheme named = printTheme(themeId);
    const QFont a = effectiveFont(plain);
    const QFont b = effectiveFont(named);
    return effectiveColors(plain) == effectiveColors(named) && a.family() == b.family()
           && qFuzzyCompare(a.pointSizeF(), b.pointSizeF());
}

bool MarkdownView::printWithReader(pageprint::PagePainter &painter)
{
    if (!m_reading || !painter.isActive())
        return false;
    bool changed = false;
    const ContentTheme theme = printTheme(painter.printTheme(), &changed);
    if (changed)
        m_reading->applyContentTheme(theme);
    const auto restore = qScopeGuard([this, changed] {
        if (changed)
            m_reading->applyContentTheme(m_appliedTheme);
    });

    QTextDocument *source = m_reading->document();
    if (source->isEmpty())
        return false;
    // A copy laid out at screen resolution on pages of the paper's proportions, drawn scaled up
    // to the printer's resolution, so fonts and pictures keep their sizes relative to the page.
    std::unique_ptr<QTextDocument> doc(source->clone());
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double screenDpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    const double scale = painter.logicalDpiY() > 0 ? painter.logicalDpiY() / screenDpi : 1.0;
    const QRectF paper = painter.pageRect();
    if (paper.width() <= 0 || paper.height() <= 0)
        return false;
    const QRectF page(0, 0, paper.width() / scale, paper.height() / scale);
    doc->setPageSize(page.size());
    const int pages = doc->pageCount();
    if (pages < 1)
        return false;
    painter.setPageCount(pages);
    QPainter *qp = painter.painter();
    for (int i = 0; i < pages; ++i) {
        if (!painter.beginPage())
            return i > 0;
        qp->save();
        qp->scale(scale, scale);
        const QRectF clip(0, i * page.height(), page.width(), page.height());
        qp->translate(0, -clip.top());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = clip;
        context.palette.setColor(QPalette::Text, effectiveColors(theme).text);
        doc->documentLayout()->draw(qp, context);
        qp->restore();
        painter.endPage();
    }
    return true;
}

bool MarkdownView::render(pageprint::PagePainter &painter)
{
    markdownText();
    ensureReadingView();
    if (!m_reading)
        return false;
    const auto putBack = qScopeGuard([this] {
        if (m_mode == BothMode || m_mode == ReadingMode)
            refreshReadingView();
        else
            clearReadingView();
    });
    m_reading->setMarkdown(exportSourceText());
    return printWithReader(painter);
}

bool MarkdownView::layoutProfileFor(const QString &markdown, layoutprofile::Profile *out)
{
    return layoutProfileFor(markdown, filePath(), out);
}

bool MarkdownView::layoutProfileFor(const QString &markdown,
                                    const QString &notePath,
                                    layoutprofile::Profile *out)
{
    constexpr qint64 kMemoMs = 2000;
    if (!AppConfig::instance().featureAcademicLayout || m_workspaceRoot.isEmpty())
        return false;
    const QChar unit(0x1f);
    const QString key = m_workspaceRoot + unit + notePath + unit + frontmatter::split(markdown);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    LayoutProfileMemo &memo = m_layoutProfileMemo;
    if (!memo.profile || memo.key != key || now - memo.filledMs >= kMemoMs) {
        layoutprofile::Profile profile;
        const bool found = docprofile::forWorkspace(m_workspaceRoot, notePath, markdown, profile);
        memo.key = key;
        memo.filledMs = now;
        memo.found = found;
        memo.profile
            = std::make_shared<layoutprofile::Profile>(found ? profile : layoutprofile::Profile());
    }
    if (out && memo.found)
        *out = *memo.profile;
    return memo.found;
}

bool MarkdownView::writePdf(const QString &pdfPath, const QString &title, const QString &noteText)
{
    const QString temp = fileio::siblingTempPath(pdfPath);
    QFile file(temp);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    {
        layoutprofile::Profile profile;
        const QString notePath = m_pdfNotePath.isEmpty() ? filePath() : m_pdfNotePath;
        const bool academic = m_reading && layoutProfileFor(noteText, notePath, &profile);
        const notepdfpage::Setup page = notepdfpage::forNote(
            m_pdfChoices.paper, m_pdfChoices.wideMargins, academic ? &profile : nullptr);
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(page.size));
        if (page.margins == notepdfpage::Margins::Wide)
            writer.setPageMargins(pageprint::documentMargins(), QPageLayout::Millimeter);
        else if (page.margins == notepdfpage::Margins::None)
            writer.setPageMargins(QMarginsF(), QPageLayout::Millimeter);
        writer.setTitle(title);
        pageprint::HeaderFooter bands;
        if (m_pdfChoices.pageNumbers)
            bands.footerCenter = pageprint::defaultFooterTemplate();
        pageprint::PagePainter painter(&writer, bands, printInfo());
        printWithReader(painter);
        painter.finish();
    }
    // The outcome is the file's: written, flushed and not empty.
    const bool written = file.flush() && file.error() == QFileDevice::NoError && file.size() > 0;
    file.close();
    if (!written || !fileio::replaceFile(temp, pdfPath)) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

bool MarkdownView::writePdfFor(const QString &noteText,
                               const QString &notePath,
                               const QString &pdfPath)
{
    ensureReadingView();
    if (!m_reading)
        return false;
    const QString folder = QFileInfo(notePath).absolutePath();
    m_reading->setSearchPaths(folder.isEmpty() ? QStringList() : QStringList{folder});
    const QString text = mdext::stripComments(noteText);
    m_reading->setMarkdown(text);
    m_pdfChoices = PdfChoices();
    m_pdfNotePath = notePath;
    const auto forget = qScopeGuard([this] { m_pdfNotePath.clear(); });
    return writePdf(pdfPath, QFileInfo(notePath).absoluteDir().dirName(), text);
}
