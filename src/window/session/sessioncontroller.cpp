#include "window/session/sessioncontroller.h"

#include "app/files/filekind.h"
#include "app/store/store.h"
#include "window/viewapi/ifiletab.h"
#include "window/session/iwindowhost.h"
#include "window/tabs/lazytab.h"
#include "window/tabs/panemanager.h"
#include "window/tabs/tesseltabbar.h"
#include "window/tabs/tesseltabwidget.h"
#include "window/fileops/workspacecopy.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kOpenFiles = QStringLiteral("openFiles");
const QString kActive = QStringLiteral("active");
// The current tab by what it shows; the index alone shifts when files went missing.
const QString kActivePath = QStringLiteral("activePath");
const QString kActiveScratchpad = QStringLiteral("activeScratchpad");
const QString kScratchpads = QStringLiteral("scratchpads");
const QString kPinned = QStringLiteral("pinned");
const QString kTabColors = QStringLiteral("tabColors");
const QString kViewState = QStringLiteral("viewState");
const QString kLayout = QStringLiteral("layout");
const QString kFileViewMode = QStringLiteral("fileViewMode");
const QString kShowHidden = QStringLiteral("showHidden");
const QString kTreeSort = QStringLiteral("treeSort");
const QString kTreeSortDesc = QStringLiteral("treeSortDesc");
const QString kSearchGlobs = QStringLiteral("searchGlobs");
const QString kFileColors = QStringLiteral("fileColors");
const QString kFavorites = QStringLiteral("favorites");
const QString kRecentsHidden = QStringLiteral("recentsHidden");
const QString kTerminals = QStringLiteral("terminals");
const QString kAiChat = QStringLiteral("aiChat");
const QString kAiChoices = QStringLiteral("aiChoices");
const QString kExplorerSession = QStringLiteral("explorerSession");
const QString kLastFolder = QStringLiteral("lastFolder");
const QString kRecentFiles = QStringLiteral("recentFiles");
const QString kDbObjectPrefix = QStringLiteral("orvelle://dbobject?");
const QString kProjectMarker = QStringLiteral("/.orvelle-project.json");

constexpr int kRecentFileLimit = 15;
constexpr int kRecentFolderLimit = 12;
constexpr int kStatusTimeout = 4000;

QString compact(const QJsonObject &object)
{
    return object.isEmpty()
               ? QString()
               : QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QJsonObject parseObject(const QString &text)
{
    if (text.isEmpty())
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    return document.isObject() ? document.object() : QJsonObject();
}

QStringList nonEmptyStrings(const QJsonValue &value)
{
    QStringList list;
    for (const QJsonValue &entry : value.toArray()) {
        const QString text = entry.toString();
        if (!text.isEmpty())
            list.append(text);
    }
    return list;
}

QJsonObject stripViewState(QJsonObject state)
{
    state.remove(QStringLiteral("engine"));
    state.remove(QStringLiteral("webScroll"));
    return state;
}

int thousandths(int part, int total)
{
    return int(std::floor(part * 1000.0 / total + 0.5));
}

QString sortName(int key)
{
    switch (key) {
    case 1:
        return QStringLiteral("modified");
    case 2:
        return QStringLiteral("size");
    case 3:
        return QStringLiteral("type");
    default:
        return QStringLiteral("name");
    }
}

int sortFromName(const QString &name)
{
    if (name == QLatin1String("modified"))
        return 1;
    if (name == QLatin1String("size"))
        return 2;
    if (name == QLatin1String("type"))
        return 3;
    return 0;
}

bool hasZucSuffix(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("zuc"), Qt::CaseInsensitive) == 0;
}

} // namespace

// RootMove

QString RootMove::mapPath(const QString &path) const
{
    // Links of the program's own scheme are not file paths.
    if (path.isEmpty() || path.contains(QLatin1String("://")))
        return path;
    const QString absolute = QDir::fromNativeSeparators(QFileInfo(path).absoluteFilePath());
    if (absolute == oldRoot)
        return newRoot;
    if (absolute.startsWith(oldRoot + u'/'))
        return newRoot + absolute.mid(oldRoot.size());
    return path;
}

QJsonObject RootMove::mapSession(const QJsonObject &record) const
{
    QJsonObject mapped = record;
    auto mapList = [this](const QJsonValue &value) {
        QJsonArray out;
        for (const QJsonValue &entry : value.toArray())
            out.append(entry.isString() ? QJsonValue(mapPath(entry.toString())) : entry);
        return out;
    };
    auto mapKeys = [this](const QJsonValue &value) {
        QJsonObject out;
        const QJsonObject in = value.toObject();
        for (auto it = in.begin(); it != in.end(); ++it)
            out.insert(mapPath(it.key()), it.value());
        return out;
    };
    for (const QString &key : {kOpenFiles, kPinned, kFavorites, kRecentsHidden}) {
        if (mapped.value(key).isArray())
            mapped.insert(key, mapList(mapped.value(key)));
    }
    for (const QString &key : {kTabColors, kViewState, kFileColors}) {
        if (mapped.value(key).isObject())
            mapped.insert(key, mapKeys(mapped.value(key)));
    }
    if (mapped.value(kActivePath).isString())
        mapped.insert(kActivePath, mapPath(mapped.value(kActivePath).toString()));
    if (mapped.value(kTerminals).isArray()) {
        QJsonArray terminals;
        for (const QJsonValue &entry : mapped.value(kTerminals).toArray()) {
            QJsonObject terminal = entry.toObject();
            if (terminal.value(QStringLiteral("cwd")).isString())
                terminal.insert(QStringLiteral("cwd"),
                                mapPath(terminal.value(QStringLiteral("cwd")).toString()));
            terminals.append(entry.isObject() ? QJsonValue(terminal) : entry);
        }
        mapped.insert(kTerminals, terminals);
    }
    const QJsonObject layout = mapped.value(kLayout).toObject();
    if (!layout.isEmpty()) {
        QJsonArray rows;
        for (const QJsonValue &rowValue : layout.value(QStringLiteral("rows")).toArray()) {
            QJsonObject row = rowValue.toObject();
            QJsonArray panes;
            for (const QJsonValue &paneValue : row.value(QStringLiteral("panes")).toArray()) {
                QJsonObject pane = paneValue.toObject();
                if (pane.contains(QStringLiteral("files")))
                    pane.insert(QStringLiteral("files"),
                                mapList(pane.value(QStringLiteral("files"))));
                panes.append(pane);
            }
            row.insert(QStringLiteral("panes"), panes);
            rows.append(row);
        }
        QJsonObject newLayout = layout;
        newLayout.insert(QStringLiteral("rows"), rows);
        mapped.insert(kLayout, newLayout);
    }
    return mapped;
}

