// Drawn blocks of the formatted editor: diagrams, structures and formulas shown as pictures,
// their renderers, and the pictures handed to the exporters.
#include "editors/markdown/formatted/wysiwygeditor.h"

#include "app/themes/markdownstyle.h"
#include "diagrams/paint/mermaidpaint.h"
#include "editors/markdown/calendar/calendarblock.h"
#include "maths/paint/mathpaint.h"
#include "maths/paint/smilespaint.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QTextBlock>
#include <QTextDocument>

#include <cmath>

namespace {

constexpr int kExportScale = 2;

bool isDarkColours(const MarkdownColors &colors)
{
    const QColor &t = colors.text;
    return 0.299 * t.redF() + 0.587 * t.greenF() + 0.114 * t.blueF() >= 0.5;
}

bool isFenceLine(const QString &line)
{
    return line.startsWith(QLatin1String("```")) || line.startsWith(QLatin1String("~~~"));
}

mermaidpaint::Style diagramStyle(const MarkdownColors &colors, const QFont &font, double scale)
{
    mermaidpaint::Style style;
    style.text = colors.text;
    style.background = colors.codeBg;
    style.font = font;
    style.devicePixelRatio = scale;
    return style;
}

smilespaint::Style structureStyle(const MarkdownColors &colors, const QFont &font, double scale)
{
    smilespaint::Style style;
    style.ink = colors.text;
    style.background = colors.codeBg;
    style.accent = colors.link;
    style.font = font;
    style.devicePixelRatio = scale;
    return style;
}

mathpaint::Style formulaStyle(const MarkdownColors &colors, const QFont &font, double scale)
{
    mathpaint::Style style;
    style.ink = colors.text;
    style.font = font;
    style.devicePixelRatio = scale;
    return style;
}

} // namespace

std::function<QImage(const QString &)> WysiwygEditor::mermaidRenderer(double scale) const
{
    const mermaidpaint::Style style
        = diagramStyle(m_colors, zoomedFont(), scale > 0 ? scale : devicePixelRatioF());
    return [style](const QString &source) {
        return mermaidpaint::image(source, style);
    };
}

std::function<QImage(const QString &)> WysiwygEditor::smilesRenderer(double scale) const
{
    const smilespaint::Style style
        = structureStyle(m_colors, zoomedFont(), scale > 0 ? scale : devicePixelRatioF());
    return [style](const QString &source) {
        return smilespaint::image(source, style);
    };
}

std::function<QImage(const QString &, bool)> WysiwygEditor::mathRenderer(double scale) const
{
    const mathpaint::Style style
        = formulaStyle(m_colors, zoomedFont(), scale > 0 ? scale : devicePixelRatioF());
    return [style](const QString &formula, bool display) {
        return mathpaint::image(formula, display, style);
    };
}

std::function<QImage(const QString &, const QString &)>
WysiwygEditor::fenceRedrawer(double scale) const
{
    const auto diagrams = mermaidRenderer(scale);
    const auto structures = smilesRenderer(scale);
    return [diagrams, structures](const QString &kind, const QString &body) {
        if (kind.compare(QLatin1String("smiles"), Qt::CaseInsensitive) == 0)
            return structures(body);
        if (kind.compare(QLatin1String("calendar"), Qt::CaseInsensitive) == 0)
            return QImage();
        return diagrams(body);
    };
}

QString WysiwygEditor::fenceKind(const QString &info)
{
    if (mermaidpaint::isFence(info))
        return QStringLiteral("mermaid");
    if (smilespaint::isFence(info))
        return QStringLiteral("smiles");
    if (calendarblock::isCalendarFence(info))
        return QStringLiteral("calendar");
    return {};
}

QString WysiwygEditor::fencedParagraph(const QString &text, QString *kind)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() < 2)
        return {};
    const QString first = lines.first().trimmed();
    if (!isFenceLine(first))
        return {};
    const QString found = fenceKind(first.mid(3));
    if (found.isEmpty())
        return {};
    if (kind)
        *kind = found;
    lines.removeFirst();
    const QString closing = lines.last().trimmed();
    if (closing.startsWith(QLatin1String("```")) || closing == QLatin1String("~~~"))
        lines.removeLast();
    return lines.join(QLatin1Char('\n'));
}

