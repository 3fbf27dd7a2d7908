#include "window/tabs/breadcrumbbar.h"

#include "window/icons/tabicons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

BreadcrumbBar::BreadcrumbBar(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(6, 0, 6, 0);
    m_layout->setSpacing(2);
    QFont smaller = font();
    if (smaller.pointSize() > 0) {
        smaller.setPointSize(smaller.pointSize() - 1);
        setFont(smaller);
    }
    m_layout->addStretch();
}

void BreadcrumbBar::setSegments(const QStringList &segments, const QStringList &paths)
{
    m_segments = segments;
    m_segmentPaths = paths;
    rebuild();
}

void BreadcrumbBar::setSymbol(const QString &symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    rebuild();
}

void BreadcrumbBar::setOpenFolders(bool on)
{
    if (on == m_openFolders)
        return;
    m_openFolders = on;
    rebuild();
}

void BreadcrumbBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit emptyAreaClicked();
    QWidget::mousePressEvent(event);
}

void BreadcrumbBar::rebuild()
{
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }

    auto separator = [this] {
        m_layout->addWidget(new QLabel(QStringLiteral("\u203A"), this));
    };
    auto makeButton = [this](const QString &text) {
        auto *button = new QToolButton(this);
        button->setText(text);
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };

    const qsizetype last = m_segments.size() - 1;
    for (qsizetype i = 0; i < m_segments.size(); ++i) {
        if (i > 0)
            separator();
        const QString path = i < m_segmentPaths.size() ? m_segmentPaths.at(i) : QString();
        QToolButton *button = makeButton(m_segments.at(i));
        if (i != last || m_openFolders) {
            if (!path.isEmpty()) {
                button->setToolTip((m_openFolders ? tr("%1\nClique para abrir esta pasta")
                                                  : tr("%1\nClique para revelar na árvore"))
                                       .arg(path));
            }
            connect(
                button, &QToolButton::clicked, this, [this, path] { emit folderClicked(path); });
        } else {
            button->setToolTip(
                path.isEmpty() ? tr("Arquivos desta pasta")
                               : tr("%1\nClique para abrir outro arquivo desta pasta").arg(path));
            button->setPopupMode(QToolButton::InstantPopup);
            auto *menu = new QMenu(button);
            connect(menu, &QMenu::aboutToShow, this, [this, menu, path] {
                menu->clear();
                emit fileMenuRequested(menu, path);
            });
            button->setMenu(menu);
        }
        m_layout->addWidget(button);
    }

    if (!m_symbol.isEmpty()) {
        if (!m_segments.isEmpty())
            separator();
        QToolButton *button = makeButton(m_symbol);
        button->setIcon(tabicons::named(QStringLiteral("document-text")));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        connect(button, &QToolButton::clicked, this, &BreadcrumbBar::symbolClicked);
        m_layout->addWidget(button);
    }
    m_layout->addStretch();
}
