#include "editors/code/codeeditor.h"

#include "app/themes/codethemeservice.h"
#include "documents/print/pagepainter.h"
#include "editors/code/sci.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace {

constexpr int kMinZoomPercent = 50;
constexpr int kMaxZoomPercent = 300;
constexpr int kMaxPrintPages = 5000;

QList<QColor> toList(const SyntaxColors &colours)
{
    return QList<QColor>(colours.colors.cbegin(), colours.colors.cend());
}

} // namespace

// ---- IZoomable

ZoomRange CodeEditor::zoomRange() const
{
    return ZoomRange{false, false, kMinZoomPercent, kMaxZoomPercent};
}

int CodeEditor::zoomPercent() const
{
    const int base = settings().font.pointSize();
    if (base <= 0)
        return 100;
    return int(std::lround((send(SCI_GETZOOM) + base) * 100.0 / base));
}

void CodeEditor::setZoomPercent(int percent)
{
    const int base = settings().font.pointSize();
    if (base < 1)
        return;
    const int clamped = qBound(kMinZoomPercent, percent, kMaxZoomPercent);
    const long zoom = std::lround(base * clamped / 100.0) - base;
    send(SCI_SETZOOM, qBound(-10L, zoom, 20L));
}

void CodeEditor::zoomIn()
{
    send(SCI_ZOOMIN);
}

void CodeEditor::zoomOut()
{
    send(SCI_ZOOMOUT);
}

QMetaObject::Connection CodeEditor::connectZoomChanged(QObject *context,
                                                       std::function<void()> callback)
{
    return connect(this, &CodeEditor::zoomChanged, context, [callback] {
        if (callback)
            callback();
    });
}

// ---- IPrintable

bool CodeEditor::canPrint(QString *reason) const
{
    Q_UNUSED(reason);
    return true;
}

PrintJobInfo CodeEditor::printInfo() const
{
    PrintJobInfo info;
    const QFileInfo file(m_filePath);
    info.fileName = m_filePath.isEmpty() ? QString() : file.fileName();
    info.title = info.fileName;
    info.path = m_filePath;
    info.folderName = info.fileName.isEmpty() ? QString() : file.absoluteDir().dirName();
    info.printedAt = QDateTime::currentDateTime();
    return info;
}

CodeEditor::PrintColorScheme CodeEditor::printColorScheme(const QString &themeName,
                                                          const QColor &background) const
{
    PrintColorScheme scheme;
    if (!themeName.isEmpty()) {
        SyntaxColors syntax;
        QColor paper;
        QColor text;
        if (CodeThemeService::instance().colorsFor(themeName, &syntax, &paper, &text)) {
            scheme.syntax = toList(syntax);
            scheme.paper = paper;
            scheme.text = text;
            scheme.found = true;
        }
    }
    // A dark editor prints in the light default colours, never as a dark sheet.
    if (!scheme.found && background.lightness() < 128) {
        scheme.syntax = toList(SyntaxColors::lightSet());
        scheme.paper = QColor(255, 255, 255);
        scheme.text = QColor(0, 0, 0);
        scheme.found = true;
    }
    return scheme;
}

bool CodeEditor::isPrintThemeInUse(const QString &themeName) const
{
    if (themeName.isEmpty())
        return false;
    const QColor background = themeBackground();
    const auto coloursOf = [&](const QString &name, QList<QColor> *syntax, QColor *text) {
        const PrintColorScheme scheme = printColorScheme(name, background);
        *syntax = scheme.found ? scheme.syntax : syntaxColours();
        *text = scheme.found ? scheme.text : themeForeground();
    };
    QList<QColor> automaticSyntax;
    QColor automaticText;
    coloursOf(QString(), &automaticSyntax, &automaticText);
    QList<QColor> namedSyntax;
    QColor namedText;
    coloursOf(themeName, &namedSyntax, &namedText);
    return automaticSyntax == namedSyntax && automaticText == namedText;
}

bool CodeEditor::render(pageprint::PagePainter &painter)
{
    const long length = sci::length(this);
    if (!painter.isActive() || length == 0)
        return false;

    const long colourMode = send(SCI_GETPRINTCOLOURMODE);
    const long magnification = send(SCI_GETPRINTMAGNIFICATION);
    const long wrapMode = send(SCI_GETPRINTWRAPMODE);
    const long numberWidth = send(SCI_GETMARGINWIDTHN, LineNumberMargin);
    const bool hadPalette = m_usePalette;
    const QList<QColor> oldSyntax = m_syntaxPalette;
    const QColor oldBackground = m_paletteBackground;
    const QColor oldForeground = m_paletteForeground;

    const PrintColorScheme scheme = printColorScheme(painter.printTheme(), themeBackground());
    if (scheme.found)
        setCustomPalette(true, scheme.syntax, scheme.paper, scheme.text);
    send(SCI_SETPRINTCOLOURMODE, SC_PRINT_COLOURONWHITE);
    send(SCI_SETPRINTWRAPMODE, SC_WRAP_WORD);
    send(SCI_SETPRINTMAGNIFICATION, -1);
    // Printed pages always carry line numbers.
    if (numberWidth < 1)
        send(SCI_SETMARGINWIDTHN,
             LineNumberMargin,
             sci::sendText(this, SCI_TEXTWIDTH, STYLE_LINENUMBER, "0000") + 6);

    const QRect page = painter.pageRect().toRect();
    QPainter *qp = painter.painter();
    const auto format = [&](bool draw, long from) {
        return SendScintilla(SCI_FORMATRANGE, draw ? 1UL : 0UL, qp, page, from, length);
    };

    int pages = 0;
    for (long pos = 0; pages <= kMaxPrintPages;) {
        const long next = format(false, pos);
        if (next <= pos)
            break;
        ++pages;
        pos = next;
        if (pos >= length)
            break;
    }

    bool result = pages > 0;
    if (result) {
        painter.setPageCount(pages);
        long pos = 0;
        int drawn = 0;
        do {
            if (!painter.beginPage()) {
                result = false;
                break;
            }
            qp->save();
            const long next = format(true, pos);
            qp->restore();
            painter.endPage();
            ++drawn;
            if (next <= pos)
                break;
            pos = next;
        } while (pos < length && drawn < pages);
    }

    send(SCI_SETPRINTCOLOURMODE, colourMode);
    send(SCI_SETPRINTMAGNIFICATION, magnification);
    send(SCI_SETPRINTWRAPMODE, wrapMode);
    send(SCI_SETMARGINWIDTHN, LineNumberMargin, numberWidth);
    if (scheme.found)
        setCustomPalette(hadPalette, oldSyntax, oldBackground, oldForeground);
    return result;
}
