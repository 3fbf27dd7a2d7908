#include "window/fileops/tools/batchrenamedialog.h"

#include "workspace/search/vaultwalk.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace batchrename;

namespace {

QSpinBox *spin(QWidget *parent, int min, int max, int value, bool endAtMinusOne = false)
{
    auto *box = new QSpinBox(parent);
    box->setRange(min, max);
    box->setValue(value);
    if (endAtMinusOne)
        box->setSpecialValueText(BatchRenameDialog::tr("(fim)"));
    return box;
}

QStringList listNames(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
}

Rule defaultRule(RuleKind kind)
{
    Rule rule;
    rule.kind = kind;
    rule.position = kind == Date ? 0 : -1;
    rule.start = 1;
    rule.step = 1;
    rule.digits = 2;
    rule.caseMode = Lower;
    rule.removeCount = 0;
    rule.dateFormat = QStringLiteral("yyyy-MM-dd");
    return rule;
}

} // namespace

BatchRenameDialog::BatchRenameDialog(const QString &root, QWidget *parent)
    : QDialog(parent)
    , m_root(root)
{
    setWindowTitle(tr("Renomear em lote — %1").arg(QDir(root).dirName()));
    resize(720, 560);
    buildUi();
    rescan();
    updatePreview();
}

void BatchRenameDialog::setSelection(const QStringList &paths)
{
    m_selection = paths;
    if (!paths.isEmpty()) {
        setWindowTitle(
            tr("Renomear em lote — %n item(ns) selecionado(s)", nullptr, int(paths.size())));
        m_subfolders->setChecked(false);
        m_subfolders->setEnabled(false);
    }
    rescan();
    updatePreview();
}

