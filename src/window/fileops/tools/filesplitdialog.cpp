#include "window/fileops/tools/filesplitdialog.h"

#include "app/files/splitmerge.h"
#include "app/runtime/inflight.h"
#include "platform/regularfile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStringDecoder>
#include <QTimer>
#include <QVBoxLayout>

FileSplitDialog::FileSplitDialog(const QString &sourcePath, QWidget *parent)
    : QDialog(parent)
    , m_source(sourcePath)
{
    setWindowTitle(tr("Dividir arquivo — %1").arg(QFileInfo(sourcePath).fileName()));
    resize(520, 360);
    m_size = QFileInfo(sourcePath).size();
    buildUi();
    updateSummary();
    countDataLines();
}

void FileSplitDialog::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);

    m_mode = new QComboBox(this);
    m_mode->addItems({tr("Por linhas"), tr("Por tamanho"), tr("Por separador (regex)")});
    form->addRow(tr("Modo:"), m_mode);

    m_pages = new QStackedWidget(this);
    auto *linesPage = new QWidget(m_pages);
    auto *linesForm = new QFormLayout(linesPage);
    linesForm->setContentsMargins(0, 0, 0, 0);
    m_linesPerPart = new QSpinBox(linesPage);
    m_linesPerPart->setRange(1, 100000000);
    m_linesPerPart->setValue(1000);
    linesForm->addRow(tr("Linhas por parte:"), m_linesPerPart);
    m_repeatHeader = new QCheckBox(tr("Repetir a 1ª linha em cada parte"), linesPage);
    linesForm->addRow(QString(), m_repeatHeader);
    m_pages->addWidget(linesPage);

    auto *sizePage = new QWidget(m_pages);
    auto *sizeForm = new QFormLayout(sizePage);
    sizeForm->setContentsMargins(0, 0, 0, 0);
    auto *sizeRow = new QHBoxLayout;
    m_sizeValue = new QSpinBox(sizePage);
    m_sizeValue->setRange(1, 1000000);
    m_sizeValue->setValue(1);
    m_sizeUnit = new QComboBox(sizePage);
    m_sizeUnit->addItems({QStringLiteral("KB"), QStringLiteral("MB")});
    m_sizeUnit->setCurrentIndex(1);
    sizeRow->addWidget(m_sizeValue);
    sizeRow->addWidget(m_sizeUnit);
    sizeForm->addRow(tr("Tamanho por parte:"), sizeRow);
    m_pages->addWidget(sizePage);

    auto *sepPage = new QWidget(m_pages);
    auto *sepForm = new QFormLayout(sepPage);
    sepForm->setContentsMargins(0, 0, 0, 0);
    m_pattern = new QLineEdit(sepPage);
    m_pattern->setPlaceholderText(QStringLiteral("^#{1,6}\\s"));
    sepForm->addRow(tr("Separador (regex de linha):"), m_pattern);
    sepForm->addRow(QString(), new QLabel(tr("A linha que casa abre uma nova parte."), sepPage));
    m_pages->addWidget(sepPage);
    layout->addWidget(m_pages);

    auto *outForm = new QFormLayout;
    layout->addLayout(outForm);
    auto *folderRow = new QHBoxLayout;
    m_folder = new QLineEdit(QFileInfo(m_source).absolutePath(), this);
    auto *browse = new QPushButton(QStringLiteral("..."), this);
    browse->setMaximumWidth(36);
    folderRow->addWidget(m_folder);
    folderRow->addWidget(browse);
    outForm->addRow(tr("Pasta de saída:"), folderRow);
    m_base = new QLineEdit(QFileInfo(m_source).completeBaseName(), this);
    outForm->addRow(tr("Base do nome:"), m_base);
    m_digits = new QSpinBox(this);
    m_digits->setRange(1, 6);
    m_digits->setValue(3);
    outForm->addRow(tr("Dígitos:"), m_digits);

    m_summary = new QLabel(this);
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_split = buttons->addButton(tr("Dividir"), QDialogButtonBox::AcceptRole);
    layout->addWidget(buttons);

    m_patternTimer = new QTimer(this);
    m_patternTimer->setSingleShot(true);
    m_patternTimer->setInterval(250);

    connect(m_mode, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_pages->setCurrentIndex(index);
        updateSummary();
    });
    connect(m_linesPerPart, &QSpinBox::valueChanged, this, &FileSplitDialog::updateSummary);
    connect(m_repeatHeader, &QCheckBox::toggled, this, &FileSplitDialog::updateSummary);
    connect(m_sizeValue, &QSpinBox::valueChanged, this, &FileSplitDialog::updateSummary);
    connect(m_sizeUnit, &QComboBox::currentIndexChanged, this, &FileSplitDialog::updateSummary);
    connect(m_pattern, &QLineEdit::textChanged, m_patternTimer, qOverload<>(&QTimer::start));
    connect(m_patternTimer, &QTimer::timeout, this, &FileSplitDialog::updateSummary);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString chosen = QFileDialog::getExistingDirectory(
            this, tr("Pasta de saída"), m_folder->text(), QFileDialog::ShowDirsOnly);
        if (!chosen.isEmpty())
            m_folder->setText(chosen);
    });
    // The split button closes the dialog only after a successful split.
    connect(m_split, &QPushButton::clicked, this, &FileSplitDialog::onSplitClicked);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void FileSplitDialog::countDataLines()
{
    QPointer<FileSplitDialog> self(this);
    const QString source = m_source;
    const bool started = inflight::start("FileSplitDialog::countDataLines", [self, source] {
        const int lines = splitmerge::countLines(source);
        QMetaObject::invokeMethod(
            qApp,
            [self, lines] {
                if (!self)
                    return;
                self->m_lines = lines;
                self->updateSummary();
            },
            Qt::QueuedConnection);
    });
    if (!started) {
        m_lines = 0;
        updateSummary();
    }
}

