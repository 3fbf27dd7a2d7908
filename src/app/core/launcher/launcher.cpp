#include "app/core/launcher/launcher.h"

#include "app/core/launcher/launcheritemdelegate.h"
#include "app/runtime/askaction.h"
#include "app/store/store.h"
#include "app/themes/uistyle.h"
#include "window/icons/icons.h"
#include "window/session/sessioncontroller.h"
#include "window/tree/filelist.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kWorkspaceLimit = 50;

QString absolute(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

// The lightness above which the launcher counts as drawn on a light theme.
bool isLightTheme(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightness() > 127;
}

} // namespace

Launcher::Launcher(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Orvelle"));
    setWindowIcon(icons::icon(QStringLiteral("orvelle")));
    resize(520, 500);

    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(tr("Espaços"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);

    m_dueBadge = new QLabel(this);
    m_dueBadge->setObjectName(QStringLiteral("launcherDueBadge"));
    m_dueBadge->hide();
    layout->addWidget(m_dueBadge);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("launcherSearch"));
    m_search->setPlaceholderText(tr("Pesquisar por nome ou caminho..."));
    m_search->setClearButtonEnabled(true);
    m_search->addAction(icons::icon(QStringLiteral("magnifier")), QLineEdit::LeadingPosition);
    m_search->installEventFilter(this);
    connect(m_search, &QLineEdit::textChanged, this, &Launcher::applyFilter);
    layout->addWidget(m_search);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("launcherList"));
    m_list->setAlternatingRowColors(true);
    m_list->setItemDelegate(new LauncherItemDelegate(m_list));
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QListWidget::itemActivated, this, &Launcher::activateItem);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &Launcher::activateItem);
    connect(m_list, &QWidget::customContextMenuRequested, this, &Launcher::showContextMenu);
    layout->addWidget(m_list, 1);

    auto *buttons = new QHBoxLayout;
    auto *open = new QPushButton(tr("Abrir pasta..."), this);
    open->setObjectName(QStringLiteral("launcherOpenBtn"));
    uistyle::setPrimaryButton(open, true);
    connect(open, &QPushButton::clicked, this, &Launcher::newWindowRequested);
    buttons->addWidget(open);
    m_cloneButton = new QPushButton(
        icons::icon(QStringLiteral("folder-down")), tr("Clonar repositório Git..."), this);
    m_cloneButton->setObjectName(QStringLiteral("launcherCloneBtn"));
    connect(m_cloneButton, &QPushButton::clicked, this, &Launcher::cloneRequested);
    buttons->addWidget(m_cloneButton);
    m_dailyButton
        = new QPushButton(icons::icon(QStringLiteral("calendar-month")), tr("Nota de hoje"), this);
    m_dailyButton->setObjectName(QStringLiteral("launcherDailyBtn"));
    connect(m_dailyButton, &QPushButton::clicked, this, &Launcher::dailyNoteRequested);
    buttons->addWidget(m_dailyButton);
    m_captureButton
        = new QPushButton(icons::icon(QStringLiteral("pencil")), tr("Captura rápida..."), this);
    m_captureButton->setObjectName(QStringLiteral("launcherCaptureBtn"));
    connect(m_captureButton, &QPushButton::clicked, this, &Launcher::quickCaptureRequested);
    buttons->addWidget(m_captureButton);
    buttons->addStretch();
    auto *quit = new QPushButton(tr("Sair"), this);
    quit->setObjectName(QStringLiteral("launcherQuitBtn"));
    quit->setProperty("zuRole", QStringLiteral("quiet"));
    connect(quit, &QPushButton::clicked, this, &Launcher::quitRequested);
    buttons->addWidget(quit);
    layout->addLayout(buttons);
}

QString Launcher::markerText(bool gitEnabled, bool mcpEnabled)
{
    QStringList parts;
    if (gitEnabled)
        parts << QStringLiteral("Git");
    if (mcpEnabled)
        parts << QStringLiteral("MCP");
    return parts.join(QStringLiteral(" · "));
}

bool Launcher::isHintRow(const QListWidgetItem *item)
{
    return item && item->data(PathRole).toString().isEmpty()
           && !item->data(StandaloneRole).toBool();
}

