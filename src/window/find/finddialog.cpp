#include "window/find/finddialog.h"

#include "app/themes/uicolors.h"
#include "window/find/findhistory.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace findterms {

QString unescapeExtended(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c != u'\\' || i + 1 >= n) {
            out.append(c);
            ++i;
            continue;
        }
        const QChar next = text.at(i + 1);
        switch (next.unicode()) {
        case u'0':
            out.append(QChar(0));
            i += 2;
            continue;
        case u'\\':
            out.append(u'\\');
            i += 2;
            continue;
        case u'n':
            out.append(u'\n');
            i += 2;
            continue;
        case u'r':
            out.append(u'\r');
            i += 2;
            continue;
        case u't':
            out.append(u'\t');
            i += 2;
            continue;
        case u'x':
            if (i + 3 < n) {
                bool ok = false;
                const int code = text.mid(i + 2, 2).toInt(&ok, 16);
                if (ok && code >= 0) {
                    out.append(QChar(code));
                    i += 4;
                    continue;
                }
            }
            break;
        default:
            break;
        }
        // The backslash stays; reading goes on with the character after it.
        out.append(c);
        ++i;
    }
    return out;
}

QString convertSearchTerm(const QString &text, SearchMode mode)
{
    return mode == SearchMode::Extended ? unescapeExtended(text) : text;
}

QString regexErrorText(const QString &pattern)
{
    const QRegularExpression re(pattern);
    return re.isValid() ? QString() : re.errorString();
}

} // namespace findterms

namespace {

constexpr int kResultLimit = 10000;

} // namespace

