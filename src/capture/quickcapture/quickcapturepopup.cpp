#include "capture/quickcapture/quickcapturepopup.h"

#include "academic/dailynotes/dailynote.h"
#include "app/store/store.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

QuickCapturePopup::QuickCapturePopup(const QString &root, QWidget *parent)
    : QFrame(parent)
    , m_root(root)
{
    setObjectName(QStringLiteral("quickCapturePopup"));
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint;
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(6);
    auto *title = new QLabel(tr("Captura rápida"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);

    m_edit = new QPlainTextEdit(this);
    m_edit->setObjectName(QStringLiteral("quickCaptureEdit"));
    m_edit->setPlaceholderText(tr("Anote e pressione Ctrl+Enter"));
    m_edit->setMinimumWidth(420);
    m_edit->setFixedHeight(QFontMetrics(m_edit->font()).lineSpacing() * 7 + 12);
    layout->addWidget(m_edit);

    m_target = new QLabel(this);
    m_target->setObjectName(QStringLiteral("hintLabel"));
    layout->addWidget(m_target);

    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    auto *hint = new QLabel(tr("Ctrl+Enter salva · Esc cancela"), this);
    hint->setObjectName(QStringLiteral("hintLabel"));
    row->addWidget(hint);
    row->addStretch();
    m_saveButton = new QPushButton(tr("Salvar"), this);
    m_saveButton->setToolTip(tr("Salvar e fechar (Ctrl+Enter)"));
    m_saveButton->setDefault(true);
    m_cancelButton = new QPushButton(tr("Cancelar"), this);
    row->addWidget(m_saveButton);
    row->addWidget(m_cancelButton);
    layout->addLayout(row);

    m_draftTimer = new QTimer(this);
    m_draftTimer->setSingleShot(true);
    m_draftTimer->setInterval(kDraftDelayMs);

    connect(m_saveButton, &QPushButton::clicked, this, &QuickCapturePopup::save);
    connect(m_cancelButton, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_edit, &QPlainTextEdit::textChanged, m_draftTimer, qOverload<>(&QTimer::start));
    connect(m_draftTimer, &QTimer::timeout, this, &QuickCapturePopup::saveDraft);

    m_edit->setPlainText(Store::instance().value(QLatin1String(kDraftKey), QString()).toString());
    // Loading the draft is no change of it.
    m_draftTimer->stop();
    adjustSize();
}

bool QuickCapturePopup::draftPending() const
{
    return m_draftTimer->isActive();
}

void QuickCapturePopup::showFor(const QString &root, const QString &folder)
{
    m_root = root;
    m_folder = folder;
    updateTarget();
    if (isHidden()) {
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, sizeHint(), area).topLeft());
        }
        show();
    }
    raise();
    activateWindow();
    m_edit->setFocus();
}

void QuickCapturePopup::updateTarget()
{
    const QString path = dailynote::notePath(m_root, QDate::currentDate(), m_folder);
    const QFileInfo note(path);
    m_target->setText(
        QStringLiteral("→ %1 › %2 › %3")
            .arg(QFileInfo(m_root).fileName(), note.dir().dirName(), note.fileName()));
    m_target->setToolTip(QDir::toNativeSeparators(path));
}

void QuickCapturePopup::save()
{
    const QString text = m_edit->toPlainText();
    const QDateTime now = QDateTime::currentDateTime();
    if (text.trimmed().isEmpty()) {
        hide();
        return;
    }
    if (!dailynote::appendEntry(m_root, text, now, m_folder)) {
        QMessageBox::warning(this,
                             tr("Captura rápida"),
                             tr("Não foi possível salvar a nota em:\n%1")
                                 .arg(dailynote::notePath(m_root, now.date(), m_folder)));
        return;
    }
    m_edit->clear();
    saveDraft();
    emit captured(QFileInfo(dailynote::notePath(m_root, now.date(), m_folder)).fileName());
    hide();
}

void QuickCapturePopup::saveDraft()
{
    m_draftTimer->stop();
    Store &store = Store::instance();
    const QString stored = store.value(QLatin1String(kDraftKey), QString()).toString();
    const QString text = m_edit->toPlainText();
    if (text.trimmed().isEmpty()) {
        if (!stored.isEmpty())
            store.setValue(QLatin1String(kDraftKey), QString());
    } else if (stored != text) {
        store.setValue(QLatin1String(kDraftKey), text);
    }
}

void QuickCapturePopup::hideEvent(QHideEvent *event)
{
    saveDraft();
    QFrame::hideEvent(event);
}

void QuickCapturePopup::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        hide();
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & Qt::ControlModifier)) {
        save();
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}
