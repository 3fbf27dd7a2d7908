// Resurfacing notes: "Nota aleatória" and the "Neste dia" submenu over the daily-notes folder.

#include "app/core/appcore.h"

#include "app/runtime/inflight.h"
#include "app/store/store.h"
#include "app/text/frontmatter.h"
#include "app/text/notedates.h"
#include "app/text/textcodec.h"
#include "window/mainwindow.h"
#include "workspace/search/vaultwalk.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>

namespace {

constexpr qint64 kCacheMs = 60000;
constexpr int kHistoryCap = 200;
constexpr int kHeadLines = 200;
constexpr qint64 kHeadBytes = 64 * 1024;

QString historyKey(const QString &folder)
{
    return QStringLiteral("noteResurface:") + QDir(folder).absolutePath();
}

QString titleOf(const QString &head, const frontmatter::Document &doc)
{
    for (const frontmatter::Property &p : doc.properties) {
        if (p.key == QLatin1String("title") && !p.value.trimmed().isEmpty())
            return p.value.trimmed();
    }
    const QString body = doc.present ? doc.body : head;
    for (const QString &line : body.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("# ")))
            return line.mid(2).trimmed();
    }
    return {};
}

// The Markdown notes of a folder with their titles and dates. Until the program has its note
// index, the notes are read from the folder itself: only the head of each note is read.
QList<ResurfaceItem> scanNotes(const QString &folder)
{
    QList<ResurfaceItem> items;
    const QDir root(folder);
    vaultwalk::Options options;
    options.nameFilters = {QStringLiteral("*.md")};
    options.skipDotDirs = true;
    vaultwalk::walk(folder, options, [&](const QFileInfo &file) {
        const QString head = textcodec::readHead(file.absoluteFilePath(), kHeadLines, kHeadBytes);
        const frontmatter::Document doc = frontmatter::parse(head);
        QMap<QString, QString> props;
        for (const frontmatter::Property &p : doc.properties)
            props.insert(p.key, p.value);
        ResurfaceItem item;
        item.path = root.relativeFilePath(file.absoluteFilePath());
        item.title = titleOf(head, doc);
        if (item.title.isEmpty())
            item.title = item.path;
        item.modified = file.lastModified().toMSecsSinceEpoch();
        item.created = notedates::created(file.absoluteFilePath(), props, item.modified, true);
        items << item;
        return true;
    });
    return items;
}

} // namespace

void AppCore::resurfaceItemsAsync(const QString &folder, ResurfaceCallback callback)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const auto cached = m_resurfaceCache.constFind(folder);
    if (cached != m_resurfaceCache.constEnd() && now - cached->fetchedAt < kCacheMs) {
        callback(cached->items);
        return;
    }
    m_resurfaceWaiting[folder].append(std::move(callback));
    if (m_resurfaceInFlight.contains(folder))
        return;
    m_resurfaceInFlight.insert(folder);
    QPointer<AppCore> guard(this);
    const bool started = inflight::start("AppCore::resurfaceItemsAsync", [guard, folder] {
        QList<ResurfaceItem> items;
        if (!inflight::runLabelled("AppCore::resurfaceItemsAsync",
                                   [&] { items = scanNotes(folder); }))
            items.clear();
        QMetaObject::invokeMethod(
            qApp,
            [guard, folder, items] {
                if (guard)
                    guard->finishResurfaceScan(folder, items);
            },
            Qt::QueuedConnection);
    });
    if (!started)
        finishResurfaceScan(folder, {});
}

void AppCore::finishResurfaceScan(const QString &folder, const QList<ResurfaceItem> &items)
{
    m_resurfaceCache.insert(folder, {QDateTime::currentMSecsSinceEpoch(), items});
    m_resurfaceInFlight.remove(folder);
    const QList<ResurfaceCallback> waiting = m_resurfaceWaiting.take(folder);
    for (const ResurfaceCallback &callback : waiting)
        callback(items);
}

void AppCore::resurfaceRandomNote()
{
    const QString folder = configuredDailyRoot();
    if (folder.isEmpty()) {
        QMessageBox box(QMessageBox::Information,
                        tr("Reencontrar notas"),
                        tr("Abra ou configure um espaço com notas para reencontrá-las."),
                        QMessageBox::Close);
        box.setObjectName(QStringLiteral("resurfaceNoFolder"));
        QPushButton *configure = box.addButton(tr("Configurar…"), QMessageBox::AcceptRole);
        configure->setObjectName(QStringLiteral("resurfaceConfigure"));
        box.exec();
        if (box.clickedButton() == configure)
            openSettingsSection(5);
        return;
    }
    QPointer<AppCore> guard(this);
    resurfaceItemsAsync(folder, [guard, folder](const QList<ResurfaceItem> &items) {
        if (!guard)
            return;
        if (items.isEmpty()) {
            guard->notifyWithStatus(tr("Reencontrar notas"),
                                    tr("Ainda não há notas .md neste espaço."),
                                    0,
                                    QStringLiteral("app"));
            return;
        }
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        Store &store = Store::instance();
        const QString key = historyKey(folder);
        QList<resurface::Shown> history = resurface::parseHistory(store.value(key).toString());
        const ResurfaceItem item
            = resurface::pick(items, history, now, QRandomGenerator::system()->generate());
        history = resurface::remember(history, item.path, now, kHistoryCap);
        store.setValue(key, resurface::historyToJson(history));
        guard->openFileInWorkspace(folder, QDir(folder).absoluteFilePath(item.path));
    });
}

void AppCore::populateOnThisDayMenu(QMenu *menu)
{
    if (!menu)
        return;
    menu->clear();
    const QString folder = configuredDailyRoot();
    if (folder.isEmpty()) {
        menu->addAction(tr("Nada neste dia"))->setEnabled(false);
        return;
    }
    menu->addAction(tr("Carregando…"))->setEnabled(false);
    QPointer<QMenu> target(menu);
    QPointer<AppCore> guard(this);
    resurfaceItemsAsync(folder, [guard, target, folder](const QList<ResurfaceItem> &items) {
        if (!target || !guard)
            return;
        target->clear();
        const QList<ResurfaceItem> selected
            = resurface::onThisDay(items, QDateTime::currentMSecsSinceEpoch());
        for (const ResurfaceItem &item : selected) {
            const int year = QDateTime::fromMSecsSinceEpoch(item.created).date().year();
            QAction *entry = target->addAction(QStringLiteral("%1 (%2)").arg(item.title).arg(year));
            const QString path = QDir(folder).absoluteFilePath(item.path);
            QObject::connect(entry, &QAction::triggered, guard.data(), [guard, folder, path] {
                if (guard)
                    guard->openFileInWorkspace(folder, path);
            });
        }
        if (selected.isEmpty())
            target->addAction(tr("Nada neste dia"))->setEnabled(false);
    });
}
