#include "settings/macros/macrorecorder.h"

#include <Qsci/qsciscintillabase.h>

#include <QStringList>

namespace {

constexpr unsigned int kStartRecord = 3001;
constexpr unsigned int kStopRecord = 3002;
constexpr unsigned int kAddText = 2001;
constexpr unsigned int kInsertText = 2003;
constexpr unsigned int kReplaceSel = 2170;
constexpr unsigned int kAppendText = 2282;
constexpr unsigned int kGotoPos = 2025;
constexpr unsigned int kGetCurrentPos = 2008;
constexpr unsigned int kGetLength = 2006;

long caretOf(const QsciScintillaBase *editor)
{
    return editor->SendScintilla(kGetCurrentPos);
}

long lengthOf(const QsciScintillaBase *editor)
{
    return editor->SendScintilla(kGetLength);
}

} // namespace

MacroRecorder::MacroRecorder(QsciScintillaBase *editor)
    : m_editor(editor)
{}

MacroRecorder::~MacroRecorder()
{
    stop();
    QObject::disconnect(m_connection);
}

void MacroRecorder::start()
{
    if (!m_editor)
        return;
    m_steps.clear();
    QObject::disconnect(m_connection);
    m_connection
        = QObject::connect(m_editor.data(),
                           &QsciScintillaBase::SCN_MACRORECORD,
                           m_editor.data(),
                           [this](unsigned int message, unsigned long wParam, void *lParam) {
                               recordStep(message, wParam, lParam);
                           });
    m_recording = true;
    m_editor->SendScintilla(kStartRecord);
}

void MacroRecorder::stop()
{
    if (!m_recording)
        return;
    m_recording = false;
    if (m_editor)
        m_editor->SendScintilla(kStopRecord);
    QObject::disconnect(m_connection);
}

void MacroRecorder::recordStep(unsigned int message, unsigned long wParam, void *lParam)
{
    Step step;
    step.message = message;
    step.wParam = wParam;
    if (message == kAddText) {
        if (lParam)
            step.text = QByteArray(static_cast<const char *>(lParam), qsizetype(wParam));
        step.hasText = true;
    } else if (message == kInsertText || message == kReplaceSel || message == kAppendText) {
        if (lParam)
            step.text = QByteArray(static_cast<const char *>(lParam));
        step.hasText = true;
    } else {
        step.lParam = qint64(reinterpret_cast<intptr_t>(lParam));
    }
    const bool insertAtPosition = message == kInsertText && qint64(wParam) >= 0;
    if ((message == kGotoPos || insertAtPosition) && m_editor) {
        step.wParam = quint64(qint64(wParam) - qint64(caretOf(m_editor)));
        step.relative = true;
    }
    m_steps.append(step);
}

QString MacroRecorder::serialize() const
{
    QStringList parts;
    for (const Step &step : m_steps) {
        parts.append(QStringLiteral("%1 %2 %3 %4 %5 %6")
                         .arg(step.message)
                         .arg(step.wParam)
                         .arg(step.lParam)
                         .arg(step.hasText ? 1 : 0)
                         .arg(QString::fromLatin1(step.text.toBase64()))
                         .arg(step.relative ? 1 : 0));
    }
    return parts.join(u';');
}

bool MacroRecorder::load(const QString &text)
{
    m_steps.clear();
    for (const QString &part : text.split(u';', Qt::SkipEmptyParts)) {
        const QStringList fields = part.split(u' ');
        if (fields.size() < 4)
            continue;
        Step step;
        step.message = fields.at(0).toUInt();
        step.wParam = fields.at(1).toULongLong();
        step.lParam = fields.at(2).toLongLong();
        step.hasText = fields.at(3).toInt() != 0;
        if (step.hasText && fields.size() >= 5)
            step.text = QByteArray::fromBase64(fields.at(4).toLatin1());
        step.relative = fields.size() >= 6 && fields.at(5) == QLatin1String("1");
        m_steps.append(step);
    }
    return true;
}

void MacroRecorder::playOnce()
{
    for (const Step &step : m_steps) {
        if (!m_editor)
            return;
        unsigned long position = static_cast<unsigned long>(step.wParam);
        if (step.relative) {
            const qint64 target = qint64(caretOf(m_editor)) + qint64(step.wParam);
            position
                = static_cast<unsigned long>(qBound(qint64(0), target, qint64(lengthOf(m_editor))));
        }
        if (step.hasText) {
            // Scintilla reads the text through the pointer; add-text takes its length from wParam.
            QByteArray bytes = step.text;
            bytes.append('\0');
            m_editor->SendScintilla(step.message, position, static_cast<void *>(bytes.data()));
        } else {
            m_editor->SendScintilla(step.message, position, static_cast<long>(step.lParam));
        }
    }
}

int MacroRecorder::playUntilDone(int limit, const std::function<bool(int passes)> &progress)
{
    int passes = 0;
    while (m_editor && passes < limit) {
        const long before = lengthOf(m_editor) - caretOf(m_editor);
        playOnce();
        ++passes;
        if (!m_editor)
            break;
        const long after = lengthOf(m_editor) - caretOf(m_editor);
        if (after <= 0 || after >= before)
            break;
        if (progress && !progress(passes))
            break;
    }
    return passes;
}