// SessionController

SessionController::SessionController(IWindowHost *host, QObject *parent)
    : QObject(parent)
    , m_host(host)
{}

SessionController::~SessionController() = default;

QString SessionController::currentRoot() const
{
    return m_host->rootPath();
}

QJsonObject SessionController::storedAiChoices(const QString &root) const
{
    if (root.isEmpty() || !m_host->store())
        return {};
    return parseObject(m_host->store()->workspaceSession(root)).value(kAiChoices).toObject();
}

bool SessionController::isRestorable(const QString &path)
{
    if (filekind::isGraphPath(path) || path.startsWith(QLatin1String("\\\\"))
        || path.startsWith(QLatin1String("//")))
        return true;
    return QFileInfo::exists(path);
}

QJsonObject SessionController::mainPaneSnapshot() const
{
    TesselTabWidget *main = m_host->mainTabWidget();
    TesselTabBar *bar = TesselTabWidget::barOf(main);
    QJsonArray openFiles;
    QStringList listed;
    QJsonObject tabColors;
    QJsonArray pinned;
    QJsonObject viewState;
    QString activePath;
    for (int i = 0; i < main->count(); ++i) {
        QWidget *page = main->widget(i);
        const QString path = m_host->tabDocumentPath(page);
        if (path.isEmpty())
            continue;
        openFiles.append(path);
        listed.append(path);
        if (i == main->currentIndex())
            activePath = path;
        const QColor colour = bar ? bar->tabColor(i) : QColor();
        if (colour.isValid())
            tabColors.insert(path, colour.name());
        if (bar && bar->isPinned(i))
            pinned.append(path);
        if (auto *tab = dynamic_cast<IFileTab *>(page)) {
            const QJsonObject state = stripViewState(tab->fileTabViewState());
            if (!state.isEmpty())
                viewState.insert(path, state);
        }
    }
    QJsonArray scratchpads;
    int activeScratchpad = -1;
    for (QTabWidget *pane : m_host->allTabWidgets()) {
        for (int i = 0; i < pane->count(); ++i) {
            QWidget *page = pane->widget(i);
            if (!m_host->isScratchpad(page))
                continue;
            const QString text = m_host->scratchpadText(page);
            if (text.isEmpty())
                continue;
            if (pane == main && i == main->currentIndex())
                activeScratchpad = int(scratchpads.size());
            scratchpads.append(text);
        }
    }
    for (const QString &kept : m_keptPaths) {
        if (!listed.contains(kept)) {
            openFiles.append(kept);
            listed.append(kept);
        }
    }

    QJsonObject record;
    if (!openFiles.isEmpty()) {
        record.insert(kOpenFiles, openFiles);
        record.insert(kActive, main->currentIndex());
    }
    if (!activePath.isEmpty())
        record.insert(kActivePath, activePath);
    if (activeScratchpad >= 0)
        record.insert(kActiveScratchpad, activeScratchpad);
    if (!scratchpads.isEmpty())
        record.insert(kScratchpads, scratchpads);
    if (!pinned.isEmpty())
        record.insert(kPinned, pinned);
    if (!tabColors.isEmpty())
        record.insert(kTabColors, tabColors);
    if (!viewState.isEmpty())
        record.insert(kViewState, viewState);
    return record;
}

QJsonObject SessionController::sessionRecord()
{
    QJsonObject record = mainPaneSnapshot();
    const QJsonObject layout = layoutSnapshot(record);
    if (!layout.isEmpty())
        record.insert(kLayout, layout);

    const FileTreeState tree = m_host->fileTreeState();
    if (tree.viewMode != 0)
        record.insert(kFileViewMode, tree.viewMode);
    if (tree.showHidden)
        record.insert(kShowHidden, true);
    if (tree.sortKey != 0)
        record.insert(kTreeSort, sortName(tree.sortKey));
    if (tree.sortDescending)
        record.insert(kTreeSortDesc, true);
    if (!tree.fileColors.isEmpty()) {
        QJsonObject colours;
        for (auto it = tree.fileColors.cbegin(); it != tree.fileColors.cend(); ++it)
            colours.insert(it.key(), it.value().name());
        record.insert(kFileColors, colours);
    }
    const QString globs = m_host->searchGlobs().trimmed();
    if (!globs.isEmpty())
        record.insert(kSearchGlobs, globs);
    if (m_host->hasFavoritesPanel()) {
        const QStringList favorites = m_host->favorites();
        if (!favorites.isEmpty())
            record.insert(kFavorites, QJsonArray::fromStringList(favorites));
        const QStringList hidden = m_host->hiddenRecents();
        if (!hidden.isEmpty())
            record.insert(kRecentsHidden, QJsonArray::fromStringList(hidden));
    }
    if (m_host->hasTerminalController()) {
        const QJsonArray terminals
            = QJsonDocument::fromJson(m_host->sessionTerminalsJson().toUtf8()).array();
        if (!terminals.isEmpty())
            record.insert(kTerminals, terminals);
    }
    if (!record.contains(kTerminals) && !m_keptTerminals.isEmpty())
        record.insert(kTerminals, m_keptTerminals);
    if (m_host->aiChatPanel()) {
        const QJsonObject chat = aiChatSnapshot();
        if (!chat.isEmpty())
            record.insert(kAiChat, chat);
    } else if (!m_keptAiChat.isEmpty() && !m_host->aiChatFeatureEnabled()) {
        record.insert(kAiChat, m_keptAiChat);
    }
    return record;
}

