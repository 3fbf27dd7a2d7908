#include "window/tabs/siblingfiles.h"

#include "academic/binders/binderlisting.h"
#include "app/runtime/inflight.h"
#include "window/icons/icons.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMetaObject>
#include <QPointer>

#include <algorithm>

namespace siblingfiles {

namespace {

const char *const kGeneration = "zuSiblingGen";

QString windowText(const char *text, int n = -1)
{
    return QCoreApplication::translate("MainWindow", text, nullptr, n);
}

} // namespace

QStringList list(const QString &folder, bool showHidden)
{
    QDir::Filters filters = QDir::Files | QDir::NoDotAndDotDot;
    if (showHidden)
        filters |= QDir::Hidden;
    QStringList names = QDir(folder).entryList(filters, QDir::NoSort);
    if (!showHidden) {
        names.erase(std::remove_if(names.begin(),
                                   names.end(),
                                   [](const QString &n) {
                                       return n.size() >= 2 && n.startsWith(QLatin1Char('.'));
                                   }),
                    names.end());
    }
    // Natural order, with the chapters that the folder's binder declares first.
    return binder::applyOrder(folder, names);
}

void apply(QMenu *menu,
           const QString &folder,
           const QString &fileName,
           const QStringList &names,
           const std::function<void(const QString &)> &open)
{
    menu->clear();
    if (names.isEmpty()) {
        menu->addAction(windowText("(pasta vazia)"))->setEnabled(false);
        return;
    }
    const QDir dir(folder);
    const int shown = int(std::min<qsizetype>(names.size(), kMaxEntries));
    for (int i = 0; i < shown; ++i) {
        const QString path = dir.filePath(names.at(i));
        QAction *a = menu->addAction(icons::forFile(path), names.at(i));
        a->setCheckable(true);
        a->setChecked(names.at(i) == fileName);
        QObject::connect(a, &QAction::triggered, menu, [open, path] {
            if (open)
                open(path);
        });
    }
    if (names.size() > kMaxEntries) {
        menu->addSeparator();
        menu->addAction(windowText("… e mais %n arquivo(s)", int(names.size()) - kMaxEntries))
            ->setEnabled(false);
    }
}

void fill(QMenu *menu,
          const QString &absFile,
          bool showHidden,
          const std::function<void(const QString &)> &open)
{
    if (!menu || absFile.isEmpty())
        return;
    const QFileInfo info(absFile);
    const QString folder = info.absolutePath();
    const QString fileName = info.fileName();
    const quint64 generation = menu->property(kGeneration).toULongLong() + 1;
    menu->setProperty(kGeneration, generation);
    menu->addAction(windowText("Carregando…"))->setEnabled(false);

    QPointer<QMenu> guarded(menu);
    auto deliver = [guarded, generation, folder, fileName, open](const QStringList &names) {
        // The menu is looked at only on the GUI thread.
        QMetaObject::invokeMethod(
            qApp,
            [guarded, generation, folder, fileName, open, names] {
                if (!guarded || guarded->property(kGeneration).toULongLong() != generation)
                    return;
                apply(guarded, folder, fileName, names, open);
            },
            Qt::QueuedConnection);
    };
    const bool started = inflight::start("MainWindow::fillSiblingMenu", [=] {
        QStringList names;
        try {
            names = list(folder, showHidden);
        } catch (...) {
            names.clear();
        }
        deliver(names);
    });
    if (!started)
        apply(menu, folder, fileName, {}, open);
}

} // namespace siblingfiles
