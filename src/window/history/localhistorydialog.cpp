#include "window/history/localhistorydialog.h"

#include "app/config/fonts.h"
#include "window/history/localhistory.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

LocalHistoryDialog::LocalHistoryDialog(const QString &filePath, QWidget *parent)
    : QDialog(parent)
    , m_filePath(filePath)
{
    setWindowTitle(tr("Histórico local — %1").arg(QFileInfo(filePath).fileName()));
    resize(720, 480);

    auto *layout = new QVBoxLayout(this);
    m_summary = new QLabel(this);
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    m_list = new QListWidget(splitter);
    m_list->setObjectName(QStringLiteral("localHistoryList"));
    m_list->setMinimumWidth(220);
    m_preview = new QPlainTextEdit(splitter);
    m_preview->setObjectName(QStringLiteral("localHistoryPreview"));
    m_preview->setReadOnly(true);
    m_preview->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_preview->setFont(fonts::monospaceFont(0));
    splitter->addWidget(m_list);
    splitter->addWidget(m_preview);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);

    auto *buttons = new QDialogButtonBox(this);
    m_restoreButton = buttons->addButton(tr("Restaurar na aba"), QDialogButtonBox::AcceptRole);
    m_compareButton = buttons->addButton(tr("Comparar com o atual"), QDialogButtonBox::ActionRole);
    m_copyButton = buttons->addButton(tr("Copiar"), QDialogButtonBox::ActionRole);
    buttons->addButton(tr("Fechar"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);

    connect(m_list, &QListWidget::currentRowChanged, this, [this] { updateSelection(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_restoreButton, &QPushButton::clicked, this, [this] { restore(); });
    connect(m_compareButton, &QPushButton::clicked, this, [this] {
        emit compareRequested(m_preview->toPlainText());
    });
    connect(m_copyButton, &QPushButton::clicked, this, [this] {
        QApplication::clipboard()->setText(m_preview->toPlainText());
    });

    reload();
}

void LocalHistoryDialog::reload()
{
    m_list->clear();
    const QList<LocalHistory::Version> versions = LocalHistory::instance().versions(m_filePath);
    const QLocale locale;
    for (const LocalHistory::Version &v : versions) {
        const QString when = QDateTime::fromMSecsSinceEpoch(v.ts).toLocalTime().toString(
            QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        const QString size = locale.formattedDataSize(v.size, 2, QLocale::DataSizeIecFormat);
        auto *item = new QListWidgetItem(QStringLiteral("%1  ·  %2").arg(when, size), m_list);
        item->setData(Qt::UserRole, v.id);
    }
    if (versions.isEmpty())
        m_summary->setText(tr("Sem versões guardadas para este arquivo ainda. As versões são "
                              "salvas a cada gravação."));
    else
        m_summary->setText(tr("%n versão(ões) guardada(s).", nullptr, int(versions.size())));

    if (m_list->count() == 0)
        updateSelection();
    else
        m_list->setCurrentRow(0);
}

void LocalHistoryDialog::updateSelection()
{
    QListWidgetItem *item = m_list->currentItem();
    bool readable = false;
    const QString text = item ? LocalHistory::instance().snapshotText(
                             item->data(Qt::UserRole).toLongLong(), &readable)
                              : QString();
    m_restoreButton->setEnabled(item && readable);
    m_compareButton->setEnabled(item && readable);
    m_copyButton->setEnabled(item && readable);
    m_preview->setPlaceholderText(item && !readable ? tr("Esta versão não pôde ser lida.")
                                                    : QString());
    m_preview->setPlainText(text);
}

void LocalHistoryDialog::restore()
{
    QListWidgetItem *item = m_list->currentItem();
    if (!item)
        return;
    bool readable = false;
    const QString text
        = LocalHistory::instance().snapshotText(item->data(Qt::UserRole).toLongLong(), &readable);
    // An unreadable version must not empty the tab under the name of a restore.
    if (!readable) {
        m_summary->setText(tr("Esta versão não pôde ser lida; nada foi restaurado."));
        updateSelection();
        return;
    }
    emit restoreRequested(text);
    accept();
}