void SessionController::saveSession()
{
    const QString root = currentRoot();
    if (root.isEmpty() || !m_host->store())
        return;
    QJsonObject record = sessionRecord();
    const QJsonObject choices = storedAiChoices(root);
    if (!choices.isEmpty())
        record.insert(kAiChoices, choices);
    m_host->store()->setWorkspaceSession(root, compact(record));
}

void SessionController::saveExplorerSession()
{
    if (Store *store = m_host->store())
        store->setValue(kExplorerSession, compact(mainPaneSnapshot()));
}

void SessionController::restoreExplorerSession()
{
    Store *store = m_host->store();
    if (!store)
        return;
    const QString text = store->value(kExplorerSession).toString();
    if (!text.isEmpty())
        restoreMainTabs(parseObject(text));
}

int SessionController::savedTabCount(const QString &explorerSessionText)
{
    const QJsonObject record = parseObject(explorerSessionText);
    return int(record.value(kOpenFiles).toArray().size()
               + record.value(kScratchpads).toArray().size());
}

int SessionController::savedTabCount()
{
    return savedTabCount(Store::instance().value(kExplorerSession).toString());
}

void SessionController::selectByPath(TesselTabWidget *pane, const QString &path)
{
    if (!pane || path.isEmpty())
        return;
    for (int i = 0; i < pane->count(); ++i) {
        if (m_host->tabDocumentPath(pane->widget(i)) == path) {
            pane->setCurrentIndex(i);
            return;
        }
    }
}

void SessionController::restoreMainTabs(const QJsonObject &record)
{
    m_keptPaths.clear();
    TesselTabWidget *main = m_host->mainTabWidget();
    struct DbEntry
    {
        QString key;
        int insertAt = 0;
    };
    QList<DbEntry> dbObjects;
    QStringList connections;
    QList<QPointer<QWidget>> scratchPages;
    {
        const QSignalBlocker blocker(main);
        for (const QJsonValue &value : record.value(kOpenFiles).toArray()) {
            const QString entry = value.toString();
            const bool dbObject = entry.startsWith(kDbObjectPrefix);
            const bool zuc = hasZucSuffix(entry);
            if (!m_host->isEnabledForPath(entry)
                && (dbObject || zuc || (!entry.isEmpty() && QFileInfo(entry).isDir()))) {
                if (dbObject || QFileInfo::exists(entry))
                    m_keptPaths.append(entry);
                continue;
            }
            if (zuc) {
                if (QFileInfo::exists(entry))
                    connections.append(entry);
            } else if (dbObject) {
                dbObjects.append({entry, int(dbObjects.size()) + main->count()});
            } else if (!entry.isEmpty() && isRestorable(entry)) {
                m_host->openInMainPane(entry);
            }
        }
        for (const QJsonValue &value : record.value(kScratchpads).toArray())
            scratchPages.append(m_host->openScratchpad(value.toString(), false));
    }

    const QString activePath = record.value(kActivePath).toString();
    QPointer<QWidget> window = m_host->hostWindow();
    QPointer<SessionController> self = this;
    if (!dbObjects.isEmpty()) {
        QTimer::singleShot(0, window, [this, self, dbObjects, activePath] {
            if (!self)
                return;
            for (const DbEntry &entry : dbObjects) {
                m_host->openDbObjectFromKey(entry.key, true, entry.insertAt);
                if (entry.key == activePath)
                    selectByPath(m_host->mainTabWidget(), activePath);
            }
        });
    }
    if (!connections.isEmpty()) {
        QTimer::singleShot(0, window, [this, self, connections, activePath] {
            if (!self)
                return;
            for (const QString &path : connections) {
                m_host->openZucConnection(path, true);
                if (path == activePath)
                    selectByPath(m_host->mainTabWidget(), activePath);
            }
        });
    }

    if (main->count() == 0)
        return;
    applyTabState(main, record);

    int current = -1;
    if (record.contains(kActivePath) || record.contains(kActiveScratchpad)) {
        for (int i = 0; i < main->count() && current < 0 && !activePath.isEmpty(); ++i) {
            if (m_host->tabDocumentPath(main->widget(i)) == activePath)
                current = i;
        }
        const int scratch = record.value(kActiveScratchpad).toInt(-1);
        if (current < 0 && scratch >= 0 && scratch < scratchPages.size()
            && scratchPages.at(scratch))
            current = main->indexOf(scratchPages.at(scratch));
    } else {
        current = record.value(kActive).toInt(-1);
    }
    if (current < 0 || current >= main->count())
        current = 0;
    {
        const QSignalBlocker blocker(main);
        main->setCurrentIndex(current);
    }
    m_host->onPaneCurrentChanged(main, current);
    m_host->noteCurrentView(main->widget(current));
    m_host->updateScrollSync();
    m_host->refreshTabStatus();
    m_host->updateActionStates();
    m_host->updateTitle();
    m_host->refreshTreeOpenMarks();
}

void SessionController::applyTabState(QTabWidget *pane, const QJsonObject &record)
{
    const QJsonObject colours = record.value(kTabColors).toObject();
    const QJsonObject states = record.value(kViewState).toObject();
    const QStringList pinnedList = nonEmptyStrings(record.value(kPinned));
    const QSet<QString> pinned(pinnedList.cbegin(), pinnedList.cend());
    if (colours.isEmpty() && states.isEmpty() && pinned.isEmpty())
        return;
    TesselTabBar *bar = TesselTabWidget::barOf(pane);
    for (int i = 0; i < pane->count(); ++i) {
        QWidget *page = pane->widget(i);
        const QString path = m_host->tabDocumentPath(page);
        if (path.isEmpty())
            continue;
        const QString colour = colours.value(path).toString();
        if (bar && !colour.isEmpty())
            bar->setTabColor(i, QColor::isValidColorName(colour) ? QColor(colour) : QColor());
        if (auto *lazy = qobject_cast<LazyTab *>(page)) {
            const QJsonObject state = states.value(lazy->filePath()).toObject();
            if (!state.isEmpty())
                lazy->setViewState(state);
        }
        if (bar && pinned.contains(path))
            bar->setPinned(i, true);
    }
}