void BatchRenameDialog::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_extensions = new QLineEdit(this);
    m_extensions->setPlaceholderText(tr("ex.: md, txt (vazio = todas)"));
    form->addRow(tr("Extensões:"), m_extensions);
    m_wildcard = new QLineEdit(this);
    m_wildcard->setPlaceholderText(tr("ex.: foto_*.png"));
    form->addRow(tr("Curinga:"), m_wildcard);
    m_regex = new QLineEdit(this);
    m_regex->setPlaceholderText(tr("regex no nome"));
    form->addRow(tr("Regex:"), m_regex);
    m_subfolders = new QCheckBox(tr("Incluir subpastas"), this);
    form->addRow(QString(), m_subfolders);
    m_applyToExtension = new QCheckBox(tr("Aplicar regras à extensão"), this);
    form->addRow(QString(), m_applyToExtension);
    layout->addLayout(form);

    auto *halves = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    m_ruleList = new QListWidget(this);
    left->addWidget(m_ruleList, 1);
    auto *ruleButtons = new QHBoxLayout;
    auto *add = new QToolButton(this);
    add->setText(tr("Adicionar ▾"));
    add->setPopupMode(QToolButton::InstantPopup);
    auto *addMenu = new QMenu(add);
    const QStringList kinds = {tr("Substituir…"),
                               tr("Prefixo/sufixo"),
                               tr("Numerar"),
                               tr("Maiúsc/minúsc"),
                               tr("Remover trecho"),
                               tr("Inserir texto"),
                               tr("Normalizar (slug)"),
                               tr("Data")};
    for (int k = 0; k < kinds.size(); ++k)
        addMenu->addAction(kinds.at(k), this, [this, k] { addRule(RuleKind(k)); });
    add->setMenu(addMenu);
    auto *remove = new QPushButton(tr("Remover"), this);
    auto *up = new QPushButton(QStringLiteral("↑"), this);
    auto *down = new QPushButton(QStringLiteral("↓"), this);
    ruleButtons->addWidget(add);
    ruleButtons->addWidget(remove);
    ruleButtons->addWidget(up);
    ruleButtons->addWidget(down);
    ruleButtons->addStretch();
    left->addLayout(ruleButtons);
    halves->addLayout(left, 1);
    m_editors = new QStackedWidget(this);
    for (int k = 0; k < kinds.size(); ++k)
        m_editors->addWidget(buildEditorPage(k));
    halves->addWidget(m_editors, 1);
    layout->addLayout(halves);

    m_table = new QTableWidget(0, 2, this);
    m_table->setHorizontalHeaderLabels({tr("Atual"), tr("Novo")});
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    layout->addWidget(m_table, 1);

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("batchRenameSummary"));
    layout->addWidget(m_summary);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_rename = buttons->addButton(tr("Renomear"), QDialogButtonBox::AcceptRole);
    layout->addWidget(buttons);

    auto rescanAndPreview = [this] {
        rescan();
        updatePreview();
    };
    connect(m_extensions, &QLineEdit::textChanged, this, rescanAndPreview);
    connect(m_wildcard, &QLineEdit::textChanged, this, rescanAndPreview);
    connect(m_regex, &QLineEdit::textChanged, this, rescanAndPreview);
    connect(m_subfolders, &QCheckBox::toggled, this, rescanAndPreview);
    connect(m_applyToExtension, &QCheckBox::toggled, this, &BatchRenameDialog::updatePreview);
    connect(m_ruleList, &QListWidget::currentRowChanged, this, &BatchRenameDialog::loadRuleEditors);
    connect(remove, &QPushButton::clicked, this, &BatchRenameDialog::removeRule);
    connect(up, &QPushButton::clicked, this, [this] { moveRule(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveRule(+1); });
    connect(m_rename, &QPushButton::clicked, this, &BatchRenameDialog::applyRenames);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QWidget *BatchRenameDialog::buildEditorPage(int kind)
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    auto store = [this] {
        storeRuleEditors();
    };
    auto watchLine = [&](QLineEdit *edit) {
        connect(edit, &QLineEdit::textChanged, this, store);
    };
    auto watchSpin = [&](QSpinBox *box) {
        connect(box, &QSpinBox::valueChanged, this, store);
    };
    auto watchCheck = [&](QCheckBox *box) {
        connect(box, &QCheckBox::toggled, this, store);
    };
    auto watchCombo = [&](QComboBox *box) {
        connect(box, &QComboBox::currentIndexChanged, this, store);
    };
    switch (kind) {
    case Replace:
        form->addRow(tr("Localizar:"), m_find = new QLineEdit(page));
        form->addRow(tr("Substituir:"), m_replace = new QLineEdit(page));
        form->addRow(QString(), m_useRegex = new QCheckBox(tr("Regex (\\1 grupos)"), page));
        form->addRow(QString(), m_ignoreCase = new QCheckBox(tr("Ignorar caixa"), page));
        m_find->setObjectName(QStringLiteral("batchRenameFind"));
        m_replace->setObjectName(QStringLiteral("batchRenameReplace"));
        watchLine(m_find);
        watchLine(m_replace);
        watchCheck(m_useRegex);
        watchCheck(m_ignoreCase);
        break;
    case PrefixSuffix:
        form->addRow(tr("Prefixo:"), m_prefix = new QLineEdit(page));
        form->addRow(tr("Sufixo:"), m_suffix = new QLineEdit(page));
        watchLine(m_prefix);
        watchLine(m_suffix);
        break;
    case Number:
        form->addRow(tr("Início:"), m_numStart = spin(page, 0, 1000000, 1));
        form->addRow(tr("Passo:"), m_numStep = spin(page, 1, 10000, 1));
        form->addRow(tr("Dígitos:"), m_numDigits = spin(page, 0, 10, 2));
        form->addRow(tr("Posição:"), m_numPosition = spin(page, -1, 10000, -1, true));
        for (QSpinBox *box : {m_numStart, m_numStep, m_numDigits, m_numPosition})
            watchSpin(box);
        break;
    case Case:
        m_caseMode = new QComboBox(page);
        m_caseMode->addItems(
            {tr("MAIÚSCULAS"), tr("minúsculas"), tr("Título"), tr("Primeira maiúscula")});
        m_caseMode->setCurrentIndex(Lower);
        form->addRow(tr("Modo:"), m_caseMode);
        watchCombo(m_caseMode);
        break;
    case Remove:
        form->addRow(tr("Posição:"), m_removePosition = spin(page, 0, 10000, 0));
        form->addRow(tr("Quantidade:"), m_removeCount = spin(page, 1, 10000, 1));
        watchSpin(m_removePosition);
        watchSpin(m_removeCount);
        break;
    case Insert:
        form->addRow(tr("Texto:"), m_insertText = new QLineEdit(page));
        form->addRow(tr("Posição:"), m_insertPosition = spin(page, -1, 10000, -1, true));
        watchLine(m_insertText);
        watchSpin(m_insertPosition);
        break;
    case Slug:
        form->addRow(
            new QLabel(tr("Minúsculas, sem acentos, espaços → \"-\" (ideal p/ links)."), page));
        break;
    case Date:
        form->addRow(tr("Formato:"),
                     m_dateFormat = new QLineEdit(QStringLiteral("yyyy-MM-dd"), page));
        m_dateSource = new QComboBox(page);
        m_dateSource->addItems({tr("Modificação"), tr("Criação")});
        form->addRow(tr("Fonte:"), m_dateSource);
        form->addRow(tr("Posição:"), m_datePosition = spin(page, -1, 10000, 0, true));
        watchLine(m_dateFormat);
        watchCombo(m_dateSource);
        watchSpin(m_datePosition);
        break;
    }
    return page;
}

