#include "git/diskconflictbar.h"

#include "app/themes/uicolors.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

DiskConflictBar::DiskConflictBar(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("diskConflictBar"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 4, 4);
    layout->setSpacing(6);

    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("diskConflictIcon"));
    layout->addWidget(icon);

    m_messageLabel = new QLabel(this);
    m_messageLabel->setWordWrap(true);
    layout->addWidget(m_messageLabel, 1);

    m_compareButton = new QPushButton(tr("Comparar"), this);
    m_compareButton->setObjectName(QStringLiteral("diskConflictCompare"));
    m_compareButton->setToolTip(tr("Abre a sua versão ao lado da que está no disco"));
    m_takeDiskButton = new QPushButton(tr("Ficar com a do disco"), this);
    m_takeDiskButton->setObjectName(QStringLiteral("diskConflictTakeDisk"));
    m_takeDiskButton->setToolTip(tr("Troca o texto da aba pelo que está no disco. O seu texto fica "
                                    "no histórico local, e o Ctrl+Z também o traz de volta."));
    m_keepMineButton = new QPushButton(tr("Manter a minha"), this);
    m_keepMineButton->setObjectName(QStringLiteral("diskConflictKeepMine"));
    m_keepMineButton->setToolTip(tr("Grava o texto da aba por cima do que está no disco"));
    layout->addWidget(m_compareButton);
    layout->addWidget(m_takeDiskButton);
    layout->addWidget(m_keepMineButton);

    connect(m_compareButton, &QPushButton::clicked, this, &DiskConflictBar::compareRequested);
    connect(m_takeDiskButton, &QPushButton::clicked, this, &DiskConflictBar::takeDiskRequested);
    connect(m_keepMineButton, &QPushButton::clicked, this, &DiskConflictBar::keepMineRequested);

    // The primary button of the style sheet.
    m_compareButton->setIcon(QIcon());
    m_compareButton->setProperty("zuRole", QStringLiteral("primary"));
    applyStyle();
}

void DiskConflictBar::setFileName(const QString &name)
{
    m_messageLabel->setText(tr("\"%1\" mudou fora do Orvelle nas mesmas linhas que você "
                               "alterou. O auto-salvar fica pausado até você escolher.")
                                .arg(name));
}

void DiskConflictBar::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        applyStyle();
}

void DiskConflictBar::applyStyle()
{
    if (m_styling)
        return;
    m_styling = true;
    const QColor amber = uicolors::warning(palette());
    QColor soft = amber;
    soft.setAlpha(40);
    setStyleSheet(QStringLiteral("#diskConflictBar { background:%1; border-bottom:1px solid %2; "
                                 "}#diskConflictBar QLabel { background:transparent; }")
                      .arg(soft.name(QColor::HexArgb), amber.name(QColor::HexRgb)));
    m_styling = false;
}
