#include "diagnostics/notice/crashnoticedialog.h"

#include "app/config/fonts.h"
#include "diagnostics/notice/crashreports.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

CrashNoticeDialog::CrashNoticeDialog(const QString &reportText, QWidget *parent)
    : QDialog(parent)
    , m_reportText(reportText)
{
    setObjectName(QStringLiteral("crashNoticeDialog"));
    setWindowTitle(QCoreApplication::translate("main", "Recuperação de falha"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(18, 18, 18, 14);
    outer->setSpacing(12);

    auto *header = new QHBoxLayout;
    header->setSpacing(14);
    auto *icon = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(iconSize));
    header->addWidget(icon, 0, Qt::AlignTop);

    auto *column = new QVBoxLayout;
    column->setSpacing(10);
    auto *first = new QLabel(
        QCoreApplication::translate("main",
                                    "O %1 foi encerrado inesperadamente na sessão anterior.\n\n"
                                    "Suas configurações e sessões salvas estão preservadas, mas "
                                    "alterações não salvas em editores abertos podem ter sido "
                                    "perdidas.")
            .arg(QStringLiteral("Orvelle")),
        this);
    first->setWordWrap(true);
    first->setMinimumWidth(420);
    column->addWidget(first);

    const bool canSend = bool(crashreports::sendReport());
    // The invitation to send names a button that exists only once sending does.
    auto *privacy = new QLabel(
        canSend ? tr("Um relatório técnico da falha foi guardado. Ele não tem texto de notas, "
                     "nomes de arquivo nem dados pessoais. Para ajudar a corrigir o problema, use "
                     "Enviar ao desenvolvedor… e conte o que você fazia na hora.")
                : tr("Um relatório técnico da falha foi guardado. Ele não tem texto de notas, "
                     "nomes de arquivo nem dados pessoais."),
        this);
    privacy->setObjectName(QStringLiteral("crashNoticePrivacy"));
    privacy->setWordWrap(true);
    column->addWidget(privacy);

    m_detailsToggle = new QToolButton(this);
    m_detailsToggle->setObjectName(QStringLiteral("crashNoticeDetails"));
    m_detailsToggle->setAutoRaise(true);
    m_detailsToggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    column->addWidget(m_detailsToggle, 0, Qt::AlignLeft);
    header->addLayout(column, 1);
    outer->addLayout(header);

    m_reportBox = new QPlainTextEdit(this);
    m_reportBox->setObjectName(QStringLiteral("crashNoticeReport"));
    m_reportBox->setReadOnly(true);
    m_reportBox->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_reportBox->setFont(fonts::monospaceFont(9));
    m_reportBox->setPlainText(m_reportText);
    m_reportBox->setMinimumSize(600, 240);
    m_reportBox->hide();
    outer->addWidget(m_reportBox, 1);

    auto *bottom = new QHBoxLayout;
    m_sendButton = new QPushButton(tr("Enviar ao desenvolvedor…"), this);
    m_sendButton->setObjectName(QStringLiteral("crashNoticeSend"));
    m_sendButton->setAutoDefault(false);
    m_sendButton->setVisible(canSend);
    m_copyButton = new QPushButton(tr("Copiar relatório"), this);
    m_copyButton->setObjectName(QStringLiteral("crashNoticeCopy"));
    m_copyButton->setAutoDefault(false);
    m_folderButton = new QPushButton(tr("Abrir pasta"), this);
    m_folderButton->setObjectName(QStringLiteral("crashNoticeOpenFolder"));
    m_folderButton->setAutoDefault(false);
    m_copiedLabel = new QLabel(tr("Relatório copiado para a área de transferência."), this);
    m_copiedLabel->setObjectName(QStringLiteral("crashNoticeCopied"));
    m_copiedLabel->setWordWrap(true);
    m_copiedLabel->hide();
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    m_okButton = m_buttons->button(QDialogButtonBox::Ok);
    m_okButton->setDefault(true);
    bottom->addWidget(m_sendButton);
    bottom->addWidget(m_copyButton);
    bottom->addWidget(m_folderButton);
    bottom->addSpacing(8);
    bottom->addWidget(m_copiedLabel, 1);
    bottom->addWidget(m_buttons);
    outer->addLayout(bottom);

    connect(m_detailsToggle, &QToolButton::clicked, this, [this] {
        setDetailsShown(!m_reportBox->isVisibleTo(this));
    });
    connect(m_copyButton, &QPushButton::clicked, this, &CrashNoticeDialog::copyReport);
    connect(m_sendButton, &QPushButton::clicked, this, &CrashNoticeDialog::sendReport);
    connect(m_folderButton, &QPushButton::clicked, this, [] { crashreports::openFolder(); });
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    setDetailsShown(false);
    m_okButton->setFocus();
}

void CrashNoticeDialog::setDetailsShown(bool shown)
{
    m_detailsToggle->setText(shown ? tr("Ocultar o relatório") : tr("Mostrar o relatório"));
    m_detailsToggle->setArrowType(shown ? Qt::DownArrow : Qt::RightArrow);
    m_reportBox->setVisible(shown);
    adjustSize();
}

void CrashNoticeDialog::copyReport()
{
    QGuiApplication::clipboard()->setText(m_reportText, QClipboard::Clipboard);
    m_copiedLabel->show();
}

void CrashNoticeDialog::sendReport()
{
    const crashreports::SendReport &send = crashreports::sendReport();
    if (!send)
        return;
    send(parentWidget(), m_reportText);
    accept();
}
