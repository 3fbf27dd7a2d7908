#include "editors/code/codehighlight.h"

#include "editors/code/codelang.h"
#include "editors/code/codelex.h"
#include "editors/code/sci.h"

#include <Qsci/qsciscintillabase.h>

#include <QCoreApplication>
#include <QThread>

#include <array>

namespace codehighlight {
namespace {

using Sci = QsciScintillaBase;

// Created on first use and kept for the life of the process; its text is emptied after every
// call so no large block stays in memory.
QsciScintillaBase *scratchEditor()
{
    static QsciScintillaBase *editor = [] {
        auto *e = new QsciScintillaBase;
        e->setObjectName(QStringLiteral("codeHighlightScratch"));
        sci::send(e, Sci::SCI_SETCODEPAGE, Sci::SC_CP_UTF8);
        sci::send(e, Sci::SCI_SETUNDOCOLLECTION, 0);
        sci::send(e, Sci::SCI_EMPTYUNDOBUFFER);
        return e;
    }();
    return editor;
}

} // namespace

QList<StyleRun> styleRuns(const QString &code, const QString &language)
{
    QList<StyleRun> runs;
    const codelex::CustomLexer custom = codelex::customLexerFor(language);
    if (code.isEmpty() || (custom == codelex::None && !codelex::hasLexer(language)))
        return runs;
    // The scratch editor is a widget: off the GUI thread the code stays uncoloured.
    if (!qApp || QThread::currentThread() != qApp->thread())
        return runs;
    QsciScintillaBase *editor = scratchEditor();
    const QByteArray bytes = code.toUtf8();
    if (custom != codelex::None) {
        sci::send(editor, Sci::SCI_SETLEXER, Sci::SCLEX_CONTAINER);
        sci::sendText(editor, Sci::SCI_SETTEXT, 0, bytes.constData());
        codelex::styleRange(editor, custom, 0, sci::length(editor));
    } else {
        if (!codelex::setupLexer(editor, language))
            return runs;
        sci::sendText(editor, Sci::SCI_SETTEXT, 0, bytes.constData());
        sci::send(editor, Sci::SCI_COLOURISE, 0, -1);
    }
    // A NUL byte ends SCI_SETTEXT early; what was styled is what the document holds.
    const long length = sci::length(editor);
    QByteArray styled(2 * length + 2, '\0');
    editor->SendScintilla(Sci::SCI_GETSTYLEDTEXT, 0L, length, styled.data());

    std::array<int, 256> kinds;
    std::array<bool, 256> known{};
    const auto kindOf = [&](int style) {
        if (!known[size_t(style)]) {
            known[size_t(style)] = true;
            kinds[size_t(style)] = custom != codelex::None ? codelex::customStyleKind(custom, style)
                                                           : codelex::styleKind(language, style);
        }
        return kinds[size_t(style)];
    };

    // Walk the bytes once, counting UTF-16 units by the lead bytes.
    int unit = 0;
    int runStart = 0;
    int runKind = -1;
    const auto flush = [&](int end) {
        if (runKind >= 0 && end > runStart)
            runs.append(StyleRun{runStart, end - runStart, runKind});
    };
    for (long i = 0; i < length;) {
        const auto lead = static_cast<unsigned char>(styled.at(2 * i));
        const int kind = kindOf(static_cast<unsigned char>(styled.at(2 * i + 1)));
        if (kind != runKind) {
            flush(unit);
            runStart = unit;
            runKind = kind;
        }
        int step = 1;
        int units = 1;
        if (lead >= 0xF0) {
            step = 4;
            units = 2;
        } else if (lead >= 0xE0) {
            step = 3;
        } else if (lead >= 0xC0) {
            step = 2;
        }
        i += step;
        unit += units;
    }
    flush(qMin(unit, int(code.size())));
    sci::sendText(editor, Sci::SCI_SETTEXT, 0, "");
    return runs;
}

QString languageKey(const QString &fenceLanguage)
{
    return codelang::languageForFenceInfo(fenceLanguage);
}

} // namespace codehighlight