void Launcher::setOffered(bool clone, bool dailyNote, bool quickCapture)
{
    m_cloneButton->setVisible(clone);
    m_dailyButton->setVisible(dailyNote);
    m_captureButton->setVisible(quickCapture);
}

void Launcher::setEntries(const QStringList &openPaths, bool looseFilesOpen)
{
    if (&openPaths != &m_openPaths) {
        QStringList paths;
        for (const QString &p : openPaths) {
            if (!p.isEmpty())
                paths << absolute(p);
        }
        m_openPaths = paths;
    }
    m_looseFilesOpen = looseFilesOpen;

    QList<Entry> rows;
    const int savedTabs = SessionController::savedTabCount();
    if (looseFilesOpen || savedTabs > 0) {
        Entry loose;
        loose.name = tr("Arquivos avulsos");
        loose.open = looseFilesOpen;
        loose.standalone = true;
        loose.subtitle = looseFilesOpen ? tr("Janela aberta")
                                        : tr("%n aba(s) guardada(s)", nullptr, savedTabs);
        rows << loose;
    }
    for (const Store::RecentWorkspace &w : Store::instance().recentWorkspaces(kWorkspaceLimit)) {
        Entry row;
        row.path = w.path;
        row.name = w.name.isEmpty() ? QFileInfo(w.path).fileName() : w.name;
        row.gitEnabled = w.gitEnabled;
        row.mcpEnabled = w.mcpEnabled;
        row.pinned = w.pinned;
        row.open = m_openPaths.contains(absolute(w.path));
        rows << row;
    }
    fillList(rows);
    m_search->clear();
}

void Launcher::refresh()
{
    setEntries(m_openPaths, m_looseFilesOpen);
}

void Launcher::fillList(const QList<Entry> &rows)
{
    m_list->clear();
    int current = -1;
    for (const Entry &row : rows) {
        auto *item = new QListWidgetItem(row.name, m_list);
        item->setData(PathRole, row.path);
        item->setData(NameRole, row.name);
        item->setData(MarkersRole, markerText(row.gitEnabled, row.mcpEnabled));
        item->setData(PinnedRole, row.pinned);
        item->setData(OpenRole, row.open);
        item->setData(StandaloneRole, row.standalone);
        item->setData(SubtitleRole, row.subtitle);
        if (row.standalone) {
            item->setToolTip(
                tr("Arquivos abertos pelo gerenciador de arquivos (\"Abrir com\"). Não "
                   "pertencem a um espaço: ficam numa janela própria, com sessão "
                   "própria."));
        } else {
            QStringList tip{QDir::toNativeSeparators(row.path)};
            if (row.gitEnabled)
                tip << tr("Git: versionamento ligado neste espaço.");
            if (row.mcpEnabled)
                tip << tr("MCP: as CLIs de IA podem ler e editar este espaço.");
            if (row.open)
                tip << tr("Janela aberta.");
            if (row.pinned)
                tip << tr("Fixado no topo.");
            item->setToolTip(tip.join(QLatin1Char('\n')));
            if (current < 0)
                current = m_list->row(item);
        }
    }
    if (rows.isEmpty()) {
        auto *hint = new QListWidgetItem(
            tr("Nenhum espaço recente.\nUse \"Abrir pasta...\" para começar."), m_list);
        hint->setFlags(Qt::NoItemFlags);
    } else {
        m_list->setCurrentRow(current >= 0 ? current : 0);
    }
    applyFilter(m_search->text());
}

void Launcher::applyFilter(const QString &text)
{
    const QString needle = text.trimmed();
    QListWidgetItem *firstShown = nullptr;
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem *item = m_list->item(i);
        bool shown;
        if (isHintRow(item)) {
            shown = needle.isEmpty();
        } else {
            shown = needle.isEmpty()
                    || item->data(NameRole).toString().contains(needle, Qt::CaseInsensitive)
                    || item->data(PathRole).toString().contains(needle, Qt::CaseInsensitive);
        }
        item->setHidden(!shown);
        if (shown && !firstShown && !isHintRow(item))
            firstShown = item;
    }
    QListWidgetItem *current = m_list->currentItem();
    if (firstShown && (!current || current->isHidden()))
        m_list->setCurrentItem(firstShown);
}

