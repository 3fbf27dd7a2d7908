#pragma once

#include <QList>
#include <QPair>
#include <QString>

class IPrintable;
class QAction;
class QPrinter;
class QPrintPreviewDialog;
class QToolBar;
class QWidget;

// Printing of any view that implements IPrintable: its print action, why a tab cannot print,
// and the print flow through a paginated preview (or, for long documents, a confirmation and the
// system print dialog). Keeps no settings: margins and theme apply to one job. GUI thread only.
namespace printservice {

// Documents with more pages than this get no preview, and the preview renders no more.
constexpr int kPreviewPageLimit = 80;

QAction *makePrintAction(QWidget *view, IPrintable *printable);
// Why the window's current widget cannot print, for the tool tip of its disabled print command.
QString unavailableReason(QWidget *current);
// True when something was printed or the view printed itself.
bool print(QWidget *parent, IPrintable *printable);
// Draws the document on the printer through a page painter with the default footer.
void renderPages(IPrintable *printable, QPrinter *printer, const QString &themeKey);
bool confirmLongPrint(QWidget *parent, IPrintable *printable, QPrinter *printer, int pageCount);
void setupPreview(QPrintPreviewDialog *dialog,
                  QPrinter *printer,
                  IPrintable *printable,
                  QString &themeKey,
                  bool documentMargins);
// Document margins (20, 15, 20, 15 mm, rejected when out of bounds) or the printer's minimum.
void applyPageMargins(QPrinter *printer, bool documentMargins);
QString themeButtonText(const QString &displayName);
// The light themes offered for a theme kind (1 Markdown styles, 2 code themes): (key, name).
QList<QPair<QString, QString>> themeChoices(int kind);
QToolBar *previewToolBar(QPrintPreviewDialog *dialog);
QToolBar *optionsBar(QPrintPreviewDialog *dialog);

} // namespace printservice