void FileSplitDialog::updateSummary()
{
    const int mode = m_mode->currentIndex();
    if (mode != BySize && m_size > kTextModeLimit) {
        m_summary->setText(tr("Arquivo grande demais para dividir por linhas ou por separador "
                              "(acima de %1 MB): use \"Por tamanho\".")
                               .arg(kTextModeLimit / (1024 * 1024)));
        m_split->setEnabled(false);
        return;
    }
    if (mode == ByLines && m_lines < 0) {
        m_summary->setText(tr("Contando as linhas…"));
        m_split->setEnabled(false);
        return;
    }
    qint64 parts = 0;
    if (mode == ByLines) {
        const int data = qMax(0, m_lines - (m_repeatHeader->isChecked() ? 1 : 0));
        parts = splitmerge::ceilDiv(data, m_linesPerPart->value());
    } else if (mode == BySize) {
        parts = splitmerge::ceilDiv(m_size, partBytes());
    } else {
        parts = splitmerge::splitBySeparator(sourceText(), m_pattern->text()).size();
    }
    m_summary->setText(tr("Resultado: %n parte(s).", nullptr, int(qMin<qint64>(parts, INT_MAX))));
    m_split->setEnabled(parts > 1);
}

qint64 FileSplitDialog::partBytes() const
{
    return qint64(m_sizeValue->value()) * (m_sizeUnit->currentIndex() == 1 ? 1048576 : 1024);
}

const QString &FileSplitDialog::sourceText()
{
    if (!m_textLoaded) {
        m_textLoaded = true;
        // Never more than the text modes take, and never a FIFO or a device.
        QByteArray bytes;
        if (regularfile::read(m_source, kTextModeLimit, &bytes)) {
            QStringDecoder utf8(QStringConverter::Utf8);
            m_text = utf8.decode(bytes);
        }
    }
    return m_text;
}

bool FileSplitDialog::writeTexts(const QStringList &parts,
                                 const QString &folder,
                                 const QString &base,
                                 int digits,
                                 const QString &extension)
{
    m_collisions = splitmerge::existingParts(folder, base, int(parts.size()), digits, extension);
    if (!m_collisions.isEmpty())
        return false;
    const QDir dir(folder);
    for (int i = 0; i < parts.size(); ++i) {
        QFile part(dir.filePath(splitmerge::partName(base, i + 1, digits, extension)));
        const QByteArray bytes = parts.at(i).toUtf8();
        const bool ok = part.open(QIODevice::WriteOnly | QIODevice::Truncate)
                        && part.write(bytes) == bytes.size() && part.flush();
        if (!ok) {
            part.close();
            part.remove();
            return false;
        }
        part.close();
        m_written << part.fileName();
    }
    return true;
}

bool FileSplitDialog::runSplit()
{
    m_written.clear();
    m_collisions.clear();
    const int mode = m_mode->currentIndex();
    if (mode != BySize && m_size > kTextModeLimit)
        return false;
    const QString folder = QDir(m_folder->text()).absolutePath();
    const QString base = m_base->text();
    const QString extension = QFileInfo(m_source).suffix();
    const int digits = m_digits->value();

    bool ok = false;
    if (mode == BySize) {
        const qint64 count = splitmerge::ceilDiv(m_size, partBytes());
        m_collisions = splitmerge::existingParts(
            folder, base, int(qMin<qint64>(count, INT_MAX)), digits, extension);
        if (!m_collisions.isEmpty())
            return false;
        m_written
            = splitmerge::splitBySize(m_source, folder, base, digits, extension, partBytes(), &ok);
    } else {
        const QStringList parts
            = mode == ByLines ? splitmerge::splitLines(
                  sourceText(), m_linesPerPart->value(), m_repeatHeader->isChecked())
                              : splitmerge::splitBySeparator(sourceText(), m_pattern->text());
        ok = writeTexts(parts, folder, base, digits, extension);
    }
    if (!ok) {
        for (const QString &path : std::as_const(m_written))
            QFile::remove(path);
        m_written.clear();
    }
    return ok;
}

void FileSplitDialog::onSplitClicked()
{
    if (runSplit()) {
        accept();
        return;
    }
    const QString text
        = !m_collisions.isEmpty()
              ? tr("Já existe \"%1\" na pasta de saída. Nada foi gravado: escolha outra base do "
                   "nome ou outra pasta.")
                    .arg(QFileInfo(m_collisions.first()).fileName())
              : tr("Não foi possível gravar as partes; nenhuma parte ficou no disco.");
    QMessageBox box(QMessageBox::Warning, tr("Dividir arquivo"), text, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("fileSplitWarning"));
    box.exec();
}