void SessionController::restoreSession(const QString &root)
{
    m_keptPaths.clear();
    m_keptTerminals = QJsonArray();
    Store *store = m_host->store();
    const QString text = store ? store->workspaceSession(root) : QString();
    const QJsonObject record = parseObject(text);

    FileTreeState tree;
    tree.viewMode = qBound(0, record.value(kFileViewMode).toInt(0), 2);
    tree.showHidden = record.value(kShowHidden).toBool(false);
    const QJsonObject colours = record.value(kFileColors).toObject();
    for (auto it = colours.begin(); it != colours.end(); ++it) {
        QString key = it.key();
        key.replace(u'\\', u'/');
        tree.fileColors.insert(key, QColor(it.value().toString()));
    }
    tree.sortKey = sortFromName(record.value(kTreeSort).toString());
    tree.sortDescending = record.value(kTreeSortDesc).toBool(false);
    m_host->setFileTreeState(tree);
    if (m_host->hasFavoritesPanel()) {
        m_host->setFavoritesRoot(root);
        m_host->setFavorites(nonEmptyStrings(record.value(kFavorites)));
        m_host->setHiddenRecents(nonEmptyStrings(record.value(kRecentsHidden)));
    }
    m_host->applyTreeState();
    m_host->setSearchGlobs(record.value(kSearchGlobs).toString());
    m_keptAiChat = QJsonObject();
    m_sizes = SplitterSizes();
    if (text.isEmpty())
        return;

    const LayoutPlan plan = parseLayout(record);
    if (!plan.extraFiles.isEmpty()) {
        QJsonObject copy = record;
        QJsonArray files = record.value(kOpenFiles).toArray();
        for (const QString &extra : plan.extraFiles) {
            if (!files.contains(extra))
                files.append(extra);
        }
        copy.insert(kOpenFiles, files);
        restoreMainTabs(copy);
    } else {
        restoreMainTabs(record);
    }
    restorePanes(plan, record);
    restoreAiChat(record, plan);

    const QJsonArray terminals = record.value(kTerminals).toArray();
    if (!terminals.isEmpty()) {
        if (!m_host->terminalFeatureEnabled())
            m_keptTerminals = terminals;
        else
            m_host->restoreSessionTerminals(
                QString::fromUtf8(QJsonDocument(terminals).toJson(QJsonDocument::Compact)));
    }

    TesselTabWidget *terminal = m_host->terminalTabWidget();
    if (terminal && plan.valid && !plan.terminalRow.panes.isEmpty()
        && !plan.terminalRow.panes.first().activePath.isEmpty()) {
        const QString active = plan.terminalRow.panes.first().activePath;
        for (int i = 0; i < terminal->count(); ++i) {
            if (m_host->tabDocumentPath(terminal->widget(i)) != active)
                continue;
            {
                const QSignalBlocker blocker(terminal);
                terminal->setCurrentIndex(i);
            }
            m_host->onPaneCurrentChanged(terminal, i);
            break;
        }
    }
    if (plan.valid)
        scheduleSplitterSizes(plan);
}

// The pane layout.

QJsonObject SessionController::layoutSnapshot(QJsonObject &record) const
{
    QSplitter *rowsSplitter = m_host->paneRows();
    TesselTabWidget *main = m_host->mainTabWidget();
    bool worth = false;
    for (TesselTabWidget *pane : PaneManager::allPanes(rowsSplitter)) {
        if (pane == main)
            continue;
        if (pane->count() > 0 || (pane->parentWidget() && !pane->parentWidget()->isHidden()))
            worth = true;
    }
    if (!worth)
        return {};

    QJsonObject tabColors = record.value(kTabColors).toObject();
    QJsonObject viewState = record.value(kViewState).toObject();
    QJsonArray pinned = record.value(kPinned).toArray();
    QSet<QString> listed;
    for (const QJsonValue &value : record.value(kOpenFiles).toArray())
        listed.insert(value.toString());

    const QList<QSplitter *> rowList = PaneManager::rowSplittersOf(rowsSplitter);
    const QList<int> rowSizes = rowsSplitter->sizes();
    int total = 0;
    for (QSplitter *row : rowList) {
        const int at = rowsSplitter->indexOf(row);
        if (!row->isHidden() && at >= 0 && at < rowSizes.size())
            total += rowSizes.at(at);
    }

    QJsonArray rows;
    for (QSplitter *row : rowList) {
        QJsonObject rowObject;
        const bool terminal = row == m_host->terminalArea();
        if (terminal)
            rowObject.insert(QStringLiteral("terminals"), true);
        const int at = rowsSplitter->indexOf(row);
        if (!row->isHidden() && total > 0 && at >= 0 && at < rowSizes.size())
            rowObject.insert(QStringLiteral("size"), thousandths(rowSizes.at(at), total));
        const QList<int> paneSizes = row->sizes();
        int rowTotal = 0;
        for (int size : paneSizes)
            rowTotal += size;

        QJsonArray panes;
        for (TesselTabWidget *pane : PaneManager::panesOf(row)) {
            QJsonObject paneObject;
            const int index = row->indexOf(pane);
            if (rowTotal > 0 && index >= 0 && index < paneSizes.size())
                paneObject.insert(QStringLiteral("size"),
                                  thousandths(paneSizes.at(index), rowTotal));
            if (pane != main) {
                TesselTabBar *bar = TesselTabWidget::barOf(pane);
                QJsonArray files;
                int active = -1;
                for (int i = 0; i < pane->count(); ++i) {
                    QWidget *page = pane->widget(i);
                    const QString path = m_host->tabDocumentPath(page);
                    if (path.isEmpty() || listed.contains(path))
                        continue;
                    listed.insert(path);
                    if (i == pane->currentIndex())
                        active = int(files.size());
                    files.append(path);
                    const QColor colour = bar ? bar->tabColor(i) : QColor();
                    if (colour.isValid())
                        tabColors.insert(path, colour.name());
                    if (bar && bar->isPinned(i))
                        pinned.append(path);
                    if (auto *tab = dynamic_cast<IFileTab *>(page)) {
                        const QJsonObject state = stripViewState(tab->fileTabViewState());
                        if (!state.isEmpty())
                            viewState.insert(path, state);
                    }
                }
                if (!files.isEmpty()) {
                    paneObject.insert(QStringLiteral("files"), files);
                    if (active >= 0)
                        paneObject.insert(QStringLiteral("active"), active);
                }
                if (pane->count() == 0 && !terminal)
                    paneObject.insert(QStringLiteral("empty"), true);
            }
            panes.append(paneObject);
        }
        rowObject.insert(QStringLiteral("panes"), panes);
        rows.append(rowObject);
    }

    if (!tabColors.isEmpty())
        record.insert(kTabColors, tabColors);
    if (!pinned.isEmpty())
        record.insert(kPinned, pinned);
    if (!viewState.isEmpty())
        record.insert(kViewState, viewState);
    return QJsonObject{{QStringLiteral("v"), 1}, {QStringLiteral("rows"), rows}};
}

