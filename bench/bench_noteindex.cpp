// Building the note index of a workspace of 5000 notes: a first build reads every note, a
// later build with nothing changed reuses the cache and reads none. The floor of the first is
// walking the folder and reading every note; the floor of the second is walking the folder and
// asking each note's time and size.
#include "support/benchtable.h"
#include "workspace/noteindexbuild.h"
#include "workspace/noteindexcache.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int Notes = 5000;
constexpr int Runs = 5;

void makeWorkspace(const QString &root)
{
    for (int i = 0; i < Notes; ++i) {
        const QString folder = QStringLiteral("%1/pasta%2").arg(root).arg(i % 50);
        QDir().mkpath(folder);
        QFile f(QStringLiteral("%1/nota%2.md").arg(folder).arg(i));
        if (!f.open(QIODevice::WriteOnly))
            std::abort();
        QByteArray text = "---\ntitle: Nota " + QByteArray::number(i) + "\ntags: [projeto/p"
                          + QByteArray::number(i % 7) + ", leitura]\naliases: [apelido "
                          + QByteArray::number(i) + "]\n---\n";
        text += "# Cabeçalho\n\nTexto com #ideia e um link para [[nota"
                + QByteArray::number((i + 1) % Notes) + "]] e [outra](../pasta"
                + QByteArray::number((i + 3) % 50) + "/nota" + QByteArray::number((i + 3) % Notes)
                + ".md).\n";
        for (int line = 0; line < 40; ++line)
            text += "Uma linha comum de uma nota de trabalho, com palavras acentuadas: ação, "
                    "análise.\n";
        f.write(text);
    }
}

double walk(const QString &root, bool read)
{
    QElapsedTimer t;
    t.start();
    qint64 sum = 0;
    QDirIterator it(root, {QStringLiteral("*.md")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (read) {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                sum += QString::fromUtf8(f.readAll()).size();
        } else {
            const QFileInfo info(path);
            sum += info.size() + info.lastModified().toMSecsSinceEpoch() % 2;
        }
    }
    if (sum < 0)
        std::abort();
    return benchtable::msSince(t);
}

double build(const QString &root, bool cold)
{
    if (cold)
        QFile::remove(noteindex::cacheFile(root));
    QElapsedTimer t;
    t.start();
    if (noteindex::build(root).size() != Notes)
        std::abort();
    return benchtable::msSince(t);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("ORVELLE_PROFILE_DIR", dir.filePath(QStringLiteral("profile")).toUtf8());
    const QString root = dir.filePath(QStringLiteral("ws"));
    makeWorkspace(root);

    std::vector<double> coldMs, readMs, warmMs, statMs;
    benchtable::alternate(
        Runs,
        [&] { return build(root, true); },
        [&] { return walk(root, true); },
        &coldMs,
        &readMs);
    benchtable::alternate(
        Runs,
        [&] { return build(root, false); },
        [&] { return walk(root, false); },
        &warmMs,
        &statMs);
    const auto cold = benchtable::figures(coldMs);
    const auto read = benchtable::figures(readMs);
    const auto warm = benchtable::figures(warmMs);
    const auto stat = benchtable::figures(statMs);
    benchtable::row("note index, first build of 5000 notes",
                    benchtable::ms(cold.median),
                    benchtable::ms(read.median),
                    cold.median / read.median,
                    15.0,
                    "floor: walk and read every note (no parsing)");
    benchtable::row("note index, unchanged rebuild of 5000 notes",
                    benchtable::ms(warm.median),
                    benchtable::ms(stat.median),
                    warm.median / stat.median,
                    6.0,
                    "floor: walk and stat every note");
    return 0;
}
