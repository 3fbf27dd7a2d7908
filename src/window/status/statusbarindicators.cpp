// The status bar's image segments, memory figure and local AI indicator.
#include "window/status/statusbarcontroller.h"

#include "app/config/appconfig.h"
#include "app/runtime/procinfo.h"
#include "window/icons/icons.h"
#include "window/menus/iwindowcommands.h"
#include "window/seams/localaisessions.h"
#include "window/status/memorylabel.h"
#include "window/viewapi/iimagetab.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPixmap>
#include <QPixmapCache>
#include <QStatusBar>
#include <QToolButton>

namespace {

constexpr int kCopyMessageMs = 2000;

QLabel *fixedLabel(QWidget *parent, const QString &widest, const QFontMetrics &fm)
{
    auto *label = new QLabel(parent);
    label->setFixedWidth(fm.horizontalAdvance(widest) + 12);
    label->hide();
    return label;
}

QString sizeText(const QSize &size)
{
    return QStringLiteral("%1 × %2").arg(size.width()).arg(size.height());
}

QString dataSize(qint64 bytes)
{
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeIecFormat);
}

} // namespace

// ---- image segments

void StatusBarController::buildImageSegments(QStatusBar *bar)
{
    const QFontMetrics fm(bar->font());
    imageSizeLabel = fixedLabel(m_window, QStringLiteral("99999 x 99999"), fm);
    imageSizeLabel->setObjectName(QStringLiteral("statusImageSize"));
    pointerLabel = fixedLabel(m_window, QStringLiteral("99999, 99999"), fm);
    pointerLabel->setObjectName(QStringLiteral("statusImagePointer"));
    colourButton = new QToolButton(m_window);
    colourButton->setObjectName(QStringLiteral("statusImageColour"));
    colourButton->setAutoRaise(true);
    colourButton->setPopupMode(QToolButton::InstantPopup);
    colourButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    colourButton->setFixedWidth(fm.horizontalAdvance(QStringLiteral("rgba(255, 255, 255, 255) "))
                                + 28);
    colourButton->setToolTip(tr("Cor sob o ponteiro — clique para escolher a notação"));
    colourButton->hide();
    auto *menu = new QMenu(colourButton);
    auto *group = new QActionGroup(menu);
    group->setExclusive(true);
    for (const QString &format : {QStringLiteral("HEX"),
                                  QStringLiteral("HEXA"),
                                  QStringLiteral("RGB"),
                                  QStringLiteral("RGBA"),
                                  QStringLiteral("HSL")}) {
        QAction *entry = menu->addAction(format);
        entry->setCheckable(true);
        entry->setChecked(format == m_colourFormat);
        group->addAction(entry);
        connect(entry, &QAction::triggered, this, [this, format] { setColourFormat(format); });
    }
    colourButton->setMenu(menu);
    imageSelectionLabel = fixedLabel(m_window, QStringLiteral("Sel 99999 x 99999"), fm);
    imageSelectionLabel->setObjectName(QStringLiteral("statusImageSelection"));
    for (QWidget *widget : {static_cast<QWidget *>(imageSizeLabel),
                            static_cast<QWidget *>(pointerLabel),
                            static_cast<QWidget *>(colourButton),
                            static_cast<QWidget *>(imageSelectionLabel)})
        bar->addPermanentWidget(widget);
}

QString StatusBarController::formatColour(const QColor &color, const QString &format)
{
    if (!color.isValid())
        return QString();
    if (format == QLatin1String("HEXA"))
        return color.name(QColor::HexArgb).toUpper();
    if (format == QLatin1String("RGB"))
        return QStringLiteral("rgb(%1, %2, %3)")
            .arg(color.red())
            .arg(color.green())
            .arg(color.blue());
    if (format == QLatin1String("RGBA"))
        return QStringLiteral("rgba(%1, %2, %3, %4)")
            .arg(color.red())
            .arg(color.green())
            .arg(color.blue())
            .arg(color.alpha());
    if (format == QLatin1String("HSL"))
        return QStringLiteral("hsl(%1, %2%, %3%)")
            .arg(color.hslHue())
            .arg(qRound(color.hslSaturationF() * 100))
            .arg(qRound(color.lightnessF() * 100));
    return color.name(QColor::HexRgb).toUpper();
}

QString StatusBarController::formatColour(const QColor &color) const
{
    return formatColour(color, m_colourFormat);
}

void StatusBarController::setColourFormat(const QString &format)
{
    m_colourFormat = format;
    if (colourButton) {
        for (QAction *entry : colourButton->menu()->actions())
            entry->setChecked(entry->text() == format);
    }
    if (m_pointerColour.isValid() && colourButton)
        colourButton->setText(formatColour(m_pointerColour));
}