QJsonObject SessionController::aiChatSnapshot() const
{
    QWidget *panel = m_host->aiChatPanel();
    if (!panel)
        return {};
    QJsonObject chat;
    const QString id = m_host->aiChatConversationId(panel);
    if (!id.isEmpty())
        chat.insert(QStringLiteral("chatId"), id);
    QTabWidget *pane = m_host->paneOf(panel);
    const int row = PaneManager::rowIndexOf(m_host->paneRows(), pane);
    const int column = PaneManager::columnIndex(pane);
    QSplitter *terminal = m_host->terminalArea();
    if (pane && pane == m_host->mainTabWidget())
        chat.insert(QStringLiteral("pane"), QStringLiteral("main"));
    else if (pane && terminal && pane->parentWidget() == terminal)
        chat.insert(QStringLiteral("pane"),
                    column == 0 ? QStringLiteral("bottom") : QStringLiteral("bottomRight"));
    if (row >= 0 && column >= 0) {
        chat.insert(QStringLiteral("paneRow"), row);
        chat.insert(QStringLiteral("paneCol"), column);
    }
    return chat;
}

int SessionController::readSize(const QJsonObject &object)
{
    if (!object.value(QStringLiteral("size")).isDouble())
        return -1;
    const int size = object.value(QStringLiteral("size")).toInt(-1);
    return size < 0 ? -1 : qMin(size, 1000);
}

LayoutPlan SessionController::parseLayout(const QJsonObject &record) const
{
    LayoutPlan plan;
    const QJsonObject layout = record.value(kLayout).toObject();
    if (layout.value(QStringLiteral("v")).toInt(0) != 1)
        return plan;
    plan.valid = true;
    PaneManager *panes = m_host->paneManager();
    const int maxRows = qMax(1, panes->maxRows());
    plan.mainColumns = qMax(1, panes->maxColumns(m_host->firstRow()));
    plan.terminalColumns = qMax(1, panes->maxColumns(m_host->terminalArea()));

    int normalRows = 0;
    bool terminalSeen = false;
    for (const QJsonValue &rowValue : layout.value(QStringLiteral("rows")).toArray()) {
        const QJsonObject row = rowValue.toObject();
        const bool terminal = row.value(QStringLiteral("terminals")).toBool(false);
        RowPlan *target = nullptr;
        int planIndex = 0;
        bool overflow = false;
        if (terminal) {
            target = &plan.terminalRow;
            overflow = terminalSeen;
            terminalSeen = true;
        } else {
            planIndex = qMin(normalRows, maxRows - 1);
            while (plan.rows.size() <= planIndex)
                plan.rows.append(RowPlan());
            target = &plan.rows[planIndex];
            overflow = normalRows >= maxRows;
            ++normalRows;
        }
        plan.order.append({terminal, planIndex});
        if (overflow) {
            plan.overflowed = true;
            target->overflow = true;
        } else {
            target->size = readSize(row);
        }

        const int lastColumn = (terminal ? plan.terminalColumns : plan.mainColumns) - 1;
        const QJsonArray paneArray = row.value(QStringLiteral("panes")).toArray();
        for (int m = 0; m < paneArray.size(); ++m) {
            const QJsonObject pane = paneArray.at(m).toObject();
            const int column = qMin(m, lastColumn);
            const bool merged = overflow || column != m;
            if (merged)
                target->overflow = true;
            while (target->panes.size() <= column)
                target->panes.append(PanePlan());
            PanePlan &panePlan = target->panes[column];
            if (!merged) {
                panePlan.size = readSize(pane);
                panePlan.empty
                    = terminal ? false : pane.value(QStringLiteral("empty")).toBool(false);
            }
            const QStringList files = nonEmptyStrings(pane.value(QStringLiteral("files")));
            const bool isMain = !terminal && planIndex == 0 && column == 0;
            if (isMain) {
                if (merged)
                    plan.extraFiles += files;
                continue;
            }
            const int active = pane.value(QStringLiteral("active")).toInt(-1);
            if (!merged && active >= 0 && active < files.size())
                panePlan.activePath = files.at(active);
            for (const QString &file : files) {
                const bool extra = hasZucSuffix(file) || file.startsWith(kDbObjectPrefix)
                                   || (QFileInfo(file).isDir() && !m_host->isEnabledForPath(file));
                if (extra)
                    plan.extraFiles.append(file);
                else
                    panePlan.files.append(file);
            }
        }
    }
    return plan;
}

void SessionController::restorePanes(const LayoutPlan &plan, const QJsonObject &record)
{
    if (!plan.valid)
        return;
    RestoreContext context;
    for (QTabWidget *pane : m_host->allTabWidgets()) {
        for (int i = 0; i < pane->count(); ++i)
            context.openPaths.insert(m_host->tabDocumentPath(pane->widget(i)));
    }
    m_restoreRecord = record;
    for (int r = 0; r < plan.rows.size(); ++r)
        restoreRow(context, plan.rows.at(r), false, r);
    restoreRow(context, plan.terminalRow, true, -1);
    m_restoreRecord = QJsonObject();
    if (context.changed) {
        m_host->updateScrollSync();
        m_host->updateActionStates();
    }
}

