#include "window/tree/filelist.h"

#include "platform/shell.h"
#include "window/icons/icons.h"

#include <QAction>
#include <QClipboard>
#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QWidget>

namespace filelist {
namespace {

QString trFileList(const char *text, int n = -1)
{
    return QCoreApplication::translate("filelist", text, nullptr, n);
}

QString trWindow(const char *text, int n = -1)
{
    return QCoreApplication::translate("MainWindow", text, nullptr, n);
}

const QCollator &collator()
{
    // One per thread: sorts run on worker threads too.
    thread_local const QCollator c = [] {
        QLocale locale;
        if (locale.language() == QLocale::C)
            locale = QLocale(QLocale::English, QLocale::AnyScript, QLocale::AnyTerritory);
        QCollator col(locale);
        col.setCaseSensitivity(Qt::CaseInsensitive);
        col.setNumericMode(true);
        return col;
    }();
    return c;
}

int sign(qint64 a, qint64 b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

QWidget *ownerWindow(QWidget *parent)
{
    return parent ? parent->window() : nullptr;
}

WId handleOf(QWidget *parent)
{
    QWidget *w = ownerWindow(parent);
    return w ? w->internalWinId() : 0;
}

void copyLines(const QStringList &lines)
{
    QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

} // namespace

int compareNames(const QString &a, const QString &b)
{
    const int c = collator().compare(a, b);
    if (c != 0)
        return c;
    return a.compare(b, Qt::CaseSensitive);
}

QCollatorSortKey nameSortKey(const QString &name)
{
    return collator().sortKey(name);
}

QString suffixOf(const QString &name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const int slash = name.lastIndexOf(QLatin1Char('/'));
    return dot > slash ? name.mid(dot + 1) : QString();
}

bool Entry::lessThan(const Entry &other, int key, bool descending) const
{
    if (isFolder != other.isFolder)
        return isFolder;
    int result = 0;
    switch (key) {
    case 0:
        result = compareNames(name, other.name);
        break;
    case 1:
        result = sign(modified, other.modified);
        break;
    case 2:
        result = sign(size, other.size);
        break;
    case 3:
        result = compareNames(suffixOf(name), suffixOf(other.name));
        break;
    default:
        return compareNames(name, other.name) < 0;
    }
    if (result == 0)
        return compareNames(name, other.name) < 0;
    return descending ? result > 0 : result < 0;
}

QString formatSize(qint64 bytes)
{
    if (bytes == 1)
        return trFileList("1 byte");
    return QLocale().formattedDataSize(bytes, 2, QLocale::DataSizeIecFormat);
}

void fitColumnToSample(QHeaderView *header, int section, const QString &sample)
{
    if (!header)
        return;
    const QFontMetrics fm(header->font());
    QString title;
    if (header->model())
        title = header->model()
                    ->headerData(section, header->orientation(), Qt::DisplayRole)
                    .toString();
    header->resizeSection(
        section, std::max(fm.horizontalAdvance(sample) + 18, fm.horizontalAdvance(title) + 28));
}

QMenu *addCopyPathMenu(QMenu *menu)
{
    QMenu *sub = menu->addMenu(icons::icon(QStringLiteral("copy-path")),
                               trFileList("Copiar nome ou caminho"));
    return sub;
}

void fillCopyPathMenu(QMenu *menu,
                      const QString &path,
                      const QStringList &paths,
                      const QString &root)
{
    if (!menu)
        return;
    const QStringList list = paths.isEmpty() ? QStringList{path} : paths;
    QObject::connect(
        menu->addAction(trWindow("Nome do arquivo")), &QAction::triggered, menu, [list] {
            QStringList out;
            for (const QString &p : list)
                out << QFileInfo(p).fileName();
            copyLines(out);
        });
    if (!root.isEmpty()) {
        QObject::connect(
            menu->addAction(trWindow("Caminho relativo")), &QAction::triggered, menu, [list, root] {
                const QDir dir(root);
                QStringList out;
                for (const QString &p : list)
                    out << QDir::fromNativeSeparators(dir.relativeFilePath(p));
                copyLines(out);
            });
    }
    QObject::connect(
        menu->addAction(trWindow("Caminho completo")), &QAction::triggered, menu, [list] {
            QStringList out;
            for (const QString &p : list)
                out << QDir::toNativeSeparators(p);
            copyLines(out);
        });
    QObject::connect(menu->addAction(trWindow("Nome da pasta")), &QAction::triggered, menu, [path] {
        copyLines({QFileInfo(path).absoluteDir().dirName()});
    });
}

QAction *addOpenWith(QMenu *menu, const QString &path, QWidget *parent)
{
    QAction *a = menu->addAction(icons::icon(QStringLiteral("application--plus.png")),
                                 trWindow("Abrir com..."));
    QPointer<QWidget> owner(parent);
    QObject::connect(
        a, &QAction::triggered, menu, [path, owner] { shell::openWith(handleOf(owner), path); });
    return a;
}

QAction *addProperties(QMenu *menu, const QString &path, QWidget *parent)
{
    QAction *a
        = menu->addAction(icons::icon(QStringLiteral("property.png")), trWindow("Propriedades"));
    QPointer<QWidget> owner(parent);
    QObject::connect(a, &QAction::triggered, menu, [path, owner] {
        shell::showProperties(handleOf(owner), path);
    });
    return a;
}

QAction *addRefreshAction(QMenu *menu, const std::function<void()> &callback)
{
    QAction *a
        = menu->addAction(icons::icon(QStringLiteral("arrow-circle")), trFileList("Atualizar"));
    a->setShortcut(refreshShortcut());
    a->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(a, &QAction::triggered, menu, [callback] {
        if (callback)
            callback();
    });
    return a;
}

QAction *addRevealInExplorer(QMenu *menu, const QString &path)
{
    QAction *a = menu->addAction(icons::icon(QStringLiteral("folder-open-document.png")),
                                 revealActionText());
    if (!QFileInfo::exists(path)) {
        a->setEnabled(false);
        a->setToolTip(fileGoneText());
    }
    QObject::connect(a, &QAction::triggered, menu, [path] { shell::revealInExplorer(path); });
    return a;
}

QString fileGoneText()
{
    return trFileList("O arquivo não está mais no disco");
}

QString revealActionText()
{
    return trWindow("Mostrar no Explorer");
}

QKeySequence refreshShortcut()
{
    return QKeySequence(Qt::CTRL | Qt::Key_F5);
}

void installListActions(QWidget *widget, const ListActions &actions)
{
    if (!widget)
        return;
    auto add = [widget](const std::function<void()> &callback,
                        const char *name,
                        const QKeySequence &keys) {
        if (!callback)
            return;
        auto *a = new QAction(widget);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WidgetShortcut);
        QObject::connect(a, &QAction::triggered, widget, callback);
        widget->addAction(a);
    };
    add(actions.refresh, "fileListRefresh", refreshShortcut());
    add(actions.copy, "fileListCopy", QKeySequence::Copy);
    add(actions.cut, "fileListCut", QKeySequence::Cut);
    add(actions.paste, "fileListPaste", QKeySequence::Paste);
}

QString trashPrompt(const QStringList &paths, const std::function<bool(const QString &)> &isSynced)
{
    QString text;
    if (paths.size() == 1) {
        const QFileInfo info(paths.first());
        text
            = trWindow("Enviar %1 \"%2\" para a Lixeira?")
                  .arg(info.isDir() ? trWindow("a pasta") : trWindow("o arquivo"), info.fileName());
    } else {
        text = trWindow("Enviar %n item(ns) para a Lixeira?", int(paths.size()));
    }
    if (isSynced) {
        for (const QString &p : paths) {
            if (isSynced(p)) {
                text += QStringLiteral("\n\n")
                        + trWindow("Na pasta sincronizada, ele sai também dos outros aparelhos e "
                                   "fica %1 dias na lixeira do Orvelle Sync (botão direito na "
                                   "pasta → Sincronização → Lixeira da sincronização), de onde "
                                   "volta com um clique.")
                              .arg(30);
                break;
            }
        }
    }
    return text;
}

TrashResult moveToTrash(const QStringList &paths)
{
    TrashResult result;
    for (const QString &p : paths) {
        if (QFile::moveToTrash(p))
            result.trashed << p;
        else
            result.failed << p;
    }
    return result;
}

QString trashReport(const TrashResult &result)
{
    if (!result.failed.isEmpty()) {
        QStringList names;
        for (const QString &p : result.failed)
            names << QFileInfo(p).fileName();
        return trWindow("Falha ao apagar: %1").arg(names.join(QStringLiteral(", ")));
    }
    if (result.trashed.size() >= 2)
        return trWindow("%n item(ns) enviado(s) para a Lixeira.", int(result.trashed.size()));
    return {};
}

} // namespace filelist