void StatusBarController::refreshImageBindings()
{
    if (!imageSizeLabel)
        return;
    QWidget *page = m_commands->currentTabPage();
    IImageTab *image = page ? qobject_cast<IImageTab *>(page) : nullptr;
    imageSizeLabel->setVisible(image);
    pointerLabel->setVisible(image);
    colourButton->setVisible(image);
    imageSelectionLabel->hide();
    for (const QMetaObject::Connection &connection : std::as_const(m_imageConnections))
        disconnect(connection);
    m_imageConnections.clear();
    m_pointerColour = QColor();
    if (!image)
        return;
    imageSizeLabel->setText(sizeText(image->imageSize()));
    pointerLabel->setText(tr("—"));
    colourButton->setText(QString());
    colourButton->setIcon(QIcon());
    m_imageConnections.append(connect(page,
                                      SIGNAL(cursorMoved(QPoint, QColor, bool)),
                                      this,
                                      SLOT(onImagePointer(QPoint, QColor, bool))));
    m_imageConnections.append(
        connect(page, SIGNAL(selectionChanged(QRect)), this, SLOT(onImageSelection(QRect))));
    m_imageConnections.append(
        connect(page, SIGNAL(imageChanged(QSize)), this, SLOT(onImageSize(QSize))));
    m_imageConnections.append(connect(page, SIGNAL(copyRequested()), this, SLOT(copyFromImage())));
}

void StatusBarController::updatePointer(const QPoint &imagePixel, const QColor &color, bool valid)
{
    if (!pointerLabel)
        return;
    if (!valid) {
        pointerLabel->setText(tr("—"));
        colourButton->setText(QString());
        colourButton->setIcon(QIcon());
        m_pointerColour = QColor();
        return;
    }
    pointerLabel->setText(QStringLiteral("%1, %2").arg(imagePixel.x()).arg(imagePixel.y()));
    m_pointerColour = color;
    QPixmap swatch(12, 12);
    swatch.fill(color);
    colourButton->setIcon(QIcon(swatch));
    colourButton->setText(formatColour(color));
}

void StatusBarController::onImagePointer(const QPoint &imagePixel, const QColor &color, bool valid)
{
    updatePointer(imagePixel, color, valid);
}

void StatusBarController::onImageSelection(const QRect &rect)
{
    if (rect.isEmpty()) {
        imageSelectionLabel->hide();
        return;
    }
    imageSelectionLabel->setText(
        QStringLiteral("Sel %1 x %2").arg(rect.width()).arg(rect.height()));
    imageSelectionLabel->show();
}

void StatusBarController::onImageSize(const QSize &size)
{
    imageSizeLabel->setText(sizeText(size));
}

void StatusBarController::copyFromImage()
{
    QWidget *page = m_commands->currentTabPage();
    IImageTab *image = page ? qobject_cast<IImageTab *>(page) : nullptr;
    if (!image)
        return;
    if (!image->selectionRect().isEmpty()) {
        image->copyToClipboard();
        m_commands->showStatusMessage(tr("Seleção copiada"), kCopyMessageMs);
    } else if (m_pointerColour.isValid()) {
        QApplication::clipboard()->setText(formatColour(m_pointerColour));
        m_commands->showStatusMessage(tr("Cor copiada"), kCopyMessageMs);
    } else if (image->copyToClipboard()) {
        m_commands->showStatusMessage(tr("Imagem copiada"), kCopyMessageMs);
    }
}

// ---- memory

void StatusBarController::buildMemorySegments(QStatusBar *bar)
{
    memoryIcon = new QLabel(m_window);
    memoryIcon->setObjectName(QStringLiteral("statusMemoryIcon"));
    memoryIcon->setPixmap(icons::icon(QStringLiteral("memory")).pixmap(14, 14));
    bar->addPermanentWidget(memoryIcon);
    memoryLabel = new MemoryLabel(m_window);
    memoryLabel->setObjectName(QStringLiteral("statusMemory"));
    bar->addPermanentWidget(memoryLabel);
}

void StatusBarController::updateMemory()
{
    updateLocalAi();
    if (!memoryLabel)
        return;
    const procinfo::MemoryInfo m = procinfo::memoryOfSelf();
    if (!m.ok)
        return;
    const QLocale locale;
    const double mb = double(m.privateBytes) / 1048576.0;
    memoryLabel->setText(QStringLiteral("%1 MB").arg(locale.toString(mb, 'f', mb < 100 ? 1 : 0)));
    const bool light = memoryLabel->palette().color(QPalette::Window).lightness() >= 128;
    QString style;
    if (mb >= 600)
        style = QStringLiteral("color:%1;")
                    .arg((light ? QColor(198, 40, 40) : QColor(229, 115, 115)).name());
    else if (mb >= 300)
        style = QStringLiteral("color:%1;")
                    .arg((light ? QColor(160, 96, 0) : QColor(255, 213, 79)).name());
    if (memoryLabel->styleSheet() != style)
        memoryLabel->setStyleSheet(style);
    auto megabytes = [&locale](double bytes) {
        return locale.toString(bytes / 1048576.0, 'f', 1);
    };
    memoryLabel->setToolTip(tr("Memória do Orvelle (processo inteiro)\nPrivada (commit): %1 MB\n"
                               "Working set (RAM física): %2 MB\nPico de working set: %3 MB\n"
                               "Cache de imagens (limite): %4 MB")
                                .arg(locale.toString(mb, 'f', 1),
                                     megabytes(double(m.workingSet)),
                                     megabytes(double(m.peakWorkingSet)),
                                     locale.toString(QPixmapCache::cacheLimit() / 1024.0, 'f', 1)));
    memoryLabel->updateGeometry();
}