void Launcher::activateItem(QListWidgetItem *item)
{
    if (!item)
        return;
    if (item->data(StandaloneRole).toBool()) {
        emit standaloneRequested();
        return;
    }
    const QString path = item->data(PathRole).toString();
    if (!path.isEmpty())
        emit openRequested(path);
}

bool Launcher::isSelectableRow(const QListWidgetItem *item) const
{
    return item && !item->isHidden() && !item->data(PathRole).toString().isEmpty();
}

bool Launcher::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_search || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        QListWidgetItem *target = m_list->currentItem();
        if (!target || target->isHidden()) {
            target = nullptr;
            for (int i = 0; i < m_list->count() && !target; ++i) {
                QListWidgetItem *item = m_list->item(i);
                if (!item->isHidden() && !isHintRow(item))
                    target = item;
            }
        }
        activateItem(target);
        return true;
    }
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        const int step = key == Qt::Key_Up ? -1 : 1;
        for (int row = m_list->currentRow() + step; row >= 0 && row < m_list->count();
             row += step) {
            if (isSelectableRow(m_list->item(row))) {
                m_list->setCurrentRow(row);
                break;
            }
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Launcher::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        if (!m_search->text().isEmpty())
            m_search->clear();
        else
            hide();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Launcher::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_search->setFocus();
    m_search->selectAll();
}

void Launcher::showContextMenu(const QPoint &pos)
{
    QListWidgetItem *item = m_list->itemAt(pos);
    QMenu menu(this);
    menu.setToolTipsVisible(true);
    fillRowMenu(&menu, item);
    if (!menu.isEmpty())
        menu.exec(m_list->viewport()->mapToGlobal(pos));
}

void Launcher::fillRowMenu(QMenu *menu, QListWidgetItem *item)
{
    if (!item)
        return;
    const QString path = item->data(PathRole).toString();
    if (path.isEmpty())
        return;
    const bool pinned = item->data(PinnedRole).toBool();
    QAction *pin = menu->addAction(icons::icon(QStringLiteral("bookmark")),
                                   pinned ? tr("Desafixar do topo") : tr("Fixar no topo"));
    connect(pin, &QAction::triggered, this, [this, path, pinned] {
        Store::instance().setPinned(path, !pinned);
        refresh();
    });
    filelist::addRevealInExplorer(menu, path);
    QAction *copy
        = menu->addAction(icons::icon(QStringLiteral("document-copy.png")), tr("Copiar caminho"));
    connect(copy, &QAction::triggered, this, [path] {
        QGuiApplication::clipboard()->setText(QDir::toNativeSeparators(path));
    });
    menu->addSeparator();
    QAction *remove = menu->addAction(icons::icon(QStringLiteral("remove-from-list")),
                                      tr("Remover da lista..."));
    connect(remove, &QAction::triggered, this, [this, path] {
        QMessageBox *box
            = askaction::makeBox(this,
                                 tr("Remover da lista"),
                                 tr("Remover \"%1\" da lista?\n\nA pasta NÃO é apagada do disco, "
                                    "mas o Orvelle esquece a sessão de abas e as opções de "
                                    "Git/MCP dela.")
                                     .arg(QDir::toNativeSeparators(path)),
                                 tr("Remover"),
                                 askaction::Destructive,
                                 QMessageBox::Question);
        if (!askaction::exec(box))
            return;
        Store::instance().removeWorkspace(path);
        refresh();
    });
}

void Launcher::setDueCounts(int dueToday, int overdue)
{
    if (dueToday <= 0 && overdue <= 0) {
        m_dueBadge->hide();
        return;
    }
    QStringList parts;
    if (dueToday > 0)
        parts << tr("%n tarefa(s) vencem hoje", nullptr, dueToday);
    if (overdue > 0)
        parts << tr("%n atrasada(s)", nullptr, overdue);
    const bool light = isLightTheme(palette());
    QColor color;
    if (overdue > 0)
        color = light ? QColor(198, 40, 40) : QColor(229, 115, 115);
    else
        color = light ? QColor(160, 96, 0) : QColor(255, 213, 79);
    m_dueBadge->setText(parts.join(QStringLiteral(" · ")));
    m_dueBadge->setStyleSheet(QStringLiteral("color:%1; font-weight:600;").arg(color.name()));
    m_dueBadge->show();
}