Filter BatchRenameDialog::currentFilter() const
{
    Filter filter;
    const QString extensions = m_extensions->text().trimmed();
    if (!extensions.isEmpty()) {
        static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
        for (QString part : extensions.split(separators, Qt::SkipEmptyParts))
            filter.extensions << part.toLower().remove(QLatin1Char('.'));
    }
    filter.wildcard = m_wildcard->text().trimmed();
    filter.regex = m_regex->text().trimmed();
    filter.includeSubfolders = m_subfolders->isChecked();
    return filter;
}

void BatchRenameDialog::addIfMatches(const QFileInfo &info, const Filter &filter)
{
    if (!filter.matches(info.fileName(), info.isDir()))
        return;
    m_candidates[info.absolutePath()].append(
        Entry{info.fileName(), info.lastModified(), info.birthTime()});
}

void BatchRenameDialog::rescan()
{
    m_candidates.clear();
    m_otherNames.clear();
    const Filter filter = currentFilter();
    QSet<QString> scanned;
    QMap<QString, QStringList> allNames;
    if (!m_selection.isEmpty()) {
        for (const QString &path : std::as_const(m_selection)) {
            const QFileInfo info(path);
            if (!info.exists())
                continue;
            addIfMatches(info, filter);
            scanned.insert(info.absolutePath());
        }
    } else if (filter.includeSubfolders) {
        scanned.insert(QFileInfo(m_root).absoluteFilePath());
        vaultwalk::Options options;
        options.includeHidden = true;
        vaultwalk::walk(
            m_root,
            options,
            [&](const QFileInfo &file) {
                addIfMatches(file, filter);
                return true;
            },
            [&](const QFileInfo &folder) {
                scanned.insert(folder.absoluteFilePath());
                return true;
            });
    } else {
        const QString folder = QFileInfo(m_root).absoluteFilePath();
        const QDir dir(folder);
        for (const QString &name : listNames(folder)) {
            allNames[folder] << name;
            addIfMatches(QFileInfo(dir.filePath(name)), filter);
        }
    }
    for (const QString &folder : std::as_const(scanned))
        allNames[folder] = listNames(folder);
    for (auto it = allNames.cbegin(); it != allNames.cend(); ++it) {
        QSet<QString> taken;
        for (const Entry &entry : m_candidates.value(it.key()))
            taken.insert(entry.name.toLower());
        QStringList others;
        for (const QString &name : it.value()) {
            if (!taken.contains(name.toLower()))
                others << name;
        }
        m_otherNames[it.key()] = others;
    }
}

