#include "window/find/findbar.h"

#include "app/themes/uicolors.h"
#include "editors/code/itexttarget.h"
#include "window/find/findhistory.h"
#include "window/icons/icons.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

constexpr int kCountLimit = 10000;
const char kTipProperty[] = "zuTipOriginal";

QToolButton *toolButton(QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    return button;
}

QToolButton *toggle(QWidget *parent, const QString &text, const QString &tip)
{
    QToolButton *button = toolButton(parent);
    button->setText(text);
    button->setToolTip(tip);
    button->setCheckable(true);
    button->setMinimumWidth(26);
    return button;
}

} // namespace

FindBar::FindBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("findBar"));

    m_findCombo = new QComboBox(this);
    m_findCombo->setObjectName(QStringLiteral("findCombo"));
    findhistory::setUpCombo(m_findCombo, QLatin1String(findhistory::kFindKey));
    m_findCombo->lineEdit()->setPlaceholderText(tr("Localizar"));
    m_findCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_replaceCombo = new QComboBox(this);
    m_replaceCombo->setObjectName(QStringLiteral("replaceCombo"));
    findhistory::setUpCombo(m_replaceCombo, QLatin1String(findhistory::kReplaceKey));
    m_replaceCombo->lineEdit()->setPlaceholderText(tr("Substituir por"));
    m_replaceCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_countLabel = new QLabel(this);
    m_countLabel->setObjectName(QStringLiteral("findCount"));
    m_countLabel->setAlignment(Qt::AlignCenter);
    m_countLabel->setMinimumWidth(
        m_countLabel->fontMetrics().horizontalAdvance(QStringLiteral("999 de 999")));

    m_caseToggle = toggle(this, QStringLiteral("Aa"), tr("Diferenciar maiúsculas"));
    m_wordToggle = toggle(this, QStringLiteral("W"), tr("Palavra inteira"));
    m_regexToggle = toggle(this, QStringLiteral(".*"), tr("Expressão regular"));

    m_prevButton = toolButton(this);
    m_prevButton->setIcon(icons::icon(QStringLiteral("arrow-090")));
    m_prevButton->setToolTip(tr("Anterior (Shift+F3)"));
    m_nextButton = toolButton(this);
    m_nextButton->setIcon(icons::icon(QStringLiteral("arrow-270")));
    m_nextButton->setToolTip(tr("Próximo (F3)"));

    QToolButton *more = toolButton(this);
    m_moreButton = more;
    more->setObjectName(QStringLiteral("moreBtn"));
    more->setIcon(icons::icon(QStringLiteral("binocular")));
    more->setText(tr("Avançado"));
    more->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    more->setToolTip(tr("Mais opções (Localizar avançado)"));

    m_closeButton = toolButton(this);
    m_closeButton->setToolTip(tr("Fechar"));
    updateCloseGlyph();

    QToolButton *replace = toolButton(this);
    replace->setIcon(icons::icon(QStringLiteral("edit-replace")));
    replace->setText(tr("Substituir"));
    replace->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QToolButton *replaceAllButton = toolButton(this);
    replaceAllButton->setIcon(icons::icon(QStringLiteral("replace-all")));
    replaceAllButton->setText(tr("Tudo"));
    replaceAllButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    replaceAllButton->setToolTip(tr("Substituir tudo"));
    m_replaceRow = {m_replaceCombo, replace, replaceAllButton};

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    grid->setColumnStretch(0, 1);
    grid->addWidget(m_findCombo, 0, 0);
    auto *findRow = new QHBoxLayout;
    findRow->setContentsMargins(0, 0, 0, 0);
    findRow->setSpacing(2);
    findRow->addWidget(m_countLabel);
    findRow->addWidget(m_caseToggle);
    findRow->addWidget(m_wordToggle);
    findRow->addWidget(m_regexToggle);
    findRow->addSpacing(4);
    findRow->addWidget(m_prevButton);
    findRow->addWidget(m_nextButton);
    findRow->addSpacing(4);
    findRow->addWidget(more);
    findRow->addWidget(m_closeButton);
    grid->addLayout(findRow, 0, 1);
    grid->addWidget(m_replaceCombo, 1, 0);
    auto *replaceRow = new QHBoxLayout;
    replaceRow->setContentsMargins(0, 0, 0, 0);
    replaceRow->setSpacing(2);
    replaceRow->addWidget(replace);
    replaceRow->addWidget(replaceAllButton);
    replaceRow->addStretch();
    grid->addLayout(replaceRow, 1, 1);

    connect(m_nextButton, &QToolButton::clicked, this, &FindBar::findNext);
    connect(m_findCombo->lineEdit(), &QLineEdit::returnPressed, this, &FindBar::findNext);
    connect(m_prevButton, &QToolButton::clicked, this, &FindBar::findPrev);
    connect(m_findCombo, &QComboBox::editTextChanged, this, &FindBar::incrementalFind);
    for (QToolButton *t : {m_caseToggle, m_wordToggle, m_regexToggle})
        connect(t, &QToolButton::toggled, this, &FindBar::incrementalFind);
    connect(replace, &QToolButton::clicked, this, &FindBar::replaceOne);
    connect(m_replaceCombo->lineEdit(), &QLineEdit::returnPressed, this, &FindBar::replaceOne);
    connect(replaceAllButton, &QToolButton::clicked, this, &FindBar::replaceAll);
    connect(more, &QToolButton::clicked, this, [this] {
        emit advancedRequested(findText(), caseSensitive(), wholeWord(), regex());
        hide();
    });
    connect(m_closeButton, &QToolButton::clicked, this, &FindBar::closeBar);
}