FindDialog::FindDialog(TargetProvider targetProvider, QWidget *parent)
    : QDialog(parent)
    , m_targetProvider(std::move(targetProvider))
{
    setObjectName(QStringLiteral("findDialog"));
    setWindowTitle(tr("Localizar avançado"));
    setModal(false);

    m_findCombo = new QComboBox(this);
    m_findCombo->setObjectName(QStringLiteral("advFindCombo"));
    findhistory::setUpCombo(m_findCombo, QLatin1String(findhistory::kFindKey));
    m_findCombo->setMinimumWidth(280);
    m_replaceCombo = new QComboBox(this);
    m_replaceCombo->setObjectName(QStringLiteral("advReplaceCombo"));
    findhistory::setUpCombo(m_replaceCombo, QLatin1String(findhistory::kReplaceKey));
    m_replaceCombo->setMinimumWidth(280);

    auto *swap = new QToolButton(this);
    swap->setText(QString(QChar(0x21C5)));
    swap->setToolTip(tr("Trocar Localizar e Substituir"));
    swap->setAutoRaise(true);

    const auto checkBox = [this](const char *name, const QString &text, bool on) {
        auto *box = new QCheckBox(text, this);
        box->setObjectName(QLatin1String(name));
        box->setChecked(on);
        return box;
    };
    m_caseBox = checkBox("chkCase", tr("Diferenciar maiúsculas"), false);
    m_wordBox = checkBox("chkWord", tr("Palavra inteira"), false);
    m_wrapBox = checkBox("chkWrap", tr("Circular (volta ao início)"), true);
    m_backwardBox = checkBox("chkBack", tr("Direção para trás"), false);
    m_inSelectionBox = checkBox("chkSel", tr("Na seleção (Substituir tudo)"), false);
    m_purgeBox = checkBox("chkPurge", tr("Limpar marcas a cada Marcar"), false);

    auto *modeGroup = new QGroupBox(tr("Modo de busca"), this);
    m_normalMode = new QRadioButton(tr("Normal"), modeGroup);
    m_normalMode->setObjectName(QStringLiteral("modeNormal"));
    m_normalMode->setChecked(true);
    m_extendedMode = new QRadioButton(tr("Estendido (\\n, \\t, \\xNN)"), modeGroup);
    m_extendedMode->setObjectName(QStringLiteral("modeExtended"));
    m_regexMode = new QRadioButton(tr("Expressão regular"), modeGroup);
    m_regexMode->setObjectName(QStringLiteral("modeRegex"));
    auto *modeRow = new QHBoxLayout(modeGroup);
    modeRow->addWidget(m_normalMode);
    modeRow->addWidget(m_extendedMode);
    modeRow->addWidget(m_regexMode);
    modeRow->addStretch();

    m_resultsList = new QListWidget(this);
    m_resultsList->setObjectName(QStringLiteral("resultsList"));
    m_resultsList->setMinimumHeight(120);
    m_resultsList->setAlternatingRowColors(true);
    m_resultsList->hide();

    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("findStatus"));

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(tr("Localizar:"), this), 0, 0);
    fields->addWidget(m_findCombo, 0, 1);
    fields->addWidget(new QLabel(tr("Substituir por:"), this), 1, 0);
    fields->addWidget(m_replaceCombo, 1, 1);
    fields->addWidget(swap, 0, 2, 2, 1);
    fields->setColumnStretch(1, 1);

    auto *options = new QGridLayout;
    options->addWidget(m_caseBox, 0, 0);
    options->addWidget(m_wordBox, 0, 1);
    options->addWidget(m_wrapBox, 0, 2);
    options->addWidget(m_backwardBox, 1, 0);
    options->addWidget(m_inSelectionBox, 1, 1);
    options->addWidget(m_purgeBox, 1, 2);

    auto *left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(options);
    left->addWidget(modeGroup);
    left->addWidget(m_resultsList, 1);
    left->addStretch();
    left->addWidget(m_statusLabel);

    auto *buttons = new QVBoxLayout;
    const auto button = [this, buttons](const char *name, const QString &text, auto slot) {
        auto *b = new QPushButton(text, this);
        if (name)
            b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    QPushButton *next
        = button("btnFindNext", tr("Localizar próximo"), &FindDialog::findNextClicked);
    next->setDefault(true);
    button("btnCount", tr("Contar"), &FindDialog::countClicked);
    button("btnFindAll", tr("Localizar tudo"), &FindDialog::findAllClicked);
    buttons->addSpacing(10);
    button("btnReplace", tr("Substituir"), &FindDialog::replaceClicked);
    button("btnReplaceAll", tr("Substituir tudo"), &FindDialog::replaceAllClicked);
    buttons->addSpacing(10);
    button("btnMarkAll", tr("Marcar tudo"), &FindDialog::markAllClicked);
    button("btnClearMarks", tr("Limpar marcas"), &FindDialog::clearMarksClicked);
    button("btnCopyMarked", tr("Copiar ocorrências"), &FindDialog::copyMarkedClicked);
    buttons->addStretch();
    button(nullptr, tr("Fechar"), &QDialog::hide);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons, 0);

    connect(swap, &QToolButton::clicked, this, &FindDialog::swapClicked);
    connect(m_resultsList, &QListWidget::activated, this, [this](const QModelIndex &index) {
        resultActivated(index.row());
    });
    connect(m_resultsList, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        resultActivated(m_resultsList->row(item));
    });
    connect(m_resultsList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        resultActivated(m_resultsList->row(item));
    });
}

void FindDialog::showWith(const QString &seed)
{
    if (!seed.isEmpty())
        m_findCombo->setEditText(seed);
    setStatus(QString(), false);
    show();
    raise();
    activateWindow();
    m_findCombo->setFocus(Qt::OtherFocusReason);
    m_findCombo->lineEdit()->selectAll();
}

void FindDialog::setOptions(bool caseSensitive, bool wholeWord, bool regex)
{
    m_caseBox->setChecked(caseSensitive);
    m_wordBox->setChecked(wholeWord);
    if (regex)
        m_regexMode->setChecked(true);
    else
        m_normalMode->setChecked(true);
}

