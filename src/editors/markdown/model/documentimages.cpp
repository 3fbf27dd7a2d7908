#include "editors/markdown/model/documentimages.h"

#include "editors/markdown/dialect/mdext.h"
#include "editors/markdown/richtext/mdproperty.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <cmath>

namespace wysiwyg {

QStringList fenceLines(const QTextBlock &first, QTextBlock *last)
{
    QStringList lines{first.text()};
    QTextBlock end = first;
    for (QTextBlock b = first.next(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        if (!f.hasProperty(QTextFormat::BlockCodeFence)
            || f.hasProperty(QTextFormat::BlockCodeLanguage))
            break;
        lines.append(b.text());
        end = b;
    }
    if (last)
        *last = end;
    return lines;
}

namespace {

const char kBaselineKey[] = "zu-math-baseline";

QString fenceResourceName(int index)
{
    return QStringLiteral("fence://%1").arg(index);
}

qreal logicalWidth(const QImage &image)
{
    const qreal ratio = image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1.0;
    return image.width() / ratio;
}

QTextCharFormat noteFormat(const QTextDocument *document)
{
    qreal size = document->defaultFont().pointSizeF();
    if (size <= 0)
        size = QFontInfo(document->defaultFont()).pointSizeF();
    QTextCharFormat f;
    f.setFontItalic(true);
    f.setFontPointSize(qMax<qreal>(6.0, size * 0.85));
    f.setProperty(RenderNote, true);
    return f;
}

// A failure note in a block of its own after `block`.
void insertNoteAfter(QTextDocument *document, const QTextBlock &block, const QString &message)
{
    QTextCursor c(document);
    c.setPosition(block.position() + block.length() - 1);
    c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    c.insertText(message, noteFormat(document));
}

struct Run
{
    int position = 0;
    int length = 0;
    QTextCharFormat format;
};

// The runs of the document's blocks, equal neighbours joined.
QList<Run> runsOf(const QTextBlock &block)
{
    QList<Run> runs;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        const QTextCharFormat f = fragment.charFormat();
        if (!runs.isEmpty() && runs.last().format == f && !f.isImageFormat()
            && runs.last().position + runs.last().length == fragment.position())
            runs.last().length += fragment.length();
        else
            runs.append({fragment.position(), fragment.length(), f});
    }
    return runs;
}

QImage cropOrKeep(const QImage &picture, const QFont &font, bool *cropped)
{
    const QImage c = cropToBaseline(picture, font);
    *cropped = !c.isNull();
    return c.isNull() ? picture : c;
}

} // namespace

QString mathResourceName(int index)
{
    return QStringLiteral("orvelle-math-%1").arg(index);
}

QImage cropToBaseline(const QImage &picture, const QFont &font)
{
    if (picture.isNull())
        return {};
    bool ok = false;
    const double baseline = picture.text(QString::fromLatin1(kBaselineKey)).toDouble(&ok);
    if (!ok)
        return {};
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        bool ink = false;
        for (int x = 0; x < image.width() && !ink; ++x)
            ink = qAlpha(line[x]) != 0;
        if (ink) {
            if (first < 0)
                first = y;
            last = y;
        }
    }
    if (first < 0)
        return {};
    const qreal ratio = image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1.0;
    const int bottom
        = int(std::ceil(qMax<qreal>(last + 1, (QFontMetricsF(font).descent() + baseline) * ratio)));
    QImage out(image.width(), qMax(1, bottom - first), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    out.setDevicePixelRatio(image.devicePixelRatio());
    const int rows = qMin(bottom, image.height()) - first;
    for (int y = 0; y < rows; ++y)
        memcpy(out.scanLine(y), image.constScanLine(first + y), size_t(image.bytesPerLine()));
    return out;
}

void insertMathImage(QTextDocument *document,
                     int start,
                     int end,
                     const QImage &picture,
                     const QString &source,
                     int index,
                     bool display)
{
    if (!document || picture.isNull())
        return;
    bool cropped = false;
    const QImage image = display ? picture : cropOrKeep(picture, document->defaultFont(), &cropped);
    const QString name = mathResourceName(index);
    document->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextCursor c(document);
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    QTextImageFormat f;
    f.setName(name);
    f.setWidth(logicalWidth(image));
    f.setProperty(MathSource, source);
    if (display) {
        QTextBlockFormat b = c.blockFormat();
        b.setAlignment(Qt::AlignHCenter);
        c.setBlockFormat(b);
        c.setBlockCharFormat(QTextCharFormat());
        c.setCharFormat(QTextCharFormat());
        f.setProperty(BlockImage, true);
    } else {
        f.setProperty(RawSource, source);
        f.setProperty(SpanKind, int(RunKind::Math));
        f.setProperty(DisplayText, QString(QChar::ObjectReplacementCharacter));
        f.setVerticalAlignment(cropped ? QTextCharFormat::AlignBottom
                                       : QTextCharFormat::AlignMiddle);
    }
    c.insertImage(f);
}

void insertBlockImage(QTextDocument *document,
                      const QTextBlock &first,
                      const QTextBlock &last,
                      const QImage &picture,
                      const QString &source,
                      int index,
                      bool isMath,
                      const QString &kind)
{
    if (!document || picture.isNull() || !first.isValid() || !last.isValid())
        return;
    const QString name = isMath ? mathResourceName(index) : fenceResourceName(index);
    document->addResource(QTextDocument::ImageResource, QUrl(name), picture);
    // The fence as the note wrote it: a longer fence may hold a shorter one in its body.
    const QString fence = first.blockFormat().stringProperty(QTextFormat::BlockCodeFence);
    QTextCursor c(document);
    c.setPosition(first.position());
    c.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    // The picture's block keeps where it stands (quote, list, source line) but stops being code.
    const QTextBlockFormat old = c.blockFormat();
    QTextBlockFormat b;
    for (const int p : {int(QTextFormat::BlockQuoteLevel),
                        int(SourceLine),
                        int(NoBlankBefore),
                        int(ListDepth),
                        int(QuotePrefix)}) {
        if (old.hasProperty(p))
            b.setProperty(p, old.property(p));
    }
    b.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(b);
    c.setBlockCharFormat(QTextCharFormat());
    c.setCharFormat(QTextCharFormat());
    QTextImageFormat f;
    f.setName(name);
    f.setWidth(logicalWidth(picture));
    f.setProperty(BlockImage, true);
    if (isMath) {
        f.setProperty(MathSource, source);
    } else {
        f.setProperty(FenceSource, source);
        f.setProperty(FenceKind, kind);
        if (!fence.isEmpty())
            f.setProperty(QTextFormat::BlockCodeFence, fence);
    }
    c.insertImage(f);
}

int renderDisplayMath(QTextDocument *document, const MathRenderFn &render, const MathErrorFn &error)
{
    if (!document || !render)
        return 0;
    struct Formula
    {
        int position;
        int last;
        QString tex;
    };
    QList<Formula> formulas;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().hasProperty(QTextFormat::BlockCodeFence))
            continue;
        QString text = block.text();
        text.replace(kLineBreak, u'\n');
        text = text.trimmed();
        const auto [open, close] = mdext::mathBlockDelimiters(text);
        if (open.isEmpty() || text.size() < 5 || !text.endsWith(close))
            continue;
        const QString tex
            = text.mid(open.size(), text.size() - open.size() - close.size()).trimmed();
        if (tex.isEmpty())
            continue;
        formulas.append({block.position(), block.position() + block.length() - 1, tex});
    }
    int made = 0;
    for (int i = int(formulas.size()) - 1; i >= 0; --i) {
        const Formula &f = formulas[i];
        const QImage picture = render(f.tex, true);
        if (!picture.isNull()) {
            insertMathImage(document,
                            f.position,
                            f.last,
                            picture,
                            QStringLiteral("$$") + f.tex + QStringLiteral("$$"),
                            made,
                            true);
            ++made;
        } else if (error) {
            const QString message = error(f.tex, true);
            if (!message.isEmpty())
                insertNoteAfter(document, document->findBlock(f.position), message);
        }
    }
    return made + renderInlineMath(document, render, error, made);
}