QString FindBar::findText() const
{
    return m_findCombo->currentText();
}

bool FindBar::regex() const
{
    return m_regexToggle->isChecked();
}

bool FindBar::caseSensitive() const
{
    return m_caseToggle->isChecked();
}

bool FindBar::wholeWord() const
{
    return m_wordToggle->isChecked();
}

void FindBar::setTarget(ITextTarget *target)
{
    m_target = target;
    m_plainTarget = nullptr;
    applyTargetKind();
    applyReadOnly();
}

void FindBar::setPlainTarget(IPlainFindTarget *target)
{
    m_target = nullptr;
    m_plainTarget = target;
    applyTargetKind();
    applyReadOnly();
}

// A plain-text page has no whole-word, regex, replace or advanced search: those controls are
// hidden there rather than offered to do nothing, and come back for a text target.
void FindBar::applyTargetKind()
{
    const bool plain = m_plainTarget != nullptr;
    m_wordToggle->setVisible(!plain);
    m_regexToggle->setVisible(!plain);
    m_moreButton->setVisible(!plain);
    for (QWidget *w : std::as_const(m_replaceRow))
        w->setVisible(m_replaceWanted && !plain);
    if (plain) {
        m_countLabel->clear();
        m_countLabel->setStyleSheet(QString());
        const bool any = !findText().isEmpty();
        m_prevButton->setEnabled(any);
        m_nextButton->setEnabled(any);
    }
}

bool FindBar::hasFindText() const
{
    return !findText().isEmpty();
}

bool FindBar::isReplaceRowVisible() const
{
    return !m_replaceRow.isEmpty() && !m_replaceRow.first()->isHidden();
}

void FindBar::open(bool showReplace)
{
    m_replaceWanted = showReplace;
    for (QWidget *w : std::as_const(m_replaceRow))
        w->setVisible(showReplace && !m_plainTarget);
    show();
    if (m_plainTarget) {
        const QString seed = m_plainTarget->plainFindSeed();
        if (!seed.isEmpty() && !seed.contains(QLatin1Char('\n')))
            m_findCombo->setCurrentText(seed);
    } else if (m_target) {
        const QString seed = m_target->findSeed();
        if (!seed.isEmpty() && !seed.contains(QLatin1Char('\n')))
            m_findCombo->setCurrentText(seed);
    }
    m_findCombo->setFocus(Qt::ShortcutFocusReason);
    m_findCombo->lineEdit()->selectAll();
    updateCount();
}

void FindBar::incrementalFind()
{
    // A plain-text page may be a file of gigabytes: it is searched on Enter and F3 only, not
    // on every keystroke.
    if (m_plainTarget) {
        applyTargetKind();
        return;
    }
    if (!m_target)
        return;
    // From the selection's start, so a growing term keeps extending the match already selected.
    if (!findText().isEmpty())
        m_target->findNext(findText(), regex(), caseSensitive(), wholeWord(), true, true, true);
    updateCount();
}

void FindBar::findNext()
{
    rememberHistory();
    search(true);
}

void FindBar::findPrev()
{
    rememberHistory();
    search(false);
}