void BatchRenameDialog::updatePreview()
{
    m_plan.clear();
    m_planFolders.clear();
    for (auto it = m_candidates.cbegin(); it != m_candidates.cend(); ++it) {
        const QList<PreviewRow> rows = preview(
            it.value(), m_rules, m_applyToExtension->isChecked(), m_otherNames.value(it.key()));
        for (const PreviewRow &row : rows) {
            m_plan << row;
            m_planFolders << it.key();
        }
    }
    const bool light = palette().color(QPalette::Window).lightness() >= 128;
    const QColor green = light ? QColor(46, 125, 50) : QColor(129, 199, 132);
    const QColor red = light ? QColor(198, 40, 40) : QColor(229, 115, 115);
    m_table->setRowCount(int(m_plan.size()));
    int toRename = 0, conflicts = 0, invalid = 0;
    for (int i = 0; i < m_plan.size(); ++i) {
        const PreviewRow &row = m_plan.at(i);
        m_table->setItem(i, 0, new QTableWidgetItem(row.oldName));
        auto *item = new QTableWidgetItem(row.newName);
        if (row.status == Ok) {
            item->setForeground(green);
            ++toRename;
        } else if (row.status == Conflict) {
            item->setForeground(red);
            ++conflicts;
        } else if (row.status == Invalid) {
            item->setForeground(red);
            ++invalid;
        }
        m_table->setItem(i, 1, item);
    }
    const int all = int(m_plan.size());
    m_summary->setText(QStringLiteral("%1 · %2 · %3 · %4")
                           .arg(tr("%n arquivo(s)", nullptr, all),
                                tr("%n a renomear", nullptr, toRename),
                                tr("%n colisão(ões)", nullptr, conflicts),
                                tr("%n inválido(s)", nullptr, invalid)));
    m_rename->setEnabled(toRename > 0 && conflicts == 0 && invalid == 0);
}

QString BatchRenameDialog::ruleSummary(const Rule &rule)
{
    switch (rule.kind) {
    case Replace:
        return tr("Substituir \"%1\" → \"%2\"%3")
            .arg(rule.find, rule.replaceWith, rule.useRegex ? tr(" (regex)") : QString());
    case PrefixSuffix:
        return tr("Prefixo/sufixo \"%1…%2\"").arg(rule.prefix, rule.suffix);
    case Number:
        return tr("Numerar (início %1, %2 dígitos)").arg(rule.start).arg(rule.digits);
    case Case:
        switch (rule.caseMode) {
        case Upper:
            return tr("MAIÚSCULAS");
        case Lower:
            return tr("minúsculas");
        case Title:
            return tr("Título");
        case Sentence:
            return tr("Primeira maiúscula");
        }
        return tr("Caixa");
    case Remove:
        return tr("Remover %n caractere(s) em %1", nullptr, rule.removeCount).arg(rule.position);
    case Insert:
        return tr("Inserir \"%1\"").arg(rule.insertText);
    case Slug:
        return tr("Normalizar (slug)");
    case Date:
        return tr("Data (%1)").arg(rule.dateFormat);
    }
    return QString();
}

void BatchRenameDialog::addRule(RuleKind kind)
{
    m_rules << defaultRule(kind);
    m_ruleList->addItem(ruleSummary(m_rules.last()));
    m_ruleList->setCurrentRow(m_ruleList->count() - 1);
    updatePreview();
}

void BatchRenameDialog::removeRule()
{
    const int row = m_ruleList->currentRow();
    if (row < 0 || row >= m_rules.size())
        return;
    m_rules.removeAt(row);
    delete m_ruleList->takeItem(row);
    updatePreview();
}

void BatchRenameDialog::moveRule(int step)
{
    const int row = m_ruleList->currentRow();
    const int target = row + step;
    if (row < 0 || target < 0 || target >= m_rules.size())
        return;
    m_rules.swapItemsAt(row, target);
    m_ruleList->item(row)->setText(ruleSummary(m_rules.at(row)));
    m_ruleList->item(target)->setText(ruleSummary(m_rules.at(target)));
    m_ruleList->setCurrentRow(target);
    updatePreview();
}

