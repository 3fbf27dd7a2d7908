#include "window/fileops/tools/filemergedialog.h"

#include "app/files/splitmerge.h"
#include "app/runtime/askaction.h"
#include "app/runtime/inflight.h"
#include "tasks/activitytask.h"
#include "window/fileops/pathdisplay.h"
#include "window/tree/filelist.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

enum SeparatorItem { None = 0, NewLine = 1, BlankLine = 2, Rule = 3, Custom = 4 };

void sortByName(QStringList &paths)
{
    std::stable_sort(paths.begin(), paths.end(), [](const QString &a, const QString &b) {
        return filelist::compareNames(QFileInfo(a).fileName(), QFileInfo(b).fileName()) < 0;
    });
}

} // namespace

FileMergeDialog::FileMergeDialog(const QString &folder, QWidget *parent)
    : QDialog(parent)
    , m_folder(folder)
    , m_cancel(std::make_shared<std::atomic<bool>>(false))
{
    setWindowTitle(tr("Unir arquivos — %1").arg(QFileInfo(folder).fileName()));
    resize(560, 460);
    buildUi();
    loadFolder();
}

void FileMergeDialog::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    auto *hint = new QLabel(tr("Arquivos a unir, na ordem. Arraste para reordenar ou solte aqui "
                               "arquivos do Explorer."),
                            this);
    hint->setWordWrap(true);
    layout->addWidget(hint);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("fileMergeList"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setDragDropMode(QAbstractItemView::InternalMove);
    m_list->setDefaultDropAction(Qt::MoveAction);
    m_list->setAcceptDrops(true);
    m_list->viewport()->setAcceptDrops(true);
    m_list->viewport()->installEventFilter(this);
    layout->addWidget(m_list, 1);

    auto *rowButtons = new QHBoxLayout;
    auto *up = new QPushButton(QStringLiteral("↑"), this);
    auto *down = new QPushButton(QStringLiteral("↓"), this);
    auto *remove = new QPushButton(tr("Remover"), this);
    auto *add = new QPushButton(tr("Adicionar arquivos…"), this);
    add->setObjectName(QStringLiteral("fileMergeAdd"));
    rowButtons->addWidget(up);
    rowButtons->addWidget(down);
    rowButtons->addWidget(remove);
    rowButtons->addStretch();
    rowButtons->addWidget(add);
    layout->addLayout(rowButtons);

    auto *form = new QFormLayout;
    m_separator = new QComboBox(this);
    m_separator->addItems({tr("Nenhum"),
                           tr("Nova linha"),
                           tr("Linha em branco"),
                           QStringLiteral("---"),
                           tr("Personalizado")});
    form->addRow(tr("Separador:"), m_separator);
    m_custom = new QLineEdit(this);
    m_custom->setPlaceholderText(tr("separador personalizado"));
    m_custom->setEnabled(false);
    form->addRow(QString(), m_custom);
    m_headerOnce = new QCheckBox(tr("CSV: manter só o 1º cabeçalho"), this);
    form->addRow(QString(), m_headerOnce);
    m_binary = new QCheckBox(tr("Modo binário (remontar partes)"), this);
    form->addRow(QString(), m_binary);
    layout->addLayout(form);

    auto *outRow = new QHBoxLayout;
    outRow->addWidget(new QLabel(tr("Saída:"), this));
    m_output = new QLineEdit(this);
    pathtip::install(m_output);
    outRow->addWidget(m_output, 1);
    auto *browse = new QPushButton(QStringLiteral("..."), this);
    browse->setMaximumWidth(36);
    outRow->addWidget(browse);
    layout->addLayout(outRow);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_merge = buttons->addButton(tr("Unir"), QDialogButtonBox::AcceptRole);
    layout->addWidget(buttons);

    connect(add, &QPushButton::clicked, this, [this] {
        const QStringList chosen
            = QFileDialog::getOpenFileNames(this, tr("Adicionar arquivos"), m_folder);
        if (!chosen.isEmpty())
            addFiles(chosen, -1);
    });
    connect(up, &QPushButton::clicked, this, [this] { moveCurrent(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveCurrent(+1); });
    connect(remove, &QPushButton::clicked, this, [this] {
        delete m_list->takeItem(m_list->currentRow());
    });
    connect(m_separator, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_custom->setEnabled(index == Custom);
    });
    connect(m_binary, &QCheckBox::toggled, this, [this](bool on) {
        m_separator->setEnabled(!on);
        m_headerOnce->setEnabled(!on);
    });
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString chosen = QFileDialog::getSaveFileName(
            this, tr("Salvar arquivo unido"), QDir::fromNativeSeparators(m_output->text()));
        if (chosen.isEmpty())
            return;
        m_output->setText(QDir::toNativeSeparators(chosen));
        m_confirmedOutput = QDir::fromNativeSeparators(chosen);
    });
    connect(m_merge, &QPushButton::clicked, this, [this] {
        if (m_running)
            m_cancel->exchange(true);
        else
            startMerge();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &FileMergeDialog::reject);
}

