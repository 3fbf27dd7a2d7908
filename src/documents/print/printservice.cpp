#include "documents/print/printservice.h"

#include "app/themes/codethemeservice.h"
#include "app/themes/mdthemeservice.h"
#include "documents/print/pagepainter.h"
#include "window/icons/icons.h"
#include "window/viewapi/iprintable.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPageLayout>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

#include <memory>

namespace printservice {
namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("printservice", text);
}

const char kOptionsBarName[] = "printOptionsBar";

// Appends a widget to the options bar; on the preview's own bar it goes before the print action.
void placeOnBar(QToolBar *bar, QWidget *widget, bool separatorFirst)
{
    const bool ownBar = bar->objectName() == QLatin1String(kOptionsBarName);
    if (ownBar || bar->actions().isEmpty()) {
        bar->addWidget(widget);
        return;
    }
    QAction *last = bar->actions().last();
    if (separatorFirst)
        bar->insertSeparator(last);
    bar->insertWidget(last, widget);
}

bool addMarginsButton(QPrintPreviewDialog *dialog, QPrinter *printer, bool documentMargins)
{
    QToolBar *bar = optionsBar(dialog);
    auto *preview = dialog->findChild<QPrintPreviewWidget *>();
    if (!bar || !preview)
        return false;
    auto *button = new QToolButton(bar);
    button->setObjectName(QStringLiteral("printMargins"));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolTip(
        tr("Margem da página: a do documento, ou o mínimo que a impressora alcança"));
    auto *menu = new QMenu(button);
    auto *group = new QActionGroup(menu);
    group->setExclusive(true);
    QAction *document = menu->addAction(tr("Margens do documento"));
    QAction *minimum = menu->addAction(tr("Margens mínimas"));
    for (QAction *a : {document, minimum}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    (documentMargins ? document : minimum)->setChecked(true);
    const auto label = [](bool doc) {
        return doc ? tr("Margens: documento") : tr("Margens: mínimas");
    };
    button->setText(label(documentMargins));
    button->setMenu(menu);
    QPointer<QPrintPreviewWidget> guardedPreview(preview);
    const auto apply = [button, printer, guardedPreview, label](bool doc) {
        button->setText(label(doc));
        applyPageMargins(printer, doc);
        if (guardedPreview)
            guardedPreview->updatePreview();
    };
    QObject::connect(document, &QAction::triggered, button, [apply] { apply(true); });
    QObject::connect(minimum, &QAction::triggered, button, [apply] { apply(false); });
    placeOnBar(bar, button, true);
    return true;
}

bool addThemeButton(QPrintPreviewDialog *dialog, IPrintable *printable, QString &themeKey)
{
    const QList<QPair<QString, QString>> choices = themeChoices(printable->printThemeKind());
    QToolBar *bar = optionsBar(dialog);
    auto *preview = dialog->findChild<QPrintPreviewWidget *>();
    if (choices.isEmpty() || !bar || !preview)
        return false;
    auto *button = new QToolButton(bar);
    button->setObjectName(QStringLiteral("printTheme"));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolTip(tr("Cores do impresso. Os temas escuros ficam de fora: no papel eles "
                          "pintariam a folha inteira."));
    button->setText(themeButtonText(QString()));
    auto *menu = new QMenu(button);
    auto *group = new QActionGroup(menu);
    group->setExclusive(true);
    QString *key = &themeKey;
    QPointer<QPrintPreviewWidget> guardedPreview(preview);
    const auto addChoice = [&](const QString &choiceKey, const QString &name) {
        QString label = name;
        if (choiceKey.isEmpty())
            label = tr("Automático");
        else if (printable->isPrintThemeInUse(choiceKey))
            label = tr("%1 (em uso)").arg(name);
        QAction *action = menu->addAction(label);
        action->setCheckable(true);
        group->addAction(action);
        QObject::connect(action, &QAction::triggered, button, [=] {
            *key = choiceKey;
            button->setText(themeButtonText(choiceKey.isEmpty() ? QString() : name));
            if (guardedPreview)
                guardedPreview->updatePreview();
        });
        return action;
    };
    addChoice(QString(), QString())->setChecked(true);
    menu->addSeparator();
    for (const auto &choice : choices)
        addChoice(choice.first, choice.second);
    button->setMenu(menu);
    placeOnBar(bar, button, false);
    return true;
}

void restyleToolBar(QPrintPreviewDialog *dialog)
{
    QToolBar *bar = previewToolBar(dialog);
    if (!bar)
        return;
    QList<QAction *> plain;
    for (QAction *a : bar->actions()) {
        if (!a->isSeparator() && !qobject_cast<QWidgetAction *>(a))
            plain.append(a);
    }
    static const char *const names[] = {"preview-fit-width",
                                        "preview-fit-page",
                                        "preview-zoom-out",
                                        "preview-zoom-in",
                                        "preview-portrait",
                                        "preview-landscape",
                                        "preview-first-page",
                                        "preview-prev-page",
                                        "preview-next-page",
                                        "preview-last-page",
                                        "preview-single-page",
                                        "preview-facing-pages",
                                        "preview-all-pages",
                                        "preview-page-setup"};
    if (plain.size() != 14)
        return;
    for (int i = 0; i < 14; ++i)
        plain.at(i)->setIcon(icons::icon(QLatin1String(names[i])));
}

void sizePreview(QPrintPreviewDialog *dialog)
{
    QScreen *screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const int w = qMin(available.width() * 9 / 10, 1400);
    int widest = 0;
    for (QToolBar *bar : dialog->findChildren<QToolBar *>())
        widest = qMax(widest, bar->sizeHint().width());
    dialog->resize(qMax(qMin(w, 1000), qMin(w, widest + 40)),
                   qMin(available.height() * 9 / 10, 1000));
}

} // namespace

