#include "workspace/links/symbolpanel.h"

#include "editors/code/codeeditor.h"

#include <QLabel>
#include <QListWidget>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

SymbolPanel::SymbolPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("symbolPanel"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("symbolList"));
    m_list->setUniformItemSizes(true);
    auto *empty = new QLabel(tr("Nenhum símbolo neste arquivo."), this);
    empty->setAlignment(Qt::AlignCenter);
    empty->setEnabled(false);
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(m_list);
    m_pages->addWidget(empty);
    m_pages->setCurrentIndex(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(kRebuildDelayMs);
    connect(m_timer, &QTimer::timeout, this, &SymbolPanel::rebuild);
    auto activate = [this](QListWidgetItem *item) {
        if (item)
            emit symbolActivated(item->data(Qt::UserRole).toInt());
    };
    connect(m_list, &QListWidget::itemActivated, this, activate);
    connect(m_list, &QListWidget::itemClicked, this, activate);
}

bool SymbolPanel::showsList() const
{
    return m_pages->currentIndex() == 0;
}

QList<codeoutline::Symbol> SymbolPanel::symbolsOf(const QString &text, const QString &language)
{
    return codeoutline::extract(text, language);
}

void SymbolPanel::setEditor(CodeEditor *editor)
{
    if (editor == m_editor)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_timer->stop();
    m_editor = editor;
    if (editor) {
        m_connections << connect(
            editor, &CodeEditor::textChanged, m_timer, [this] { m_timer->start(); });
        m_connections << connect(
            editor, &CodeEditor::symbolsOverrideChanged, this, &SymbolPanel::rebuild);
    }
    rebuild();
}

void SymbolPanel::rebuild()
{
    m_list->clear();
    if (!m_editor) {
        m_pages->setCurrentIndex(1);
        return;
    }
    QList<codeoutline::Symbol> symbols;
    if (!m_editor->symbolsOverride(&symbols))
        symbols = symbolsOf(m_editor->allText(), m_editor->languageKey());
    for (const codeoutline::Symbol &symbol : std::as_const(symbols)) {
        const int levels = qBound(0, symbol.depth, kMaxIndentLevels);
        auto *item = new QListWidgetItem(QString(levels * 3, QLatin1Char(' ')) + symbol.name);
        item->setData(Qt::UserRole, symbol.line);
        item->setToolTip(tr("Linha %1").arg(symbol.line + 1));
        m_list->addItem(item);
    }
    m_pages->setCurrentIndex(symbols.isEmpty() ? 1 : 0);
}