void SessionController::restoreRow(RestoreContext &context,
                                   const RowPlan &row,
                                   bool terminal,
                                   int rowIndex)
{
    PaneManager *panes = m_host->paneManager();
    QSplitter *splitter = !terminal && rowIndex == 0 ? m_host->firstRow() : nullptr;
    for (int c = 0; c < row.panes.size(); ++c) {
        if (!terminal && rowIndex == 0 && c == 0)
            continue;
        const PanePlan &plan = row.panes.at(c);
        QStringList files;
        for (const QString &file : plan.files) {
            if (context.openPaths.contains(file) || !isRestorable(file))
                continue;
            context.openPaths.insert(file);
            files.append(file);
        }
        if (files.isEmpty() && !plan.empty)
            continue;

        TesselTabWidget *target = nullptr;
        if (terminal) {
            if (c == 0) {
                target = m_host->showTerminalArea();
            } else {
                m_host->showTerminalArea();
                target = panes->ensurePane(m_host->terminalArea(), c);
            }
        } else {
            if (!splitter)
                splitter = panes->insertRow(int(panes->rows().size()));
            target = panes->ensurePane(splitter, c);
        }
        if (!target)
            continue;
        context.changed = true;
        if (files.isEmpty())
            continue;
        const int before = target->count();
        {
            const QSignalBlocker blocker(target);
            for (const QString &file : files)
                panes->addLazyTab(target, file);
            applyTabState(target, m_restoreRecord);
        }
        if (before == 0) {
            const int current = qMax(0, int(files.indexOf(plan.activePath)));
            {
                const QSignalBlocker blocker(target);
                target->setCurrentIndex(current);
            }
            m_host->onPaneCurrentChanged(target, current);
        }
    }
}

void SessionController::restoreAiChat(const QJsonObject &record, const LayoutPlan &plan)
{
    if (!record.value(kAiChat).isObject())
        return;
    const QJsonObject chat = record.value(kAiChat).toObject();
    if (!m_host->aiChatFeatureEnabled()) {
        m_keptAiChat = chat;
        return;
    }
    const QString chatId = chat.value(QStringLiteral("chatId")).toString();
    QString name = chat.value(QStringLiteral("pane")).toString();
    const int paneRow = chat.value(QStringLiteral("paneRow")).toInt(-1);
    int paneCol = chat.value(QStringLiteral("paneCol")).toInt(-1);
    int column = -1;
    int row = 0;
    if (plan.valid && paneRow >= 0 && paneRow < plan.order.size() && paneCol >= 0) {
        const RowRef ref = plan.order.at(paneRow);
        paneCol = qMin(paneCol, (ref.terminals ? plan.terminalColumns : plan.mainColumns) - 1);
        if (ref.terminals) {
            name = paneCol == 0 ? QStringLiteral("bottom") : QStringLiteral("bottomRight");
            column = paneCol >= 2 ? paneCol : -1;
        } else if (ref.row == 0 && paneCol == 0) {
            name = QStringLiteral("main");
        } else if (ref.row == 0) {
            name.clear();
            column = paneCol >= 2 ? paneCol : -1;
        } else {
            name.clear();
            column = paneCol;
            row = ref.row;
        }
    }
    QPointer<QWidget> window = m_host->hostWindow();
    IWindowHost *host = m_host;
    QTimer::singleShot(0, window, [host, window, name, row, column, chatId] {
        if (!window)
            return;
        PaneManager *panes = host->paneManager();
        QTabWidget *pane = nullptr;
        if (row >= 1) {
            pane = panes->ensurePaneAt(row, column);
        } else if (name == QLatin1String("main")) {
            pane = host->mainTabWidget();
        } else if (name == QLatin1String("bottom")) {
            pane = host->showTerminalArea();
        } else if (name == QLatin1String("bottomRight")) {
            host->showTerminalArea();
            pane = column < 2 ? panes->terminalSidePane()
                              : panes->ensurePane(host->terminalArea(), column);
        } else if (name.isEmpty() && column >= 2) {
            pane = panes->ensurePane(host->firstRow(), column);
        }
        QWidget *panel = host->openAiChatTab(false, pane);
        if (panel && !chatId.isEmpty() && !host->aiChatHasMessages(panel))
            host->selectAiConversation(panel, chatId);
    });
}

void SessionController::scheduleSplitterSizes(const LayoutPlan &plan)
{
    SplitterSizes sizes;
    sizes.valid = true;
    for (const RowPlan &row : plan.rows) {
        sizes.rowHeights.append(plan.overflowed ? -1 : row.size);
        QList<int> widths;
        bool usable = !row.overflow;
        for (const PanePlan &pane : row.panes) {
            usable = usable && pane.size >= 0;
            widths.append(pane.size);
        }
        sizes.rowWidths.append(usable ? widths : QList<int>());
    }
    sizes.terminalHeight = plan.overflowed ? -1 : plan.terminalRow.size;
    bool terminalUsable = !plan.terminalRow.overflow;
    for (const PanePlan &pane : plan.terminalRow.panes) {
        terminalUsable = terminalUsable && pane.size >= 0;
        sizes.terminalWidths.append(pane.size);
    }
    if (!terminalUsable)
        sizes.terminalWidths.clear();
    m_sizes = sizes;

    QWidget *window = m_host->hostWindow();
    if (window->isVisible()) {
        QTimer::singleShot(0, this, &SessionController::applySplitterSizes);
    } else if (!m_waitingForShow) {
        m_waitingForShow = true;
        window->installEventFilter(this);
    }
}

bool SessionController::eventFilter(QObject *watched, QEvent *event)
{
    if (m_waitingForShow && watched == m_host->hostWindow() && event->type() == QEvent::Show) {
        m_waitingForShow = false;
        watched->removeEventFilter(this);
        QTimer::singleShot(0, this, &SessionController::applySplitterSizes);
    }
    return QObject::eventFilter(watched, event);
}