void FileMergeDialog::proposeOutput(const QString &reference)
{
    const QFileInfo info(reference);
    const QString suffix = info.suffix().isEmpty() ? QStringLiteral("txt") : info.suffix();
    const QString folder = reference.isEmpty() ? m_folder : info.absolutePath();
    m_output->setText(
        QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("merged.") + suffix)));
}

void FileMergeDialog::loadFolder()
{
    m_list->clear();
    QStringList files;
    const QFileInfoList entries = QDir(m_folder).entryInfoList(QDir::Files, QDir::Unsorted);
    for (const QFileInfo &entry : entries)
        files << entry.absoluteFilePath();
    sortByName(files);
    for (const QString &path : std::as_const(files)) {
        auto *item = new QListWidgetItem(QFileInfo(path).fileName(), m_list);
        item->setData(Qt::UserRole, path);
        item->setToolTip(QDir::toNativeSeparators(path));
    }
    proposeOutput(files.isEmpty() ? QString() : files.first());
}

void FileMergeDialog::setFiles(const QStringList &paths)
{
    m_list->clear();
    for (const QString &path : paths) {
        auto *item = new QListWidgetItem(QFileInfo(path).fileName(), m_list);
        item->setData(Qt::UserRole, path);
        item->setToolTip(QDir::toNativeSeparators(path));
    }
    if (!paths.isEmpty())
        proposeOutput(paths.first());
}

QStringList FileMergeDialog::paths() const
{
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i)
        out << m_list->item(i)->data(Qt::UserRole).toString();
    return out;
}

void FileMergeDialog::addFiles(const QStringList &candidates, int row)
{
    const QStringList present = paths();
    const bool wasEmpty = present.isEmpty();
    QStringList batch;
    for (const QString &candidate : candidates) {
        const QFileInfo info(candidate);
        if (!info.isFile())
            continue;
        const QString path = info.absoluteFilePath();
        if (present.contains(path) || batch.contains(path))
            continue;
        batch << path;
    }
    if (batch.isEmpty())
        return;
    sortByName(batch);
    if (row < 0 || row > m_list->count())
        row = m_list->count();
    for (const QString &path : std::as_const(batch)) {
        auto *item = new QListWidgetItem(QFileInfo(path).fileName());
        item->setData(Qt::UserRole, path);
        item->setToolTip(QDir::toNativeSeparators(path));
        m_list->insertItem(row++, item);
    }
    m_list->setCurrentRow(row - 1);
    if (wasEmpty)
        proposeOutput(batch.first());
}

void FileMergeDialog::moveCurrent(int step)
{
    const int row = m_list->currentRow();
    const int target = row + step;
    if (row < 0 || target < 0 || target >= m_list->count())
        return;
    QListWidgetItem *item = m_list->takeItem(row);
    m_list->insertItem(target, item);
    m_list->setCurrentRow(target);
}