WysiwygEditor::DrawnSource WysiwygEditor::drawnSourceOf(const QString &text) const
{
    DrawnSource source;
    QString kind;
    const QString body = fencedParagraph(text, &kind);
    if (!body.isEmpty()) {
        source.body = body;
        source.kind = kind;
        return source;
    }
    QString plain = text;
    plain.replace(QChar(0x2028), QLatin1Char('\n'));
    plain = plain.trimmed();
    const bool dollars = plain.size() > 4 && plain.startsWith(QLatin1String("$$"))
                         && plain.endsWith(QLatin1String("$$"));
    const bool brackets = plain.size() >= 4 && plain.startsWith(QLatin1String("\\["))
                          && plain.endsWith(QLatin1String("\\]"));
    if (dollars || brackets) {
        source.display = true;
        source.body = plain.mid(2, plain.size() - 4).trimmed();
    }
    return source;
}

QImage WysiwygEditor::drawnImage(const DrawnSource &source) const
{
    if (source.body.trimmed().isEmpty())
        return {};
    if (source.display)
        return mathRenderer(0)(source.body, true);
    return fenceRedrawer(0)(source.kind, source.body);
}

QString WysiwygEditor::fenceSource(const QTextBlock &firstLine, const QStringList &lines)
{
    // The note's own fence: a longer fence may hold a shorter one in its body.
    QString fence = firstLine.blockFormat().stringProperty(QTextFormat::BlockCodeFence);
    if (fence.isEmpty())
        fence = QStringLiteral("```");
    else if (fence.size() < 3)
        fence = QString(3, fence.at(0));
    return fence + firstLine.blockFormat().stringProperty(QTextFormat::BlockCodeLanguage)
           + QLatin1Char('\n') + lines.join(QLatin1Char('\n')) + QLatin1Char('\n') + fence;
}

void WysiwygEditor::rememberDrawnImages(const QTextBlock &block, const QString &source)
{
    if (!block.isValid())
        return;
    const QString fingerprint = sha1Hex(drawnSourceOf(source).body);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        if (format.isImageFormat())
            m_generatedFingerprints.insert(format.toImageFormat().name(), fingerprint);
    }
}

QString WysiwygEditor::sha1Hex(const QString &text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
}

docwrite::Picture WysiwygEditor::pictureFromImage(const QImage &image, double baseline)
{
    docwrite::Picture picture;
    if (image.isNull())
        return picture;
    QBuffer buffer(&picture.png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        picture.png.clear();
        return picture;
    }
    const double ratio = image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1.0;
    picture.width = image.width() / ratio;
    picture.height = image.height() / ratio;
    picture.baseline = baseline;
    return picture;
}

WysiwygEditor::DrawingFn
WysiwygEditor::drawingForExport(const MarkdownColors &colors, const QFont &font, bool light)
{
    const MarkdownColors used
        = light && isDarkColours(colors) ? MarkdownStyle::lightDefaults() : colors;
    const mermaidpaint::Style diagrams = diagramStyle(used, font, kExportScale);
    const smilespaint::Style structures = structureStyle(used, font, kExportScale);
    return [diagrams, structures](const QString &kind, const QString &source) {
        const QImage image = kind.compare(QLatin1String("smiles"), Qt::CaseInsensitive) == 0
                                 ? smilespaint::image(source, structures)
                                 : mermaidpaint::image(source, diagrams);
        return pictureFromImage(image, 0);
    };
}

WysiwygEditor::MathPictureFn WysiwygEditor::mathForExport(bool light) const
{
    const MarkdownColors used
        = light && isDarkColours(m_colors) ? MarkdownStyle::lightDefaults() : m_colors;
    const mathpaint::Style style = formulaStyle(used, m_font, kExportScale);
    return [style](const QString &formula, bool display) {
        const QImage image = mathpaint::image(formula, display, style);
        bool ok = false;
        const double baseline = image.text(QStringLiteral("zu-math-baseline")).toDouble(&ok);
        return pictureFromImage(image, ok ? baseline : 0);
    };
}

WysiwygEditor::DrawingFn WysiwygEditor::drawingExporter(bool light) const
{
    return drawingForExport(m_colors, m_font, light);
}