void SessionController::applySplitterSizes()
{
    const SplitterSizes sizes = m_sizes;
    m_sizes = SplitterSizes();
    if (!sizes.valid)
        return;
    QSplitter *rowsSplitter = m_host->paneRows();
    QSplitter *terminal = m_host->terminalArea();
    QList<QSplitter *> rowList = PaneManager::rowSplittersOf(rowsSplitter);
    rowList.removeAll(terminal);
    const bool countsMatch = rowList.size() == sizes.rowHeights.size();

    auto fits = [](QSplitter *splitter, const QList<int> &widths) {
        int sum = 0;
        for (int width : widths)
            sum += width;
        return !widths.isEmpty() && widths.size() == splitter->count()
               && widths.size() == PaneManager::panesOf(splitter).size() && sum > 0;
    };
    if (countsMatch) {
        for (int i = 0; i < rowList.size(); ++i) {
            const QList<int> widths = sizes.rowWidths.value(i);
            if (fits(rowList.at(i), widths))
                rowList.at(i)->setSizes(widths);
        }
    }
    if (terminal && fits(terminal, sizes.terminalWidths))
        terminal->setSizes(sizes.terminalWidths);
    if (!countsMatch)
        return;

    QList<int> heights;
    int sum = 0;
    for (int i = 0; i < rowsSplitter->count(); ++i) {
        QWidget *child = rowsSplitter->widget(i);
        int value = 0;
        if (child->isHidden()) {
            value = 0;
        } else if (child == terminal) {
            value = sizes.terminalHeight;
        } else {
            const qsizetype at = rowList.indexOf(qobject_cast<QSplitter *>(child));
            if (at < 0)
                return;
            value = sizes.rowHeights.value(at, -1);
        }
        if (value < 0)
            return;
        heights.append(value);
        sum += value;
    }
    if (sum > 0)
        rowsSplitter->setSizes(heights);
}

// Switching and moving folders.

bool SessionController::openWorkspace(const QString &path)
{
    const QString target = QFileInfo(path).absoluteFilePath();
    const QString current
        = currentRoot().isEmpty() ? QString() : QFileInfo(currentRoot()).absoluteFilePath();
    if (target == current)
        return true;
    saveSession();
    if (!closeAllTabs())
        return false;
    setWorkspaceRoot(target);
    if (Store *store = m_host->store())
        store->setValue(kLastFolder, target);
    rememberFolder(target);
    restoreSession(target);
    return true;
}

void SessionController::setWorkspaceRoot(const QString &folder)
{
    m_host->setTreeRoot(folder);
    m_host->updateTitle();
    m_host->setTreeDelegateRoot(m_host->isExplorerWindow() ? QString() : folder);
    m_host->refreshExplorerNav();
    m_host->setCurrentRoot(folder);
    m_host->setSearchRoot(folder);
    if (m_host->isExplorerWindow())
        return;
    if (m_host->setWorkspaceConfigRoot(folder) && m_host->workspaceMcpEnabled())
        m_host->refreshMcpEntry(folder);
    m_host->vaultRootChanged(folder);
    QPointer<QWidget> window = m_host->hostWindow();
    IWindowHost *host = m_host;
    QTimer::singleShot(0, window, [host, window, folder] {
        if (window)
            host->checkInterruptedReencryption(folder);
    });
    m_host->refreshWorkspaceChrome();
    m_host->setGitRoot(folder);
}

bool SessionController::closeAllTabs()
{
    const bool closingAll = m_host->closingAll();
    m_host->setClosingAll(true);
    TesselTabWidget *main = m_host->mainTabWidget();
    for (QTabWidget *pane : m_host->allTabWidgets()) {
        for (int i = 0; i < pane->count(); ++i) {
            QWidget *page = pane->widget(i);
            if (pane != main && m_host->tabDocumentPath(page).isEmpty())
                continue;
            if (!m_host->confirmClosePage(page)) {
                m_host->setClosingAll(closingAll);
                return false;
            }
        }
    }
    m_host->setClosingAll(closingAll);

    const bool bulk = m_host->bulkClosing();
    m_host->setBulkClosing(true);
    const bool closed = m_host->closeAllMainTabs(true) && closeFileTabsOutsideMain();
    m_host->setBulkClosing(bulk);
    return closed;
}

bool SessionController::closeFileTabsOutsideMain()
{
    TesselTabWidget *main = m_host->mainTabWidget();
    QList<QPointer<QTabWidget>> panes;
    for (QTabWidget *pane : m_host->allTabWidgets()) {
        if (pane != main)
            panes.append(pane);
    }
    for (const QPointer<QTabWidget> &pane : std::as_const(panes)) {
        for (int i = pane ? pane->count() - 1 : -1; i >= 0; --i) {
            if (!pane || i >= pane->count())
                break;
            if (!m_host->tabDocumentPath(pane->widget(i)).isEmpty())
                emit pane->tabCloseRequested(i);
        }
    }
    for (QTabWidget *pane : m_host->allTabWidgets()) {
        if (pane == main)
            continue;
        for (int i = 0; i < pane->count(); ++i) {
            if (!m_host->tabDocumentPath(pane->widget(i)).isEmpty())
                return false;
        }
    }
    return true;
}

void SessionController::moveWorkspaceFolder()
{
    const QString current = currentRoot();
    if (current.isEmpty()) {
        m_host->showStatusMessage(tr("Nenhuma pasta aberta para mover"), kStatusTimeout);
        return;
    }
    const QString root = QDir::fromNativeSeparators(QFileInfo(current).absoluteFilePath());
    const QString name = QFileInfo(root).fileName();
    const QString chosen
        = m_host->chooseFolder(tr("Mover para (pasta de destino)"), QDir::homePath());
    if (chosen.isEmpty())
        return;
    const QString target = QDir::fromNativeSeparators(
        QFileInfo(QDir(QFileInfo(chosen).absoluteFilePath()).filePath(name)).absoluteFilePath());
    if (target == root)
        return;
    if (QFileInfo::exists(target)) {
        m_host->showStatusMessage(tr("Já existe \"%1\" no destino").arg(name), 5000);
        return;
    }
    if (!m_host->confirmAction(
            tr("Mover pasta do Espaço"),
            tr("Mover a pasta\n%1\npara\n%2?")
                .arg(QDir::toNativeSeparators(root), QDir::toNativeSeparators(target)),
            tr("Mover")))
        return;

    saveSession();
    if (!closeAllTabs())
        return;
    Store *store = m_host->store();
    // Read before the rename, while the folder still resolves to the key it was saved under.
    const QString stored = store ? store->workspaceSession(root) : QString();
    if (!QDir().rename(root, target)) {
        m_host->showStatusMessage(tr("Falha ao mover (destino em outro volume?). Pasta mantida."),
                                  7000);
        setWorkspaceRoot(root);
        restoreSession(root);
        return;
    }

    const RootMove move{root, target};
    if (store) {
        store->renameWorkspace(root, target);
        if (!stored.isEmpty())
            store->setWorkspaceSession(target, compact(move.mapSession(parseObject(stored))));
        QStringList recent = store->stringList(kRecentFiles);
        for (QString &path : recent)
            path = move.mapPath(path);
        recent.removeDuplicates();
        store->setStringList(kRecentFiles, recent);
        store->setValue(kLastFolder, target);
    }
    setWorkspaceRoot(target);
    rememberFolder(target);
    restoreSession(target);
    m_host->showStatusMessage(tr("Pasta movida para: %1").arg(target), 6000);
}