bool FileMergeDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_list->viewport())
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (drag->source() != m_list && drag->mimeData()->hasUrls()) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
            return true;
        }
    } else if (event->type() == QEvent::Drop) {
        auto *drop = static_cast<QDropEvent *>(event);
        if (drop->source() != m_list && drop->mimeData()->hasUrls()) {
            QStringList local;
            for (const QUrl &url : drop->mimeData()->urls()) {
                if (url.isLocalFile())
                    local << url.toLocalFile();
            }
            QListWidgetItem *under = m_list->itemAt(drop->position().toPoint());
            addFiles(local, under ? m_list->row(under) : -1);
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString FileMergeDialog::separator() const
{
    switch (m_separator->currentIndex()) {
    case NewLine:
        return QStringLiteral("\n");
    case BlankLine:
        return QStringLiteral("\n\n");
    case Rule:
        return QStringLiteral("\n---\n\n");
    case Custom:
        return m_custom->text();
    default:
        return QString();
    }
}

bool FileMergeDialog::collectJob(MergeJob *job)
{
    m_errorText.clear();
    const QStringList inputs = paths();
    if (inputs.isEmpty() || m_output->text().isEmpty())
        return false;
    const QString output = QDir::fromNativeSeparators(m_output->text());
    if (splitmerge::containsPath(output, inputs)) {
        m_errorText = tr("O arquivo de saída é um dos arquivos a unir. Escolha outro nome.");
        return false;
    }
    const QFileInfo info(output);
    if ((info.exists() || info.isSymLink()) && output != m_confirmedOutput) {
        QMessageBox *box = askaction::makeBox(
            this,
            tr("Unir arquivos"),
            tr("\"%1\" já existe. Substituir pelo resultado da união?").arg(info.fileName()),
            tr("Substituir"),
            askaction::Destructive,
            QMessageBox::Question);
        if (!askaction::exec(box))
            return false;
    }
    job->paths = inputs;
    job->output = output;
    job->binary = m_binary->isChecked();
    job->separator = separator();
    job->headerOnce = m_headerOnce->isChecked();
    return true;
}

void FileMergeDialog::startMerge()
{
    MergeJob job;
    if (!collectJob(&job)) {
        if (!m_errorText.isEmpty())
            QMessageBox::warning(this, tr("Unir arquivos"), m_errorText);
        return;
    }
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    m_running = true;
    m_list->setEnabled(false);
    m_merge->setText(tr("Parar"));

    const QString title = tr("Unindo em %1").arg(QFileInfo(job.output).fileName());
    auto holder = std::make_shared<std::unique_ptr<ActivityTask>>();
    const MergeCancelFlag cancel = m_cancel;
    QPointer<FileMergeDialog> self(this);
    // Merges that end within a second leave no trace in the activity centre.
    QTimer::singleShot(1000, this, [self, holder, cancel, title] {
        if (!self || !self->m_running || *holder)
            return;
        *holder = std::make_unique<ActivityTask>(
            QStringLiteral("files"), title, true, [cancel] { cancel->exchange(true); });
    });
    const QString output = job.output;
    auto finish = [self, holder, output](MergeStatus status, const QString &failed) {
        QMetaObject::invokeMethod(
            qApp,
            [self, holder, output, status, failed] {
                if (*holder) {
                    (*holder)->finish(status != MergeStatus::WriteFailed
                                      && status != MergeStatus::ReadFailed);
                    holder->reset();
                }
                if (self)
                    self->finishMerge(status, failed, output);
            },
            Qt::QueuedConnection);
    };
    const bool started = inflight::start("FileMergeDialog::merge", [job, cancel, finish] {
        QString failed;
        MergeStatus status = MergeStatus::WriteFailed;
        try {
            status = job.run(*cancel, failed);
        } catch (...) {
            status = MergeStatus::WriteFailed;
        }
        finish(status, failed);
    });
    if (!started)
        finish(MergeStatus::WriteFailed, QString());
}

void FileMergeDialog::finishMerge(MergeStatus status,
                                  const QString &failedPath,
                                  const QString &output)
{
    m_running = false;
    m_list->setEnabled(true);
    m_merge->setText(tr("Unir"));
    applyResult(status, output, failedPath);
    if (status == MergeStatus::Ok) {
        accept();
        return;
    }
    if (isVisible())
        QMessageBox::warning(this, tr("Unir arquivos"), m_errorText);
}

void FileMergeDialog::applyResult(MergeStatus status,
                                  const QString &output,
                                  const QString &failedPath)
{
    const QString name = QFileInfo(output).fileName();
    switch (status) {
    case MergeStatus::Ok:
        m_resultPath = output;
        break;
    case MergeStatus::WriteFailed:
        m_errorText = tr("Não foi possível gravar \"%1\".").arg(output);
        break;
    case MergeStatus::ReadFailed:
        m_errorText
            = tr("Não foi possível ler \"%1\". Nada foi unido em \"%2\".").arg(failedPath, name);
        break;
    case MergeStatus::Cancelled:
        m_errorText = tr("A união foi interrompida. \"%1\" não foi alterado.").arg(name);
        break;
    }
}

void FileMergeDialog::reject()
{
    if (m_running)
        m_cancel->exchange(true);
    QDialog::reject();
}