// ---- local AI

namespace {

// Until the AI area resolves a provider's local model reference, a reference that names an
// existing file stands for that file.
QString localModelFileOf(const ApiProvider &provider)
{
    const QFileInfo info(provider.localModel);
    return info.isFile() ? info.absoluteFilePath() : QString();
}

bool sameFile(const QString &a, const QString &b)
{
    return !a.isEmpty() && QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

QList<localaisessions::Session> activeSessions()
{
    QList<localaisessions::Session> active;
    for (const localaisessions::Session &session : localaisessions::sessions()) {
        if (session.state == 1 || session.state == 2)
            active.append(session);
    }
    return active;
}

} // namespace

void StatusBarController::buildLocalAiButton()
{
    localAiButton = new QToolButton(m_window);
    localAiButton->setObjectName(QStringLiteral("statusLocalAi"));
    localAiButton->setAutoRaise(true);
    localAiButton->setPopupMode(QToolButton::InstantPopup);
    localAiButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto *menu = new QMenu(localAiButton);
    connect(menu, &QMenu::aboutToShow, this, &StatusBarController::fillLocalAiMenu);
    localAiButton->setMenu(menu);
    localAiButton->hide();
    addAppIndicator(localAiButton);
    connect(&AppConfig::instance(), &AppConfig::changed, this, [this] {
        m_modelNameCache.clear();
        if (localAiButton && !localAiButton->isHidden())
            updateLocalAi();
    });
}

void StatusBarController::updateLocalAi()
{
    if (!localAiButton)
        return;
    const QList<localaisessions::Session> active = activeSessions();
    if (active.isEmpty()) {
        localAiButton->hide();
        updateAppIndicatorArea();
        return;
    }
    QString first;
    bool loading = false;
    qint64 total = 0;
    QStringList lines;
    for (const localaisessions::Session &session : active) {
        const QString path = session.modelPath;
        QString name = m_modelNameCache.value(path);
        if (!m_modelNameCache.contains(path)) {
            name = QFileInfo(path).completeBaseName();
            for (const ApiProvider &provider : AppConfig::instance().apiProviders) {
                if (!provider.localModel.isEmpty() && sameFile(localModelFileOf(provider), path))
                    name = provider.name.isEmpty() ? provider.id : provider.name;
            }
            m_modelNameCache.insert(path, name);
        }
        if (first.isEmpty())
            first = name;
        loading = loading || session.state == 1;
        const procinfo::MemoryInfo mem = procinfo::memoryOf(quint64(session.pid));
        total += mem.ok ? mem.workingSet : 0;
        lines.append(tr("%1 — privada: %2 · working set (RAM física): %3")
                         .arg(name,
                              dataSize(mem.ok ? mem.privateBytes : 0),
                              dataSize(mem.ok ? mem.workingSet : 0)));
    }
    const QString who
        = active.size() == 1 ? first : QStringLiteral("%1 +%2").arg(first).arg(active.size() - 1);
    if (loading && total < 1048576)
        localAiButton->setText(tr("IA local: %1 · carregando…").arg(who));
    else
        localAiButton->setText(tr("IA local: %1 · %2").arg(who, dataSize(total)));
    localAiButton->setToolTip(tr("Modelo carregado pelo Orvelle (desliga sozinho após 5 min sem "
                                 "uso). Clique para descarregar.")
                              + QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
    localAiButton->show();
    updateAppIndicatorArea();
}

void StatusBarController::fillLocalAiMenu()
{
    QMenu *menu = localAiButton ? localAiButton->menu() : nullptr;
    if (!menu)
        return;
    menu->clear();
    const QList<localaisessions::Session> active = activeSessions();
    for (const localaisessions::Session &session : active) {
        const QString name = m_modelNameCache.contains(session.modelPath)
                                 ? m_modelNameCache.value(session.modelPath)
                                 : QFileInfo(session.modelPath).completeBaseName();
        QAction *entry = menu->addAction(active.size() == 1 ? tr("Descarregar agora")
                                                            : tr("Descarregar %1").arg(name));
        const QPointer<QObject> handle = session.handle;
        connect(entry, &QAction::triggered, this, [this, handle] {
            if (handle)
                localaisessions::unload(handle.data());
            updateLocalAi();
        });
    }
}