bool FindBar::search(bool forward)
{
    if (m_plainTarget) {
        if (findText().isEmpty())
            return false;
        const IPlainFindTarget::FindResult result
            = m_plainTarget->findPlain(findText(), caseSensitive(), forward);
        showPlainResult(result);
        return result == IPlainFindTarget::FindResult::Found;
    }
    if (!m_target || findText().isEmpty())
        return false;
    const bool found = m_target->findNext(
        findText(), regex(), caseSensitive(), wholeWord(), forward, !forward, true);
    updateCount();
    return found;
}

// A plain-text page gives no count: the counter only says when nothing matched.
void FindBar::showPlainResult(IPlainFindTarget::FindResult result)
{
    applyTargetKind();
    if (result != IPlainFindTarget::FindResult::NotFound)
        return;
    m_countLabel->setText(tr("0 de 0"));
    m_countLabel->setStyleSheet(
        QStringLiteral("color:%1;").arg(uicolors::danger(palette()).name()));
}

void FindBar::updateCount()
{
    if (m_plainTarget) {
        applyTargetKind();
        return;
    }
    if (!m_target || findText().isEmpty()) {
        m_countLabel->clear();
        m_countLabel->setStyleSheet(QString());
        m_prevButton->setEnabled(false);
        m_nextButton->setEnabled(false);
        if (m_target)
            m_target->clearHighlights();
        return;
    }
    const FindPosition position
        = m_target->matchPosition(findText(), regex(), caseSensitive(), wholeWord(), kCountLimit);
    m_target->clearHighlights();
    m_target->highlightMatches(findText(), regex(), caseSensitive(), wholeWord());
    if (position.count > 0) {
        m_prevButton->setEnabled(true);
        m_nextButton->setEnabled(true);
        m_countLabel->setStyleSheet(QString());
        const bool more = position.count > kCountLimit;
        QString text;
        if (position.index < 1)
            text = more ? tr("mais de %1").arg(kCountLimit) : QString::number(position.count);
        else if (more)
            text = tr("%1 de mais de %2").arg(position.index).arg(kCountLimit);
        else
            text = tr("%1 de %2").arg(position.index).arg(position.count);
        m_countLabel->setText(text);
        return;
    }
    m_countLabel->setText(tr("0 de 0"));
    m_countLabel->setStyleSheet(
        QStringLiteral("color:%1;").arg(uicolors::danger(palette()).name()));
    m_prevButton->setEnabled(false);
    m_nextButton->setEnabled(false);
}

void FindBar::replaceOne()
{
    if (!m_target)
        return;
    rememberHistory();
    // The first press only selects a match; each further press replaces it and moves on.
    if (!m_target->findSeed().isEmpty() && !findText().isEmpty()) {
        const FindPosition position
            = m_target->matchPosition(findText(), regex(), caseSensitive(), wholeWord(), 0);
        if (position.index >= 1)
            m_target->replaceCurrent(m_replaceCombo->currentText());
    }
    search(true);
}

void FindBar::replaceAll()
{
    if (!m_target || findText().isEmpty())
        return;
    rememberHistory();
    m_target->replaceAll(
        findText(), regex(), caseSensitive(), wholeWord(), m_replaceCombo->currentText());
    updateCount();
}

void FindBar::rememberHistory()
{
    findhistory::remember(m_findCombo, QLatin1String(findhistory::kFindKey));
    findhistory::remember(m_replaceCombo, QLatin1String(findhistory::kReplaceKey));
}

void FindBar::applyReadOnly()
{
    const bool readOnly = m_target && m_target->isReadOnly();
    for (QWidget *w : std::as_const(m_replaceRow)) {
        w->setEnabled(!readOnly);
        if (readOnly) {
            if (!w->property(kTipProperty).isValid())
                w->setProperty(kTipProperty, w->toolTip());
            w->setToolTip(tr("O modo de leitura é somente-leitura. Ctrl+E volta para a edição."));
        } else if (w->property(kTipProperty).isValid()) {
            w->setToolTip(w->property(kTipProperty).toString());
            w->setProperty(kTipProperty, QVariant());
        }
    }
}

void FindBar::closeBar()
{
    hide();
    if (m_plainTarget) {
        if (auto *widget = dynamic_cast<QWidget *>(m_plainTarget))
            widget->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!m_target)
        return;
    m_target->clearHighlights();
    if (auto *widget = dynamic_cast<QWidget *>(m_target))
        widget->setFocus(Qt::OtherFocusReason);
}

void FindBar::updateCloseGlyph()
{
    m_closeButton->setIcon(
        icons::tinted(QStringLiteral("cross-button"), icons::tintColor(this, false)));
}

void FindBar::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        closeBar();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FindBar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateCloseGlyph();
}
