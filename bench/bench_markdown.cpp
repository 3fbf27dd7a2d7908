// Rendering a 5 MB note to the preview's HTML, against `cmark-gfm` with the table,
// strikethrough, autolink, tasklist and footnotes extensions converting the same file (process
// start counted). The note is written like real notes: prose of varied length with inline
// marks, lists and task lists, tables of different shapes, code in several languages, quotes,
// callouts, definitions, maths and footnotes, in sections that differ from each other.
#include "editors/markdown/preview/mdpreview.h"
#include "support/benchtable.h"

#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

namespace {

constexpr qsizetype NoteSize = 5 * 1000 * 1000;
constexpr int Runs = 5;

class Writer
{
public:
    QString text;

    void note()
    {
        text = QStringLiteral("---\ntitle: Caderno de pesquisa\ntags: [pesquisa, campo]\n---\n"
                              "[toc]\n\n# Caderno de pesquisa\n\n");
        for (int s = 0; text.size() < NoteSize; ++s)
            section(s);
    }

private:
    quint32 m_seed = 20240611;
    int m_footnote = 0;

    int pick(int n)
    {
        m_seed = m_seed * 1664525u + 1013904223u;
        return int((m_seed >> 9) % quint32(n));
    }

    QString word()
    {
        static const char *words[]
            = {"análise", "dados",  "entrevista", "campo",  "resultado", "hipótese", "amostra",
               "região",  "método", "relatório",  "equipe", "prazo",     "questão",  "leitura",
               "fonte",   "a",      "de",         "que",    "o",         "em",       "para",
               "com",     "não",    "uma",        "os",     "no",        "se",       "na",
               "por",     "mais",   "as",         "dos",    "como",      "mas",      "foi",
               "ao",      "ele",    "das",        "tem",    "à",         "seu",      "sua",
               "ou",      "ser",    "quando",     "muito",  "há",        "nos",      "já",
               "está",    "também"};
        return QString::fromUtf8(words[pick(int(std::size(words)))]);
    }

    QString phrase(int minWords, int maxWords)
    {
        QString p;
        const int n = minWords + pick(maxWords - minWords + 1);
        for (int i = 0; i < n; ++i) {
            if (i)
                p += u' ';
            QString w = word();
            switch (pick(40)) {
            case 0:
                w = QStringLiteral("**%1**").arg(w);
                break;
            case 1:
                w = QStringLiteral("*%1*").arg(w);
                break;
            case 2:
                w = QStringLiteral("`%1()`").arg(w);
                break;
            case 3:
                w = QStringLiteral("[%1](https://exemplo.org/%2)").arg(w).arg(pick(999));
                break;
            case 4:
                w = QStringLiteral("https://site.com.br/p?id=%1&v=2").arg(pick(9999));
                break;
            case 5:
                w = QStringLiteral("#%1").arg(w);
                break;
            case 6:
                w = QStringLiteral("==%1==").arg(w);
                break;
            case 7:
                w = QStringLiteral("~~%1~~").arg(w);
                break;
            case 8:
                w = QStringLiteral("$x_%1^2$").arg(pick(9));
                break;
            case 9:
                w += QStringLiteral("[^n%1]").arg(++m_footnote);
                break;
            case 10:
                w = QStringLiteral(":smile: ") + w;
                break;
            default:
                break;
            }
            p += w;
        }
        return p;
    }

    void paragraph()
    {
        QString p = phrase(15, 90);
        p[0] = p[0].toUpper();
        text += p + QStringLiteral(".\n\n");
    }

    void list()
    {
        const bool ordered = pick(3) == 0;
        const bool tasks = !ordered && pick(3) == 0;
        const int n = 2 + pick(7);
        for (int i = 0; i < n; ++i) {
            const QString marker
                = ordered ? QStringLiteral("%1. ").arg(i + 1)
                  : tasks ? (pick(2) ? QStringLiteral("- [ ] ") : QStringLiteral("- [x] "))
                          : QStringLiteral("- ");
            text += marker + phrase(3, 14) + u'\n';
            if (pick(4) == 0)
                text += QStringLiteral("    - ") + phrase(2, 8) + u'\n';
        }
        text += u'\n';
    }

    void table()
    {
        const int columns = 2 + pick(4);
        const int rows = 2 + pick(12);
        QString line = QStringLiteral("|");
        QString rule = QStringLiteral("|");
        for (int c = 0; c < columns; ++c) {
            line += u' ' + word() + QStringLiteral(" |");
            rule += pick(3) == 0 ? QStringLiteral("--:|") : QStringLiteral("---|");
        }
        text += line + u'\n' + rule + u'\n';
        for (int r = 0; r < rows; ++r) {
            QString row = QStringLiteral("|");
            for (int c = 0; c < columns; ++c)
                row += u' '
                       + (pick(3) == 0 ? QString::number(pick(100000) / 100.0, 'f', 2)
                                       : phrase(1, 4))
                       + QStringLiteral(" |");
            text += row + u'\n';
        }
        text += u'\n';
    }

