// Typing a file name into the command palette over 100 000 workspace paths. Two figures per
// key: the fuzzy score of every path against the query so far (the worst case, with nothing
// narrowed), and the palette itself, whose GUI thread only hands the scoring to a worker and
// takes the best 500 rows back. The palette's figure is the time the GUI thread is busy per
// key; the time until the rows show is printed beside it.
#include "codeintel/text/fuzzy.h"
#include "window/palette/commandpalette.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int PathCount = 100000;

QStringList makePaths()
{
    static const char *tops[] = {"src", "tests", "docs", "lib", "tools", "assets", "build-aux"};
    static const char *areas[] = {"window",
                                  "editors",
                                  "workspace",
                                  "database",
                                  "terminal",
                                  "network",
                                  "widgets",
                                  "render",
                                  "storage",
                                  "parser"};
    static const char *words[] = {"main",
                                  "buffer",
                                  "palette",
                                  "controller",
                                  "model",
                                  "view",
                                  "reader",
                                  "writer",
                                  "session",
                                  "index",
                                  "cache",
                                  "query",
                                  "layout",
                                  "theme",
                                  "filter"};
    static const char *suffixes[] = {".cpp", ".h", ".md", ".json", ".py", ".ts"};
    QStringList paths;
    paths.reserve(PathCount);
    quint32 seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int i = 0; i < PathCount; ++i) {
        QString path = QString::fromLatin1(tops[next() % 7]) + QLatin1Char('/')
                       + QString::fromLatin1(areas[next() % 10]) + QLatin1Char('/')
                       + QString::fromLatin1(areas[next() % 10]) + QLatin1Char('/')
                       + QString::fromLatin1(words[next() % 15]) + QLatin1Char('_')
                       + QString::fromLatin1(words[next() % 15]) + QString::number(i % 97)
                       + QString::fromLatin1(suffixes[next() % 6]);
        paths.append(path);
    }
    return paths;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir profile;
    qputenv("ORVELLE_PROFILE_DIR", profile.path().toLocal8Bit());
    QApplication app(argc, argv);

    const QStringList paths = makePaths();
    QStringList lower;
    lower.reserve(paths.size());
    for (const QString &path : paths)
        lower.append(path.toLower());
    const QString typed = QStringLiteral("widgets/palette_view");

    std::printf("Fuzzy score over %d paths, every path scored again for each key\n", PathCount);
    std::printf("%-24s %10s %10s\n", "query", "ms/key", "matches");
    double worst = 0;
    for (int n = 1; n <= typed.size(); ++n) {
        const QString query = typed.left(n);
        QElapsedTimer t;
        t.start();
        int matches = 0;
        for (const QString &text : std::as_const(lower))
            matches += fuzzy::score(query, text) >= 0;
        const double ms = t.nsecsElapsed() / 1e6;
        worst = std::max(worst, ms);
        std::printf("%-24s %10.2f %10d\n", qPrintable(query), ms, matches);
    }
    std::printf("worst key: %.2f ms\n\n", worst);

    QList<PaletteItem> items;
    items.reserve(paths.size());
    for (const QString &path : paths) {
        PaletteItem item;
        item.kind = PaletteItem::File;
        item.text = path.section(QLatin1Char('/'), -1);
        item.detail = path;
        item.data = path;
        items.append(item);
    }
    CommandPalette palette(nullptr);
    palette.showInMode(0);
    palette.setItems(items, false);

    std::printf("Command palette with %d file rows, typing one key at a time\n", PathCount);
    std::printf("%-24s %14s %14s %8s\n", "query", "GUI ms/key", "rows shown ms", "rows");
    double worstGui = 0;
    for (int n = 1; n <= typed.size(); ++n) {
        QElapsedTimer t;
        t.start();
        palette.input()->setText(typed.left(n));
        const double gui = t.nsecsElapsed() / 1e6;
        while (palette.isScoring())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const double shown = t.nsecsElapsed() / 1e6;
        worstGui = std::max(worstGui, gui);
        std::printf("%-24s %14.2f %14.2f %8d\n",
                    qPrintable(typed.left(n)),
                    gui,
                    shown,
                    palette.model()->rowCount());
    }
    std::printf("worst GUI time per key: %.2f ms\n", worstGui);
    return 0;
}