int renderInlineMath(QTextDocument *document,
                     const MathRenderFn &render,
                     const MathErrorFn &error,
                     int firstIndex)
{
    if (!document || !render)
        return 0;
    struct Formula
    {
        int position;
        int length;
        QString source;
        QImage picture;
        bool drawn = false;
        QString message;
    };
    QList<Formula> formulas;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().hasProperty(QTextFormat::BlockCodeFence))
            continue;
        for (const Run &run : runsOf(block)) {
            if (run.format.isImageFormat()
                || run.format.intProperty(SpanKind) != int(RunKind::Math))
                continue;
            const QString source = run.format.stringProperty(RawSource);
            // Display blocks belong to the display pass, also when that one failed.
            if (source.size() <= 2 || source.startsWith(QLatin1String("$$"))
                || source.startsWith(QLatin1String("\\[")))
                continue;
            formulas.append({run.position, run.length, source, {}, false, {}});
        }
    }
    if (error) {
        QSet<QString> shown;
        for (Formula &f : formulas) {
            f.picture = render(mdext::normalizeMathDelimiters(f.source), false);
            f.drawn = true;
            if (!f.picture.isNull())
                continue;
            const QString message = error(mdext::normalizeMathDelimiters(f.source), false);
            if (!message.isEmpty() && !shown.contains(message)) {
                shown.insert(message);
                f.message = message;
            }
        }
    }
    int made = 0;
    for (int i = int(formulas.size()) - 1; i >= 0; --i) {
        Formula &f = formulas[i];
        if (!f.drawn)
            f.picture = render(mdext::normalizeMathDelimiters(f.source), false);
        if (!f.picture.isNull()) {
            insertMathImage(document,
                            f.position,
                            f.position + f.length,
                            f.picture,
                            f.source,
                            firstIndex + made,
                            false);
            ++made;
        } else if (!f.message.isEmpty()) {
            QTextCursor c(document);
            c.setPosition(f.position + f.length);
            c.insertText(u' ' + f.message, noteFormat(document));
        }
    }
    return made;
}