    void code()
    {
        static const char *blocks[] = {"```python\ndef media(valores):\n    total = sum(valores)\n "
                                       "   return total / len(valores) if valores else 0\n```\n\n",
                                       "```cpp\nint soma(const std::vector<int> &v)\n{\n    return "
                                       "std::accumulate(v.begin(), v.end(), 0);\n}\n```\n\n",
                                       "```sql\nSELECT regiao, count(*) AS n\n  FROM entrevistas\n "
                                       "WHERE ano >= 2023\n GROUP BY regiao;\n```\n\n",
                                       "```\n$ make bench\nok <tudo> & \"pronto\"\n```\n\n",
                                       "```js\nconst itens = dados.filter(d => d.ok && d.valor > "
                                       "10);\nconsole.log(`total: ${itens.length}`);\n```\n\n"};
        text += QString::fromUtf8(blocks[pick(int(std::size(blocks)))]);
    }

    void section(int s)
    {
        text += QStringLiteral("## %1 %2\n\n").arg(word()).arg(s);
        const int parts = 3 + pick(8);
        for (int p = 0; p < parts; ++p) {
            switch (pick(14)) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4:
                paragraph();
                break;
            case 5:
            case 6:
                list();
                break;
            case 7:
                table();
                break;
            case 8:
                code();
                break;
            case 9:
                text += QStringLiteral("> ") + phrase(8, 30) + QStringLiteral("\n> ")
                        + phrase(5, 20) + QStringLiteral("\n\n");
                break;
            case 10:
                text += QStringLiteral("> [!TIP] ") + word() + QStringLiteral("\n> ")
                        + phrase(6, 20) + QStringLiteral("\n\n");
                break;
            case 11:
                text += word() + QStringLiteral("\n: ") + phrase(4, 12) + QStringLiteral("\n\n");
                break;
            case 12:
                text += QStringLiteral("### ") + phrase(2, 5) + QStringLiteral("\n\n");
                break;
            default:
                text += QStringLiteral("$$\n\\sum_{i=1}^{%1} x_i^2\n$$\n\n").arg(pick(50) + 1);
                break;
            }
        }
        // Each section's footnotes close it, as they are usually written.
        static int defined = 0;
        for (; defined < m_footnote; ++defined)
            text += QStringLiteral("[^n%1]: ").arg(defined + 1) + phrase(4, 16)
                    + QStringLiteral(".\n");
        text += u'\n';
    }
};

QString render(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    const QString text = QString::fromUtf8(f.readAll());
    return mdpreview::render(text, mdpreview::Source::Note, QColor(242, 242, 242), {}, 800);
}

double oursMs(const QString &path)
{
    QElapsedTimer t;
    t.start();
    const QString html = render(path);
    const double ms = benchtable::msSince(t);
    return html.isEmpty() ? -1 : ms;
}

double cmarkGfmMs(const QString &path)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QStringLiteral("cmark-gfm"),
            {QStringLiteral("--unsafe"),
             QStringLiteral("-e"),
             QStringLiteral("table"),
             QStringLiteral("-e"),
             QStringLiteral("strikethrough"),
             QStringLiteral("-e"),
             QStringLiteral("autolink"),
             QStringLiteral("-e"),
             QStringLiteral("tasklist"),
             QStringLiteral("-e"),
             QStringLiteral("footnotes"),
             path});
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return -1;
    const QByteArray html = p.readAllStandardOutput();
    const double ms = benchtable::msSince(t);
    return html.isEmpty() ? -1 : ms;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir profile;
    qputenv("ORVELLE_PROFILE_DIR", profile.path().toLocal8Bit());
    QApplication app(argc, argv);

    Writer writer;
    writer.note();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nota.md"));
    {
        QFile f(path);
        const QByteArray bytes = writer.text.toUtf8();
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            std::abort();
    }
    // --dump FILE writes the note's HTML, to compare renderers by their output.
    if (argc == 3 && std::strcmp(argv[1], "--dump") == 0) {
        QFile out(QString::fromLocal8Bit(argv[2]));
        if (!out.open(QIODevice::WriteOnly))
            return 1;
        out.write(render(path).toUtf8());
        QFile note(QString::fromLocal8Bit(argv[2]) + QStringLiteral(".md"));
        if (note.open(QIODevice::WriteOnly))
            note.write(writer.text.toUtf8());
        return 0;
    }

    std::vector<double> ours, floor;
    benchtable::alternate(
        Runs, [&] { return oursMs(path); }, [&] { return cmarkGfmMs(path); }, &ours, &floor);
    if (floor.front() < 0) {
        std::printf("cmark-gfm is not installed\n");
        return 1;
    }
    const auto o = benchtable::figures(ours);
    const auto f = benchtable::figures(floor);
    std::printf("preview render: min %.0f median %.0f ms; cmark-gfm: min %.0f median %.0f ms (%lld "
                "bytes)\n",
                o.min,
                o.median,
                f.min,
                f.median,
                (long long)QFileInfo(path).size());
    benchtable::row("Markdown preview, 5 MB note",
                    benchtable::ms(o.median),
                    benchtable::ms(f.median) + " (cmark-gfm + extensions)",
                    o.median / f.median,
                    1.5);
    return 0;
}