void BatchRenameDialog::loadRuleEditors()
{
    const int row = m_ruleList->currentRow();
    if (row < 0 || row >= m_rules.size())
        return;
    m_loading = true;
    const Rule &rule = m_rules.at(row);
    m_editors->setCurrentIndex(rule.kind);
    switch (rule.kind) {
    case Replace:
        m_find->setText(rule.find);
        m_replace->setText(rule.replaceWith);
        m_useRegex->setChecked(rule.useRegex);
        m_ignoreCase->setChecked(rule.ignoreCase);
        break;
    case PrefixSuffix:
        m_prefix->setText(rule.prefix);
        m_suffix->setText(rule.suffix);
        break;
    case Number:
        m_numStart->setValue(rule.start);
        m_numStep->setValue(rule.step);
        m_numDigits->setValue(rule.digits);
        m_numPosition->setValue(rule.position);
        break;
    case Case:
        m_caseMode->setCurrentIndex(rule.caseMode);
        break;
    case Remove:
        m_removePosition->setValue(qMax(rule.position, 0));
        m_removeCount->setValue(qMax(rule.removeCount, 1));
        break;
    case Insert:
        m_insertText->setText(rule.insertText);
        m_insertPosition->setValue(rule.position);
        break;
    case Slug:
        break;
    case Date:
        m_dateFormat->setText(rule.dateFormat);
        m_dateSource->setCurrentIndex(rule.useCreationTime ? 1 : 0);
        m_datePosition->setValue(rule.position);
        break;
    }
    m_loading = false;
}

void BatchRenameDialog::storeRuleEditors()
{
    const int row = m_ruleList->currentRow();
    if (m_loading || row < 0 || row >= m_rules.size())
        return;
    Rule &rule = m_rules[row];
    switch (rule.kind) {
    case Replace:
        rule.find = m_find->text();
        rule.replaceWith = m_replace->text();
        rule.useRegex = m_useRegex->isChecked();
        rule.ignoreCase = m_ignoreCase->isChecked();
        break;
    case PrefixSuffix:
        rule.prefix = m_prefix->text();
        rule.suffix = m_suffix->text();
        break;
    case Number:
        rule.start = m_numStart->value();
        rule.step = m_numStep->value();
        rule.digits = m_numDigits->value();
        rule.position = m_numPosition->value();
        break;
    case Case:
        rule.caseMode = CaseMode(m_caseMode->currentIndex());
        break;
    case Remove:
        rule.position = m_removePosition->value();
        rule.removeCount = m_removeCount->value();
        break;
    case Insert:
        rule.insertText = m_insertText->text();
        rule.position = m_insertPosition->value();
        break;
    case Slug:
        break;
    case Date:
        rule.dateFormat = m_dateFormat->text();
        rule.useCreationTime = m_dateSource->currentIndex() == 1;
        rule.position = m_datePosition->value();
        break;
    }
    m_ruleList->item(row)->setText(ruleSummary(rule));
    updatePreview();
}

void BatchRenameDialog::applyRenames()
{
    m_applied.clear();
    m_failedPath.clear();
    Plan pairs;
    for (int i = 0; i < m_plan.size(); ++i) {
        const PreviewRow &row = m_plan.at(i);
        if (row.status != Ok)
            continue;
        const QString folder = m_planFolders.at(i);
        pairs.append(
            {folder + QLatin1Char('/') + row.oldName, folder + QLatin1Char('/') + row.newName});
    }
    QStringList leftOver;
    if (execute(pairs, &m_failedPath, &leftOver)) {
        m_applied = pairs;
        if (!pairs.isEmpty())
            emit renamesApplied(pairs);
        accept();
        return;
    }
    QString text
        = leftOver.isEmpty()
              ? tr("Não foi possível renomear \"%1\". Nenhum arquivo foi renomeado.")
                    .arg(QFileInfo(m_failedPath).fileName())
              : tr("Não foi possível renomear \"%1\", e o retorno aos nomes antigos "
                   "falhou. Confira estes arquivos: %2")
                    .arg(QFileInfo(m_failedPath).fileName(), leftOver.join(QStringLiteral(", ")));
    QMessageBox box(QMessageBox::Warning, tr("Renomear em lote"), text, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("batchRenameWarning"));
    box.exec();
    rescan();
    updatePreview();
}
