#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

class QFont;
class QTextBlock;
class QTextDocument;

// Pictures in a formatted document: formulas and drawn fenced blocks replace their source text
// with an image resource while the document keeps the source, so the note is still written back
// unchanged and can be drawn again. The drawing itself is passed in; a null image is a failure,
// which leaves the source as text with an optional note.
namespace wysiwyg {

using MathRenderFn = std::function<QImage(const QString &formula, bool display)>;
using MathErrorFn = std::function<QString(const QString &formula, bool display)>;
using FenceRenderFn = std::function<QImage(const QString &source)>;
using FenceErrorFn = std::function<QString(const QString &source)>;
using FenceRerenderFn = std::function<QImage(const QString &kind, const QString &source)>;

// The lines of the fenced code block that starts at `first` (its language line's block), up to
// the next fence start or the end of the fence; `last` receives the block of its last line.
QStringList fenceLines(const QTextBlock &first, QTextBlock *last);

int renderDisplayMath(QTextDocument *document,
                      const MathRenderFn &render,
                      const MathErrorFn &error);
int renderInlineMath(QTextDocument *document,
                     const MathRenderFn &render,
                     const MathErrorFn &error,
                     int firstIndex);
// Draws the fenced blocks whose language starts with `kind` (any case). `counter` numbers the
// "fence://" resources across several passes over one document; may be null.
int renderFences(QTextDocument *document,
                 const QString &kind,
                 const FenceRenderFn &render,
                 const FenceErrorFn &error,
                 int *counter = nullptr);

void insertBlockImage(QTextDocument *document,
                      const QTextBlock &first,
                      const QTextBlock &last,
                      const QImage &picture,
                      const QString &source,
                      int index,
                      bool isMath,
                      const QString &kind);
void insertMathImage(QTextDocument *document,
                     int start,
                     int end,
                     const QImage &picture,
                     const QString &source,
                     int index,
                     bool display);
QString mathResourceName(int index);
// The formula picture cut so that, aligned to the bottom of a line of `font`, its baseline meets
// the text's baseline; null when the picture carries no baseline or holds no ink.
QImage cropToBaseline(const QImage &picture, const QFont &font);

int rerenderFenceImages(QTextDocument *document, const FenceRerenderFn &render);
int rerenderMathImages(QTextDocument *document, const MathRenderFn &render);

} // namespace wysiwyg