QAction *makePrintAction(QWidget *view, IPrintable *printable)
{
    auto *action = new QAction(icons::icon(QStringLiteral("printer")), tr("Imprimir"), view);
    action->setObjectName(QStringLiteral("viewPrintAction"));
    action->setToolTip(tr("Ver a prévia paginada e imprimir (Ctrl+P)"));
    QObject::connect(
        action, &QAction::triggered, view, [view, printable] { print(view, printable); });
    return action;
}

QString unavailableReason(QWidget *current)
{
    if (!current)
        return tr("Não há nada aberto para imprimir.");
    const QLatin1String name(current->metaObject()->className());
    if (name == QLatin1String("UnsupportedFileView"))
        return tr("Este tipo de arquivo não é exibido, então não há o que imprimir.");
    if (name == QLatin1String("TerminalWidget"))
        return tr("O terminal não imprime: copie a saída para uma nota.");
    if (name == QLatin1String("HttpTestView") || name == QLatin1String("SshWorkspaceView"))
        return tr("Esta tela é um painel de trabalho, não um documento.");
    if (name == QLatin1String("ChangesReviewView"))
        return tr("Abra o diff de um arquivo para imprimi-lo.");
    if (name == QLatin1String("LargeFileEditor"))
        return tr("Arquivo grande: selecione o trecho e copie-o para uma nota.");
    if (name == QLatin1String("ScratchpadView"))
        return tr("O rascunho não imprime; salve-o como nota.");
    if (name == QLatin1String("GraphView"))
        return tr("O grafo ainda não imprime; use Exportar imagem.");
    return tr("Esta tela ainda não imprime.");
}

void applyPageMargins(QPrinter *printer, bool documentMargins)
{
    QPageLayout layout = printer->pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    // Margins the printer cannot reach are refused and the old ones stay; no margins at all
    // become the printer's minimum.
    if (documentMargins)
        layout.setMargins(pageprint::documentMargins());
    else
        layout.setMargins(layout.minimumMargins());
    printer->setPageLayout(layout);
}

bool print(QWidget *parent, IPrintable *printable)
{
    if (!printable)
        return false;
    QString reason;
    if (!printable->canPrint(&reason))
        return false;
    if (printable->printsItself())
        return true;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(printable->pageOrientation() == 1 ? QPageLayout::Landscape
                                                                 : QPageLayout::Portrait);
    applyPageMargins(&printer, printable->useMargins());
    const PrintJobInfo info = printable->printInfo();
    if (!info.title.isEmpty())
        printer.setDocName(info.title);
    else if (!info.fileName.isEmpty())
        printer.setDocName(info.fileName);
    const int pages = printable->pageCount();
    if (pages > kPreviewPageLimit)
        return confirmLongPrint(parent, printable, &printer, pages);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(tr("Imprimir"));
    QString themeKey;
    setupPreview(&dialog, &printer, printable, themeKey, printable->useMargins());
    return dialog.exec() == QDialog::Accepted;
}