int renderFences(QTextDocument *document,
                 const QString &kind,
                 const FenceRenderFn &render,
                 const FenceErrorFn &error,
                 int *counter)
{
    if (!document || kind.isEmpty() || !render)
        return 0;
    int local = 0;
    int &next = counter ? *counter : local;
    struct Block
    {
        int first;
        int last;
        QString source;
        QImage picture;
        int index = -1;
    };
    QList<Block> found;
    for (QTextBlock block = document->begin(); block.isValid();) {
        if (!block.blockFormat().hasProperty(QTextFormat::BlockCodeFence)) {
            block = block.next();
            continue;
        }
        const QString language
            = block.blockFormat().stringProperty(QTextFormat::BlockCodeLanguage).trimmed();
        QTextBlock last = block;
        const QStringList lines = wysiwyg::fenceLines(block, &last);
        if (language.startsWith(kind, Qt::CaseInsensitive))
            found.append({block.blockNumber(), last.blockNumber(), lines.join(u'\n'), {}, -1});
        block = last.next();
    }
    for (Block &b : found) {
        b.picture = render(b.source);
        if (!b.picture.isNull())
            b.index = next++;
    }
    int made = 0;
    for (int i = int(found.size()) - 1; i >= 0; --i) {
        const Block &b = found[i];
        const QTextBlock first = document->findBlockByNumber(b.first);
        const QTextBlock last = document->findBlockByNumber(b.last);
        if (b.index >= 0) {
            insertBlockImage(document, first, last, b.picture, b.source, b.index, false, kind);
            ++made;
        } else if (error) {
            const QString message = error(b.source);
            if (!message.isEmpty())
                insertNoteAfter(document, last, message);
        }
    }
    return made;
}

int rerenderFenceImages(QTextDocument *document, const FenceRerenderFn &render)
{
    if (!document || !render)
        return 0;
    int redrawn = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (const Run &run : runsOf(block)) {
            if (!run.format.isImageFormat())
                continue;
            QTextImageFormat f = run.format.toImageFormat();
            const QString source = f.stringProperty(FenceSource);
            if (source.isEmpty())
                continue;
            const QImage picture = render(f.stringProperty(FenceKind), source);
            if (picture.isNull())
                continue;
            document->addResource(QTextDocument::ImageResource, QUrl(f.name()), picture);
            f.clearProperty(QTextFormat::ImageHeight);
            f.setWidth(logicalWidth(picture));
            QTextCursor c(document);
            c.setPosition(run.position);
            c.setPosition(run.position + run.length, QTextCursor::KeepAnchor);
            c.setCharFormat(f);
            ++redrawn;
        }
    }
    return redrawn;
}

int rerenderMathImages(QTextDocument *document, const MathRenderFn &render)
{
    if (!document || !render)
        return 0;
    int redrawn = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (const Run &run : runsOf(block)) {
            if (!run.format.isImageFormat())
                continue;
            QTextImageFormat f = run.format.toImageFormat();
            const QString source = f.stringProperty(MathSource);
            if (source.isEmpty())
                continue;
            const bool display = source.startsWith(QLatin1String("$$"));
            const QImage picture = render(mdext::normalizeMathDelimiters(source), display);
            if (picture.isNull())
                continue;
            bool cropped = false;
            const QImage image
                = display ? picture : cropOrKeep(picture, document->defaultFont(), &cropped);
            document->addResource(QTextDocument::ImageResource, QUrl(f.name()), image);
            f.setWidth(logicalWidth(image));
            if (!display)
                f.setVerticalAlignment(cropped ? QTextCharFormat::AlignBottom
                                               : QTextCharFormat::AlignMiddle);
            QTextCursor c(document);
            c.setPosition(run.position);
            c.setPosition(run.position + run.length, QTextCursor::KeepAnchor);
            c.setCharFormat(f);
            ++redrawn;
        }
    }
    return redrawn;
}

} // namespace wysiwyg
