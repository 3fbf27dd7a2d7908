#include "editors/code/codeeditor.h"

#include "editors/code/minimap/minimap.h"
#include "editors/code/sci.h"
#include "editors/code/stickyscroll/stickyscroll.h"

#include <QPalette>

void CodeEditor::showFoldMargin()
{
    SendScintilla(SCI_SETPROPERTY, "fold", "1");
    send(SCI_SETMARGINTYPEN, FoldMargin, SC_MARGIN_SYMBOL);
    send(SCI_SETMARGINMASKN, FoldMargin, long(SC_MASK_FOLDERS));
    send(SCI_SETMARGINWIDTHN, FoldMargin, 14);
    send(SCI_SETMARGINSENSITIVEN, FoldMargin, 1);
    const int markers[7][2] = {{SC_MARKNUM_FOLDEROPEN, SC_MARK_BOXMINUS},
                               {SC_MARKNUM_FOLDER, SC_MARK_BOXPLUS},
                               {SC_MARKNUM_FOLDERSUB, SC_MARK_VLINE},
                               {SC_MARKNUM_FOLDERTAIL, SC_MARK_LCORNER},
                               {SC_MARKNUM_FOLDEREND, SC_MARK_BOXPLUSCONNECTED},
                               {SC_MARKNUM_FOLDEROPENMID, SC_MARK_BOXMINUSCONNECTED},
                               {SC_MARKNUM_FOLDERMIDTAIL, SC_MARK_TCORNER}};
    for (const auto &m : markers) {
        send(SCI_MARKERDEFINE, m[0], m[1]);
        send(SCI_MARKERSETFORE, m[0], sci::rgb(QColor(255, 255, 255)));
        send(SCI_MARKERSETBACK, m[0], sci::rgb(QColor(128, 128, 128)));
    }
    send(SCI_SETAUTOMATICFOLD, SC_AUTOMATICFOLD_CLICK);
    send(SCI_SETFOLDFLAGS, SC_FOLDFLAG_LINEAFTER_CONTRACTED);
}

QColor CodeEditor::themeBackground() const
{
    return m_usePalette ? m_paletteBackground : settings().paperColor(effectiveThemeVariant());
}

QColor CodeEditor::themeForeground() const
{
    return m_usePalette ? m_paletteForeground : settings().textColor(effectiveThemeVariant());
}

QList<QColor> CodeEditor::syntaxColours() const
{
    return m_usePalette ? m_syntaxPalette : settings().syntaxColors(effectiveThemeVariant());
}

void CodeEditor::applyStyles()
{
    const QFont font = settings().font;
    const QColor fg = themeForeground();
    const QColor bg = themeBackground();
    const QByteArray family = font.family().toUtf8();

    sci::sendText(this, SCI_STYLESETFONT, STYLE_DEFAULT, family.constData());
    send(SCI_STYLESETSIZE, STYLE_DEFAULT, qMax(1, font.pointSize()));
    send(SCI_STYLESETFORE, STYLE_DEFAULT, sci::rgb(fg));
    send(SCI_STYLESETBACK, STYLE_DEFAULT, sci::rgb(bg));
    send(SCI_STYLECLEARALL);
    send(SCI_STYLESETBACK, STYLE_BRACELIGHT, sci::rgb(QColor(207, 229, 255)));

    const QColor caretLine = QColor::fromRgbF(0.95f * bg.redF() + 0.05f * fg.redF(),
                                              0.95f * bg.greenF() + 0.05f * fg.greenF(),
                                              0.95f * bg.blueF() + 0.05f * fg.blueF());
    send(SCI_SETCARETLINEBACK, sci::rgb(caretLine));
    send(SCI_SETCARETFORE, sci::rgb(fg));

    send(SCI_FOLDDISPLAYTEXTSETSTYLE, SC_FOLDDISPLAYTEXT_STANDARD);
    send(SCI_STYLESETFORE, STYLE_FOLDDISPLAYTEXT, sci::rgb(QColor(154, 160, 166)));
    send(SCI_STYLESETBACK, STYLE_FOLDDISPLAYTEXT, sci::rgb(bg));
    send(SCI_STYLESETITALIC, STYLE_FOLDDISPLAYTEXT, 1);

    if (m_eolAnnotationStyle >= 0) {
        sci::sendText(this, SCI_STYLESETFONT, m_eolAnnotationStyle, family.constData());
        send(SCI_STYLESETSIZE, m_eolAnnotationStyle, qMax(1, font.pointSize()));
        const QColor mid(
            (fg.red() + bg.red()) / 2, (fg.green() + bg.green()) / 2, (fg.blue() + bg.blue()) / 2);
        send(SCI_STYLESETFORE, m_eolAnnotationStyle, sci::rgb(mid));
        send(SCI_STYLESETBACK, m_eolAnnotationStyle, sci::rgb(bg));
        send(SCI_STYLESETITALIC, m_eolAnnotationStyle, 1);
    }

    const bool light = bg.toHsl().lightness() >= 128;
    QColor margin;
    QColor numbers;
    if (light) {
        margin = QColor(qMax(bg.red() - 14, 0), qMax(bg.green() - 14, 0), qMax(bg.blue() - 10, 0));
        numbers = QColor((160 * fg.red() + 95 * margin.red()) / 255,
                         (160 * fg.green() + 95 * margin.green()) / 255,
                         (160 * fg.blue() + 95 * margin.blue()) / 255);
    } else {
        margin = QColor(
            qMin(bg.red() + 12, 255), qMin(bg.green() + 12, 255), qMin(bg.blue() + 14, 255));
        numbers = QColor((130 * fg.red() + 125 * margin.red()) / 255,
                         (130 * fg.green() + 125 * margin.green()) / 255,
                         (130 * fg.blue() + 125 * margin.blue()) / 255);
    }
    send(SCI_STYLESETBACK, STYLE_LINENUMBER, sci::rgb(margin));
    send(SCI_STYLESETFORE, STYLE_LINENUMBER, sci::rgb(numbers));
    send(SCI_SETMARGINBACKN, SymbolMargin, sci::rgb(margin));
    send(SCI_SETMARGINBACKN, FoldMargin, sci::rgb(margin));
    send(SCI_SETFOLDMARGINCOLOUR, 1, sci::rgb(margin));
    send(SCI_SETFOLDMARGINHICOLOUR, 1, sci::rgb(margin));

    const QColor markerFore = light ? QColor(255, 255, 255) : QColor(204, 204, 204);
    const QColor markerBack = light ? QColor(144, 144, 144) : QColor(96, 96, 112);
    for (int marker = int(SC_MARKNUM_FOLDEREND); marker <= int(SC_MARKNUM_FOLDEROPEN); ++marker) {
        send(SCI_MARKERSETFORE, marker, sci::rgb(markerFore));
        send(SCI_MARKERSETBACK, marker, sci::rgb(markerBack));
    }

    const QList<QColor> syntax = syntaxColours();
    codelex::applyStyles(this, m_languageName, syntax);
    if (m_customLexerKind != codelex::None)
        codelex::applyCustomColours(this, m_customLexerKind, syntax);

    applyRulers();
    updateLineNumberWidth();

    static constexpr int hues[4] = {48, 300, 190, 130};
    for (int i = 0; i < 4; ++i) {
        send(SCI_INDICSETFORE,
             BracketIndicatorFirst + i,
             sci::rgb(QColor::fromHsl(hues[i], 200, light ? 95 : 175)));
    }

    applyRangeMarkColours();
    if (m_minimap) {
        m_minimap->markDirty();
        m_stickyScroll->refreshSticky();
    }
}