void renderPages(IPrintable *printable, QPrinter *printer, const QString &themeKey)
{
    if (!printable || !printer)
        return;
    pageprint::HeaderFooter bands;
    bands.footerCenter = pageprint::defaultFooterTemplate();
    pageprint::PagePainter painter(printer, bands, printable->printInfo());
    painter.setPrintTheme(themeKey);
    if (painter.isPreview())
        painter.setPageLimit(kPreviewPageLimit);
    if (painter.isActive())
        printable->render(painter);
}

bool confirmLongPrint(QWidget *parent, IPrintable *printable, QPrinter *printer, int pageCount)
{
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Information);
    box.setWindowTitle(tr("Imprimir"));
    box.setText(tr("Este documento tem %1 páginas.").arg(pageCount));
    box.setInformativeText(tr("A prévia guarda todas as páginas na memória de uma vez, então ela "
                              "fica de fora em documentos longos. A impressão em si não tem esse "
                              "limite."));
    QPushButton *printButton = box.addButton(tr("Imprimir..."), QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(printButton);
    box.exec();
    if (box.clickedButton() != printButton)
        return false;
    QPrintDialog dialog(printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    renderPages(printable, printer, QString());
    return true;
}

QToolBar *previewToolBar(QPrintPreviewDialog *dialog)
{
    for (QToolBar *bar : dialog->findChildren<QToolBar *>()) {
        if (bar->objectName() != QLatin1String(kOptionsBarName))
            return bar;
    }
    return nullptr;
}

QToolBar *optionsBar(QPrintPreviewDialog *dialog)
{
    if (auto *existing = dialog->findChild<QToolBar *>(QLatin1String(kOptionsBarName)))
        return existing;
    QToolBar *preview = previewToolBar(dialog);
    if (!preview)
        return nullptr;
    auto *window = qobject_cast<QMainWindow *>(preview->parentWidget());
    if (!window)
        return preview;
    auto *bar = new QToolBar(window);
    bar->setObjectName(QLatin1String(kOptionsBarName));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(preview->iconSize());
    window->addToolBarBreak(Qt::TopToolBarArea);
    window->addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}

void setupPreview(QPrintPreviewDialog *dialog,
                  QPrinter *printer,
                  IPrintable *printable,
                  QString &themeKey,
                  bool documentMargins)
{
    if (!dialog || !printer || !printable)
        return;
    dialog->setWindowFlags(dialog->windowFlags() | Qt::WindowMaximizeButtonHint);
    if (auto *preview = dialog->findChild<QPrintPreviewWidget *>())
        preview->setObjectName(QStringLiteral("printPreviewPages"));
    QString *key = &themeKey;
    QObject::connect(dialog,
                     &QPrintPreviewDialog::paintRequested,
                     dialog,
                     [printable, key](QPrinter *p) { renderPages(printable, p, *key); });
    addMarginsButton(dialog, printer, documentMargins);
    addThemeButton(dialog, printable, themeKey);
    QToolBar *options = dialog->findChild<QToolBar *>(QLatin1String(kOptionsBarName));
    QToolBar *preview = previewToolBar(dialog);
    if (options && preview && options != preview && !preview->actions().isEmpty()) {
        QAction *printAction = preview->actions().last();
        preview->removeAction(printAction);
        options->addSeparator();
        options->addAction(printAction);
    }
    restyleToolBar(dialog);
    sizePreview(dialog);
}

QString themeButtonText(const QString &displayName)
{
    return displayName.isEmpty() ? tr("Tema: automático") : tr("Tema: %1").arg(displayName);
}

QList<QPair<QString, QString>> themeChoices(int kind)
{
    QList<QPair<QString, QString>> out;
    const auto add = [&out](const QString &key, const QString &name, bool dark) {
        if (dark || key.isEmpty())
            return;
        out.append({key, MdThemeService::builtinDisplayName(key, name)});
    };
    if (kind == 2) {
        const CodeThemeService &service = CodeThemeService::instance();
        for (const auto &theme : service.catalog().themes)
            add(theme.key, theme.name, theme.dark);
        for (const auto &theme : service.userPresets())
            add(theme.key, theme.name, theme.dark);
    } else if (kind == 1) {
        const MdThemeService &service = MdThemeService::instance();
        for (const auto &theme : service.catalog().themes)
            add(theme.key, theme.name, theme.dark);
        for (const auto &theme : service.userPresets())
            add(theme.key, theme.name, theme.dark);
    }
    return out;
}

} // namespace printservice
