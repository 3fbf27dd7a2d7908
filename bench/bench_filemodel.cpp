// Listing a tree of 100,000 files into the flat file list, against `find DIR | wc -l` on the
// same tree (process start counted), the goal, with a bare readdir walk in this
// process beside it: the least any listing of the tree can cost.
#include "support/benchtable.h"
#include "window/tree/flatfilemodel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int Files = 100000;
constexpr int Runs = 7;

// Projects with nested folders and files of mixed kinds and names.
void makeTree(const QString &root)
{
    static const char *kinds[] = {".md", ".txt", ".cpp", ".h", ".png", ".pdf", ".json", ""};
    static const char *words[] = {
        "nota", "Relatório", "ata de reunião", "README", "main", "imagem", "dados_2024", "Índice"};
    int made = 0;
    for (int p = 0; made < Files; ++p) {
        for (int s = 0; s < 10 && made < Files; ++s) {
            const QString folder = root + QStringLiteral("/projeto %1/seção %2/docs").arg(p).arg(s);
            QDir().mkpath(folder);
            for (int i = 0; i < 100 && made < Files; ++i, ++made) {
                const QString name = QStringLiteral("%1 %2%3")
                                         .arg(QLatin1String(words[(i * 7 + s) % 8]))
                                         .arg(i)
                                         .arg(QLatin1String(kinds[(i + p) % 8]));
                QFile f((i % 4 == 0 ? folder.section(QLatin1Char('/'), 0, -2) : folder) + u'/'
                        + name);
                f.open(QIODevice::WriteOnly);
            }
        }
    }
}

double findMs(const QString &root)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(
        QStringLiteral("sh"),
        {QStringLiteral("-c"), QStringLiteral("find \"$1\" | wc -l"), QStringLiteral("sh"), root});
    p.waitForFinished(-1);
    return benchtable::msSince(t);
}

// Names from readdir, folders entered by d_type: no stat, no sort, no strings kept.
void readdirWalk(const std::string &path, qsizetype *count)
{
    DIR *dir = ::opendir(path.c_str());
    if (!dir)
        return;
    while (dirent *e = ::readdir(dir)) {
        const char *n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        ++*count;
        if (e->d_type == DT_DIR)
            readdirWalk(path + '/' + n, count);
    }
    ::closedir(dir);
}

double readdirMs(const QString &root)
{
    QElapsedTimer t;
    t.start();
    qsizetype count = 0;
    readdirWalk(QFile::encodeName(root).toStdString(), &count);
    return benchtable::msSince(t);
}

double scanMs(const QString &root, qsizetype *rows)
{
    QElapsedTimer t;
    t.start();
    bool truncated = false;
    *rows = FlatFileModel::scan(root, false, -1, 0, Qt::AscendingOrder, {}, &truncated).size();
    return benchtable::msSince(t);
}

// The model as the window uses it: background walk until scanFinished (capped at 20000 rows).
double modelMs(const QString &root)
{
    FlatFileModel model;
    QElapsedTimer t;
    t.start();
    QEventLoop loop;
    QObject::connect(&model, &FlatFileModel::scanFinished, &loop, &QEventLoop::quit);
    model.setRootPath(root);
    loop.exec();
    return benchtable::msSince(t);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    makeTree(dir.path());
    const QString root = dir.path();
    findMs(root); // warm the caches alike for all
    std::vector<double> scan, find, walk, model;
    qsizetype rows = 0;
    for (int i = 0; i < Runs; ++i) {
        scan.push_back(scanMs(root, &rows));
        find.push_back(findMs(root));
        walk.push_back(readdirMs(root));
        model.push_back(modelMs(root));
    }
    const auto s = benchtable::figures(scan);
    const auto f = benchtable::figures(find);
    const auto w = benchtable::figures(walk);
    const auto m = benchtable::figures(model);
    std::printf("rows %lld; flat list min %.1f median %.1f ms; find min %.1f median %.1f ms; "
                "readdir walk min %.1f median %.1f ms; model to first 20000 rows median %.1f ms\n",
                (long long)rows,
                s.min,
                s.median,
                f.min,
                f.median,
                w.min,
                w.median,
                m.median);
    benchtable::row("Flat file list, 100,000 files",
                    benchtable::ms(s.median),
                    benchtable::ms(f.median) + " (find | wc -l)",
                    s.median / f.median,
                    1.5,
                    "readdir walk in process " + benchtable::ms(w.median) + ", ratio "
                        + std::to_string(s.median / w.median).substr(0, 4) + "x");
    return 0;
}
