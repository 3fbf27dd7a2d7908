#include "window/fileops/tools/renameoccurrencesdialog.h"

#include "app/files/fileio.h"
#include "app/text/textcodec.h"
#include "platform/regularfile.h"
#include "workspace/search/ripgrepsearch.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

RenameOccurrencesDialog::RenameOccurrencesDialog(const QString &word,
                                                 const QString &root,
                                                 QWidget *parent)
    : QDialog(parent)
    , m_word(word)
    , m_root(root)
{
    setWindowTitle(tr("Renomear ocorrências de \"%1\"").arg(word));
    resize(760, 540);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_newName = new QLineEdit(word, this);
    form->addRow(tr("Novo nome:"), m_newName);
    layout->addLayout(form);

    m_tree = new QTreeWidget(this);
    m_tree->setColumnCount(4);
    m_tree->setHeaderLabels({QString(), tr("Arquivo"), tr("Linha"), tr("Trecho")});
    m_tree->setProperty("zuFlatRows", true);
    m_tree->setRootIsDecorated(false);
    m_tree->setUniformRowHeights(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_tree->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_tree->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    m_tree->header()->setSectionResizeMode(3, QHeaderView::Interactive);
    m_tree->header()->resizeSection(3, 320);
    layout->addWidget(m_tree, 1);

    m_status = new QLabel(tr("Buscando…"), this);
    m_status->setWordWrap(true);
    layout->addWidget(m_status);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_apply = m_buttons->addButton(tr("Aplicar"), QDialogButtonBox::AcceptRole);
    m_apply->setEnabled(false);
    layout->addWidget(m_buttons);

    connect(m_apply, &QPushButton::clicked, this, &RenameOccurrencesDialog::apply);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_newName, &QLineEdit::textChanged, this, &RenameOccurrencesDialog::updateApplyEnabled);
    connect(m_tree, &QTreeWidget::itemChanged, this, &RenameOccurrencesDialog::updateApplyEnabled);

    m_newName->setFocus();
    m_newName->selectAll();

    if (RipgrepSearch::program().isEmpty())
        m_status->setText(tr("ripgrep (rg) não encontrado — sem preview, renomear indisponível."));
    else
        startSearch();
}

QString RenameOccurrencesDialog::statusText() const
{
    return m_status->text();
}

void RenameOccurrencesDialog::setNewName(const QString &name)
{
    m_newName->setText(name);
}

void RenameOccurrencesDialog::startSearch()
{
    if (!m_search) {
        m_search = new RipgrepSearch(this);
        connect(m_search, &RipgrepSearch::matchFound, this, &RenameOccurrencesDialog::onMatch);
        connect(m_search, &RipgrepSearch::finished, this, &RenameOccurrencesDialog::populate);
    }
    m_occurrences.clear();
    m_status->setText(tr("Buscando…"));
    m_capped = false;
    m_searching = true;
    RipgrepSearch::Query query;
    query.pattern = m_word;
    query.root = m_root;
    query.regex = false;
    query.caseSensitive = true;
    query.wholeWord = true;
    query.maxMatchesPerFile = 200;
    m_search->start(query);
}

void RenameOccurrencesDialog::onMatch(const SearchMatch &match)
{
    if (m_occurrences.size() >= kCap) {
        if (!m_capped) {
            m_capped = true;
            m_search->stop();
            populate();
        }
        return;
    }
    m_occurrences.append({match.file, match.line, match.text.trimmed(), nullptr});
}

void RenameOccurrencesDialog::populate()
{
    m_searching = false;
    std::sort(
        m_occurrences.begin(), m_occurrences.end(), [](const Occurrence &a, const Occurrence &b) {
            return a.path != b.path ? a.path < b.path : a.line < b.line;
        });
    m_tree->clear();
    const QDir root(m_root);
    QList<QTreeWidgetItem *> items;
    const QSignalBlocker blocker(m_tree);
    for (Occurrence &occurrence : m_occurrences) {
        auto *item = new QTreeWidgetItem;
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Checked);
        const QString relative = root.relativeFilePath(occurrence.path);
        item->setText(1, relative.isEmpty() ? occurrence.path : relative);
        item->setText(2, QString::number(occurrence.line));
        item->setText(3, occurrence.snippet);
        occurrence.item = item;
        items << item;
    }
    m_tree->addTopLevelItems(items);
    updateSummary();
    updateApplyEnabled();
    emit searchFinished();
}