void FindDialog::setStatus(const QString &text, bool isError)
{
    m_statusLabel->setText(text);
    const QColor colour = isError ? uicolors::danger(palette()) : uicolors::success(palette());
    m_statusLabel->setStyleSheet(QStringLiteral("color:%1;").arg(colour.name()));
}

bool FindDialog::prepareSearch(QString *term, QString *replacement, bool *regex)
{
    if (!m_targetProvider || !m_targetProvider()) {
        setStatus(tr("Nenhum editor de texto ativo."), true);
        return false;
    }
    const QString text = m_findCombo->currentText();
    if (text.isEmpty()) {
        setStatus(tr("Digite um termo para localizar."), true);
        return false;
    }
    findterms::SearchMode mode = findterms::SearchMode::Normal;
    if (m_extendedMode->isChecked())
        mode = findterms::SearchMode::Extended;
    else if (m_regexMode->isChecked())
        mode = findterms::SearchMode::Regex;
    if (mode == findterms::SearchMode::Regex) {
        const QString error = findterms::regexErrorText(text);
        if (!error.isEmpty()) {
            setStatus(tr("Expressão regular inválida: %1").arg(error), true);
            return false;
        }
    }
    *term = findterms::convertSearchTerm(text, mode);
    if (replacement)
        *replacement = findterms::convertSearchTerm(m_replaceCombo->currentText(), mode);
    *regex = mode == findterms::SearchMode::Regex;
    findhistory::remember(m_findCombo, QLatin1String(findhistory::kFindKey));
    findhistory::remember(m_replaceCombo, QLatin1String(findhistory::kReplaceKey));
    return true;
}

bool FindDialog::searchNext(ITextTarget *target, const QString &term, bool regex)
{
    const bool backward = m_backwardBox->isChecked();
    return target->findNext(term,
                            regex,
                            m_caseBox->isChecked(),
                            m_wordBox->isChecked(),
                            !backward,
                            backward,
                            m_wrapBox->isChecked());
}

void FindDialog::findNextClicked()
{
    QString term;
    bool regex = false;
    if (!prepareSearch(&term, nullptr, &regex))
        return;
    ITextTarget *target = m_targetProvider();
    if (!searchNext(target, term, regex)) {
        setStatus(tr("Não encontrado."), true);
        return;
    }
    const FindPosition position
        = target->matchPosition(term, regex, m_caseBox->isChecked(), m_wordBox->isChecked(), 0);
    if (position.index < 1)
        setStatus(tr("Encontrado."), false);
    else
        setStatus(tr("Ocorrência %1 de %2").arg(position.index).arg(position.count), false);
}

void FindDialog::countClicked()
{
    QString term;
    bool regex = false;
    if (!prepareSearch(&term, nullptr, &regex))
        return;
    const FindPosition position = m_targetProvider()->matchPosition(
        term, regex, m_caseBox->isChecked(), m_wordBox->isChecked(), 0);
    setStatus(tr("%n ocorrência(s).", nullptr, position.count), position.count == 0);
}

void FindDialog::findAllClicked()
{
    QString term;
    bool regex = false;
    if (!prepareSearch(&term, nullptr, &regex))
        return;
    m_hits
        = m_targetProvider()->findAll(term, regex, m_caseBox->isChecked(), m_wordBox->isChecked());
    const qsizetype returned = m_hits.size();
    if (m_hits.size() > kResultLimit)
        m_hits.resize(kResultLimit);
    m_resultsList->clear();
    for (const FindHit &hit : std::as_const(m_hits)) {
        m_resultsList->addItem(
            tr("Linha %1: %2").arg(hit.startLine + 1).arg(hit.contextLine.trimmed()));
    }
    m_resultsList->show();
    if (returned < kResultLimit) {
        setStatus(tr("%n ocorrência(s).", nullptr, int(returned)), returned == 0);
    } else {
        setStatus(tr("Mostrando só as primeiras %1 ocorrências.")
                      .arg(QLocale().toString(int(m_hits.size()))),
                  false);
    }
}

