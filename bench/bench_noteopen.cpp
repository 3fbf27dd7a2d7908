// Opening a 5 MB note in the note tab, which takes a note that large in its source editor, until
// the window has painted it; against a bare QPlainTextEdit taking the same text. What is timed is
// the time the window is held: the load, the show and the first round of the event loop.
// Then the cost of bringing the heading outline up to date after an Enter in the middle of that
// note, against scanning its whole text for headings.
#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/markdownhost.h"
#include "editors/markdown/mdoutline.h"
#include "editors/markdown/notetab/markdownview.h"
#include "support/benchtable.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>

#include <cstdio>

namespace {

constexpr qsizetype NoteSize = 5 * 1000 * 1000;
constexpr int Runs = 5;

QByteArray makeNote()
{
    QString text = QStringLiteral("---\ntitle: Caderno\ntags: [campo]\n---\n\n# Caderno\n\n");
    for (int s = 0; text.size() < NoteSize; ++s) {
        text += QStringLiteral("## Seção %1\n\n").arg(s);
        text += QStringLiteral("Texto com **negrito**, *itálico*, `código`, um [link](https://"
                               "exemplo.org/%1) e [[Nota %1]] na seção %1 do #campo.\n\n")
                    .arg(s);
        text += QStringLiteral("- primeiro item\n- segundo item com ~~risco~~\n"
                               "- [ ] tarefa %1\n  1. dentro\n\n> uma citação\n\n")
                    .arg(s);
        text += QStringLiteral("```cpp\nint f%1() { return %1; }\n// # não é título\n```\n\n")
                    .arg(s);
        text += QStringLiteral("| Coluna | Valor |\n|---|---|\n| a | %1 |\n| b | ==%1== |\n\n")
                    .arg(s);
    }
    return text.toUtf8();
}

double openOurs(const QString &path)
{
    QElapsedTimer t;
    t.start();
    MarkdownView view;
    view.resize(1000, 800);
    if (!view.loadFile(path))
        std::abort();
    view.show();
    QCoreApplication::processEvents();
    return benchtable::msSince(t);
}

double openFloor(const QString &path)
{
    QElapsedTimer t;
    t.start();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    QPlainTextEdit edit;
    edit.resize(1000, 800);
    edit.setPlainText(QString::fromUtf8(f.readAll()));
    edit.show();
    QCoreApplication::processEvents();
    return benchtable::msSince(t);
}

// Milliseconds to bring the outline up to date after each of `enters` Enters mid-note.
double outlineAfterEnter(MarkdownEditor &editor, int enters, bool fullScan)
{
    editor.outlineHeadings();
    QTextCursor cursor(editor.document()->findBlockByNumber(editor.document()->blockCount() / 2));
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < enters; ++i) {
        cursor.insertText(QStringLiteral("\n"));
        if (fullScan)
            mdoutline::headings(editor.rawText());
        else
            editor.outlineHeadings();
    }
    return benchtable::msSince(t) / enters;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir profile;
    qputenv("ORVELLE_PROFILE_DIR", profile.path().toLocal8Bit());
    QApplication app(argc, argv);
    MarkdownHost::instance().configSource = [](const QString &) {
        return QVariant();
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grande.md"));
    {
        QFile f(path);
        const QByteArray note = makeNote();
        if (!f.open(QIODevice::WriteOnly) || f.write(note) != note.size())
            return 1;
    }
    std::vector<double> ours, floor;
    benchtable::alternate(
        Runs, [&] { return openOurs(path); }, [&] { return openFloor(path); }, &ours, &floor);
    const auto o = benchtable::figures(ours);
    const auto f = benchtable::figures(floor);
    std::printf(
        "note tab: median %.0f ms; bare QPlainTextEdit: median %.0f ms\n", o.median, f.median);
    benchtable::row("Opening a 5 MB note in the note tab",
                    benchtable::ms(o.median),
                    benchtable::ms(f.median) + " (bare QPlainTextEdit)",
                    o.median / f.median,
                    2.0);

    std::vector<double> incremental, full;
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return 1;
        MarkdownEditor editor;
        editor.setPlainText(QString::fromUtf8(f.readAll()));
        benchtable::alternate(
            Runs,
            [&] { return outlineAfterEnter(editor, 20, false); },
            [&] { return outlineAfterEnter(editor, 20, true); },
            &incremental,
            &full);
    }
    const auto i = benchtable::figures(incremental);
    const auto w = benchtable::figures(full);
    std::printf("outline after an Enter: median %.2f ms; whole-text scan: median %.2f ms\n",
                i.median,
                w.median);
    benchtable::row("Heading outline after an Enter in a 5 MB note",
                    benchtable::ms(i.median),
                    benchtable::ms(w.median) + " (whole-text heading scan)",
                    i.median / w.median,
                    0.1);
    return 0;
}