void RenameOccurrencesDialog::updateSummary()
{
    QSet<QString> files;
    for (const Occurrence &occurrence : std::as_const(m_occurrences))
        files.insert(occurrence.path);
    QString text = tr("%n ocorrência(s) em %1 arquivo(s)", nullptr, int(m_occurrences.size()))
                       .arg(files.size());
    if (m_capped)
        text += QStringLiteral(" · ")
                + tr("a busca parou em %1 ocorrências: renomeie em partes menores ou confira o "
                     "restante depois de aplicar")
                      .arg(QLocale().toString(kCap));
    m_status->setText(text);
}

void RenameOccurrencesDialog::updateApplyEnabled()
{
    if (RipgrepSearch::program().isEmpty()) {
        m_apply->setEnabled(false);
        return;
    }
    bool anyTicked = false;
    for (const Occurrence &occurrence : std::as_const(m_occurrences)) {
        if (occurrence.item && occurrence.item->checkState(0) == Qt::Checked) {
            anyTicked = true;
            break;
        }
    }
    const QString name = m_newName->text().trimmed();
    m_apply->setEnabled(anyTicked && !name.isEmpty() && name != m_word);
}

void RenameOccurrencesDialog::apply()
{
    const QString newName = m_newName->text().trimmed();
    if (newName.isEmpty() || newName == m_word)
        return;
    QMap<QString, QSet<int>> ticked;
    for (const Occurrence &occurrence : std::as_const(m_occurrences)) {
        if (occurrence.item && occurrence.item->checkState(0) == Qt::Checked)
            ticked[occurrence.path].insert(occurrence.line);
    }
    const QRegularExpression pattern(
        QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(m_word)),
        QRegularExpression::UseUnicodePropertiesOption);
    m_renamed = 0;
    m_filesChanged = 0;
    m_skippedUnsaved.clear();
    QStringList unwritable;
    for (auto it = ticked.cbegin(); it != ticked.cend(); ++it) {
        const QString &path = it.key();
        if (hasUnsavedChanges && hasUnsavedChanges(path)) {
            m_skippedUnsaved << path;
            continue;
        }
        QFile file(path);
        if (!regularfile::check(path) || !file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            continue;
        file.close();
        QString ignored;
        TextFileFormat format;
        if (!textcodec::decode(bytes, &ignored, &format))
            continue;
        // Worked on with the file's own line ends, so lines keep their CR.
        QStringDecoder decoder = textcodec::makeDecoder(format.encoding);
        QStringList lines = QString(decoder.decode(bytes)).split(QLatin1Char('\n'));
        int count = 0;
        for (const int line : it.value()) {
            if (line < 1 || line > lines.size())
                continue;
            QString &text = lines[line - 1];
            int here = 0;
            for (auto m = pattern.globalMatch(text); m.hasNext(); m.next())
                ++here;
            if (here == 0)
                continue;
            // A literal replacement: a backslash in the new name is written as it stands.
            QString replaced;
            qsizetype from = 0;
            for (auto m = pattern.globalMatch(text); m.hasNext();) {
                const auto match = m.next();
                replaced += text.mid(from, match.capturedStart() - from) + newName;
                from = match.capturedEnd();
            }
            replaced += text.mid(from);
            text = replaced;
            count += here;
        }
        if (count == 0)
            continue;
        // The text goes back through the file's format, which puts its line ends back.
        QString joined = lines.join(QLatin1Char('\n'));
        joined.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        QByteArray out;
        if (!textcodec::encode(joined, format, &out) || !fileio::saveAtomically(path, out)) {
            unwritable << path;
            continue;
        }
        m_renamed += count;
        ++m_filesChanged;
        if (fileRewritten)
            fileRewritten(path);
    }

    QString text = tr("%n ocorrência(s) renomeada(s) em %1 arquivo(s).", nullptr, m_renamed)
                       .arg(m_filesChanged);
    if (!m_skippedUnsaved.isEmpty())
        text += QLatin1Char('\n')
                + tr("%n arquivo(s) com alterações não salvas foram ignorados (feche/salve e "
                     "refaça):",
                     nullptr,
                     int(m_skippedUnsaved.size()))
                + QLatin1Char(' ') + m_skippedUnsaved.join(QStringLiteral(", "));
    if (!unwritable.isEmpty())
        text += QLatin1Char('\n')
                + tr("%n arquivo(s) não puderam ser gravados (a codificação não representa o "
                     "nome novo, ou o arquivo está preso):",
                     nullptr,
                     int(unwritable.size()))
                + QLatin1Char(' ') + unwritable.join(QStringLiteral(", "));
    m_status->setText(text);
    m_apply->setEnabled(false);
    m_newName->setEnabled(false);
    m_tree->setEnabled(false);
    if (!m_skippedUnsaved.isEmpty() || !unwritable.isEmpty()) {
        m_buttons->button(QDialogButtonBox::Cancel)->setText(tr("Fechar"));
        return;
    }
    accept();
}