void FindDialog::resultActivated(int row)
{
    if (row < 0 || row >= m_hits.size() || !m_targetProvider)
        return;
    ITextTarget *target = m_targetProvider();
    if (!target)
        return;
    const FindHit &hit = m_hits.at(row);
    target->selectRange(hit.startLine, hit.startColumn, hit.endLine, hit.endColumn);
}

void FindDialog::replaceClicked()
{
    QString term;
    QString replacement;
    bool regex = false;
    if (!prepareSearch(&term, &replacement, &regex))
        return;
    ITextTarget *target = m_targetProvider();
    const bool caseSensitive = m_caseBox->isChecked();
    const bool wholeWord = m_wordBox->isChecked();
    const bool isMatch
        = !target->findSeed().isEmpty()
          && target->matchPosition(term, regex, caseSensitive, wholeWord, 0).index >= 1;
    if (isMatch)
        target->replaceCurrent(replacement);
    const bool found = searchNext(target, term, regex);
    if (isMatch) {
        if (found)
            setStatus(tr("Substituído; próxima ocorrência selecionada."), false);
        else
            setStatus(tr("Substituído; não há mais ocorrências."), true);
    } else if (found) {
        setStatus(tr("Ocorrência selecionada; clique em Substituir para trocá-la."), false);
    } else {
        setStatus(tr("Não encontrado."), true);
    }
}

void FindDialog::replaceAllClicked()
{
    QString term;
    QString replacement;
    bool regex = false;
    if (!prepareSearch(&term, &replacement, &regex))
        return;
    ITextTarget *target = m_targetProvider();
    const bool caseSensitive = m_caseBox->isChecked();
    const bool wholeWord = m_wordBox->isChecked();
    if (m_inSelectionBox->isChecked()) {
        target->replaceInSelection(term, regex, caseSensitive, wholeWord, replacement);
        setStatus(tr("Substituições concluídas na seleção."), false);
        return;
    }
    const int count = target->matchPosition(term, regex, caseSensitive, wholeWord, 0).count;
    target->replaceAll(term, regex, caseSensitive, wholeWord, replacement);
    setStatus(tr("%1 substituição(ões).").arg(count), count == 0);
}

void FindDialog::markAllClicked()
{
    QString term;
    bool regex = false;
    if (!prepareSearch(&term, nullptr, &regex))
        return;
    ITextTarget *target = m_targetProvider();
    // Without purging, marks of earlier presses pile up.
    if (m_purgeBox->isChecked())
        target->clearMarks();
    const int count = target->markAll(term, regex, m_caseBox->isChecked(), m_wordBox->isChecked());
    setStatus(tr("%n ocorrência(s) marcada(s).", nullptr, count), count == 0);
}

void FindDialog::clearMarksClicked()
{
    ITextTarget *target = m_targetProvider ? m_targetProvider() : nullptr;
    if (!target) {
        setStatus(tr("Nenhum editor de texto ativo."), true);
        return;
    }
    target->clearMarks();
    setStatus(tr("Marcas removidas."), false);
}

void FindDialog::copyMarkedClicked()
{
    QString term;
    bool regex = false;
    if (!prepareSearch(&term, nullptr, &regex))
        return;
    const QList<FindHit> found
        = m_targetProvider()->findAll(term, regex, m_caseBox->isChecked(), m_wordBox->isChecked());
    if (found.isEmpty()) {
        setStatus(tr("Nada a copiar."), true);
        return;
    }
    QStringList texts;
    texts.reserve(found.size());
    for (const FindHit &hit : found)
        texts.append(hit.matchText);
    QGuiApplication::clipboard()->setText(texts.join(QLatin1Char('\n')), QClipboard::Clipboard);
    setStatus(tr("%n trecho(s) copiado(s).", nullptr, int(found.size())), false);
}

void FindDialog::swapClicked()
{
    const QString find = m_findCombo->currentText();
    m_findCombo->setEditText(m_replaceCombo->currentText());
    m_replaceCombo->setEditText(find);
}