// Recent files and folders.

void SessionController::addRecentFile(const QString &path)
{
    Store *store = m_host->store();
    if (!store)
        return;
    QStringList list = store->stringList(kRecentFiles);
    list.removeAll(path);
    list.prepend(path);
    while (list.size() > kRecentFileLimit)
        list.removeLast();
    store->setStringList(kRecentFiles, list);
    rebuildRecentFilesMenu();
}

void SessionController::rebuildRecentFilesMenu()
{
    QMenu *menu = m_host->recentFilesMenu();
    if (!menu)
        return;
    menu->clear();
    Store *store = m_host->store();
    const QStringList list = store ? store->stringList(kRecentFiles) : QStringList();
    if (list.isEmpty()) {
        menu->addAction(tr("(nenhum)"))->setEnabled(false);
        return;
    }
    IWindowHost *host = m_host;
    for (const QString &path : list) {
        QAction *action = menu->addAction(QFileInfo(path).fileName());
        action->setToolTip(path);
        connect(action, &QAction::triggered, this, [host, path] { host->openInTab(path, 0); });
    }
    menu->addSeparator();
    connect(menu->addAction(tr("Limpar lista")), &QAction::triggered, this, [this] {
        if (Store *store = m_host->store())
            store->setStringList(kRecentFiles, {});
        rebuildRecentFilesMenu();
    });
}

void SessionController::rememberFolder(const QString &folder)
{
    if (Store *store = m_host->store())
        store->touchWorkspace(folder);
    rebuildRecentFoldersMenu();
}

void SessionController::rebuildRecentFoldersMenu()
{
    QMenu *menu = m_host->recentFoldersMenu();
    if (!menu)
        return;
    menu->clear();
    Store *store = m_host->store();
    const QStringList paths
        = store ? store->recentWorkspacePaths(kRecentFolderLimit) : QStringList();
    if (paths.isEmpty()) {
        menu->addAction(tr("(nenhuma)"))->setEnabled(false);
        return;
    }
    IWindowHost *host = m_host;
    for (const QString &path : paths) {
        connect(menu->addAction(path), &QAction::triggered, this, [host, path] {
            host->requestOpenWorkspacePath(path);
        });
    }
}

// The ZIP copy.

QString
SessionController::suggestedCopyPath(const QString &root, const QDateTime &now, const QString &home)
{
    const QString name = QFileInfo(QDir::cleanPath(root)).fileName();
    return QDir(home).filePath(name + u'-' + now.toString(QStringLiteral("yyyyMMdd-HHmmss"))
                               + QStringLiteral(".zip"));
}

void SessionController::exportWorkspaceCopy()
{
    const QString root = currentRoot();
    if (root.isEmpty()) {
        m_host->showStatusMessage(tr("Nenhuma pasta aberta para exportar"), kStatusTimeout);
        return;
    }
    const std::optional<ExportOptions> options
        = askExportOptions(m_host->hostWindow(),
                           suggestedCopyPath(root, QDateTime::currentDateTime(), QDir::homePath()));
    if (options)
        startExport(*options);
}

std::optional<ExportOptions> SessionController::askExportOptions(QWidget *parent,
                                                                 const QString &suggested)
{
    QPointer<QDialog> dialog = new QDialog(parent);
    QPointer<QWidget> window = parent;
    dialog->setWindowTitle(tr("Exportar cópia (.zip)"));
    auto *layout = new QVBoxLayout(dialog);
    auto *check = new QCheckBox(
        tr("Incluir o histórico do Git e os arquivos de segredo (.env, chaves)"), dialog);
    layout->addWidget(check);
    auto *hint = new QLabel(tr("Marque só para um backup seu. Para enviar a cópia a alguém, deixe "
                               "desmarcado."),
                            dialog);
    hint->setObjectName(QStringLiteral("hintLabel"));
    hint->setWordWrap(true);
    layout->addWidget(hint);
    auto *buttons = new QDialogButtonBox(dialog);
    buttons->addButton(tr("Escolher onde salvar…"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);

    const int result = dialog->exec();
    if (!dialog || !window)
        return std::nullopt;
    const bool includeSecrets = check->isChecked();
    delete dialog;
    if (result != QDialog::Accepted)
        return std::nullopt;
    const QString path
        = m_host->chooseSaveFile(tr("Exportar cópia (.zip)"), suggested, tr("Arquivo ZIP (*.zip)"));
    if (path.isEmpty())
        return std::nullopt;
    return ExportOptions{path, includeSecrets};
}

void SessionController::startExport(const ExportOptions &options)
{
    const QString root = currentRoot();
    if (root.isEmpty())
        return;
    const QString name = QFileInfo(QDir::cleanPath(root)).fileName();
    QHash<QString, QByteArray> extra;
    if (m_host->workspaceGitEnabled())
        extra.insert(name + kProjectMarker, workspacecopy::projectMarker(true));
    m_host->compressToZip(options.path, {{name, root}}, extra, !options.includeSecrets);
}