void CodeEditor::applyRulers()
{
    send(SCI_MULTIEDGECLEARALL);
    const QString rulers = settings().config.rulers.trimmed();
    if (rulers.isEmpty() || m_rulersSuppressed) {
        send(SCI_SETEDGEMODE, EDGE_NONE);
        return;
    }
    const QColor bg = themeBackground();
    const QColor fg = themeForeground();
    const QColor colour(bg.red() + (fg.red() - bg.red()) * 28 / 100,
                        bg.green() + (fg.green() - bg.green()) * 28 / 100,
                        bg.blue() + (fg.blue() - bg.blue()) * 28 / 100);
    send(SCI_SETEDGEMODE, EDGE_MULTILINE);
    const QStringList parts = rulers.split(u',', Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        bool ok = false;
        const int column = part.trimmed().toInt(&ok, 10);
        if (ok && column > 0)
            send(SCI_MULTIEDGEADDLINE, column, sci::rgb(colour));
    }
}

QColor CodeEditor::changeMarkerColour(int kind, const QColor &background)
{
    const bool light = background.toHsl().lightness() >= 128;
    switch (kind) {
    case 0:
        return light ? QColor(27, 127, 50) : QColor(63, 185, 80);
    case 1:
        return light ? QColor(179, 38, 30) : QColor(255, 107, 97);
    case 2:
        return light ? QColor(138, 97, 0) : QColor(210, 153, 34);
    default:
        return {};
    }
}

void CodeEditor::defineChangeMarker(int marker, int kind, int symbol)
{
    send(SCI_MARKERDEFINE, marker, symbol);
    const QColor colour = changeMarkerColour(kind, themeBackground());
    send(SCI_MARKERSETBACK, marker, sci::rgb(colour));
    send(SCI_MARKERSETFORE, marker, sci::rgb(colour));
}

void CodeEditor::setCustomPalette(bool enabled,
                                  const QList<QColor> &syntax,
                                  const QColor &background,
                                  const QColor &foreground)
{
    if (!enabled && !m_usePalette)
        return;
    if (enabled && m_usePalette && syntax == m_syntaxPalette && background == m_paletteBackground
        && foreground == m_paletteForeground)
        return;
    m_usePalette = enabled;
    m_syntaxPalette = syntax;
    m_paletteBackground = background;
    m_paletteForeground = foreground;
    applyStyles();
}

void CodeEditor::setContentThemeVariant(int variant)
{
    if (variant != 0 && variant != 1)
        variant = -1;
    if (variant == m_contentThemeVariant)
        return;
    m_contentThemeVariant = variant;
    applyStyles();
}

int CodeEditor::effectiveThemeVariant() const
{
    return m_contentThemeVariant >= 0 ? m_contentThemeVariant : settings().contentMode;
}

void CodeEditor::setRulersSuppressed(bool suppressed)
{
    if (suppressed == m_rulersSuppressed)
        return;
    m_rulersSuppressed = suppressed;
    applyRulers();
    if (m_minimap) {
        m_minimap->relayout();
        m_stickyScroll->refreshSticky();
    }
}

void CodeEditor::updateLineNumberWidth()
{
    int width = 0;
    if (m_lineNumbersShown) {
        const long lines = qMax(1L, send(SCI_GETLINECOUNT));
        const int digits = qMax(4, int(QString::number(lines).size()));
        const QByteArray nines(digits, '9');
        width = int(sci::sendText(this, SCI_TEXTWIDTH, STYLE_LINENUMBER, nines.constData())) + 6;
    }
    if (send(SCI_GETMARGINWIDTHN, LineNumberMargin) != width)
        send(SCI_SETMARGINWIDTHN, LineNumberMargin, width);
}
