#include "diagnostics/crash/recentevents.h"

#include "diagnostics/crash/anonymizer.h"
#include "diagnostics/crash/crashrecord.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcutEvent>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

#include <cstring>

namespace crashreport {

namespace {

RecentEntry g_ring[kRecentSlots];
std::atomic<std::uint64_t> g_count{0};
std::atomic<std::uint64_t> g_startMs{0};

// A tab page: a widget inside the stack of a tab widget.
bool isTabPage(const QObject *object)
{
    const QObject *stack = object ? object->parent() : nullptr;
    return object && object->isWidgetType() && qobject_cast<const QStackedWidget *>(stack)
           && qobject_cast<const QTabWidget *>(stack->parent());
}

void addLine(const QByteArray &line)
{
    addRecent(line.constData());
}

} // namespace

void recordStartInstant()
{
    g_startMs = crashprobe::monotonicMs();
}

ORVELLE_CRASH_CODE std::uint64_t msSinceStart()
{
    const std::uint64_t now = crashprobe::monotonicMs();
    const std::uint64_t start = g_startMs.load();
    return now > start ? now - start : 0;
}

ORVELLE_CRASH_CODE void addRecent(const char *text)
{
    std::size_t length = 0;
    while (text && length < 1024 && text[length])
        ++length;
    char clean[512];
    const std::size_t cleanLength = anonymizeText(text, length, clean, sizeof clean);

    const std::uint64_t k = g_count.fetch_add(1);
    RecentEntry &slot = g_ring[k % kRecentSlots];
    slot.sequence.store(0);
    slot.ms = msSinceStart();
    std::size_t n = cleanLength < kRecentTextSize - 1 ? cleanLength : kRecentTextSize - 1;
    if (n < cleanLength)
        n = crashprobe::utf8Prefix(clean, n);
    std::memcpy(slot.text, clean, n);
    slot.text[n] = '\0';
    slot.sequence.store(k + 1);
}

void describeObject(const QObject *object, QByteArray &out)
{
    if (!object)
        return;
    out += object->metaObject()->className();
    const QString name = object->objectName();
    if (!name.isEmpty()) {
        out += '#';
        out += name.toUtf8();
    }
}

void noteUiEvent(QObject *receiver, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        if (!receiver->isWidgetType())
            return;
        auto *widget = static_cast<QWidget *>(receiver);
        QByteArray line("click ");
        describeObject(widget, line);
        for (QObject *o = widget; o; o = o->parent()) {
            if (isTabPage(o)) {
                if (o != widget) {
                    line += " in ";
                    describeObject(o, line);
                }
                break;
            }
        }
        QWidget *window = widget->window();
        if (window && window != widget) {
            line += " window ";
            describeObject(window, line);
        }
        addLine(line);
        return;
    }
    case QEvent::KeyPress: {
        if (!receiver->isWidgetType())
            return;
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (key->isAutoRepeat() || !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return;
        switch (key->key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Meta:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
            return;
        default:
            break;
        }
        // A combination that types a character (AltGr on many layouts) is text, not a command.
        for (const QChar c : key->text()) {
            if (c.unicode() > 0x1F)
                return;
        }
        QByteArray line("key ");
        line += QKeySequence(key->keyCombination()).toString(QKeySequence::PortableText).toUtf8();
        line += " on ";
        describeObject(receiver, line);
        addLine(line);
        return;
    }
    case QEvent::Shortcut: {
        const auto *shortcut = static_cast<const QShortcutEvent *>(event);
        const QKeySequence sequence = shortcut->key();
        if (sequence.isEmpty()
            || !(sequence[0].keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return;
        QByteArray line("shortcut ");
        line += sequence.toString(QKeySequence::PortableText).toUtf8();
        line += " -> ";
        describeObject(receiver, line);
        addLine(line);
        return;
    }
    case QEvent::Show:
        if (isTabPage(receiver))
            addLine(QByteArray("view-shown ") + receiver->metaObject()->className());
        return;
    case QEvent::DeferredDelete:
        if (isTabPage(receiver))
            addLine(QByteArray("view-closed ") + receiver->metaObject()->className());
        return;
    case QEvent::ChildAdded: {
        if (!qobject_cast<QStackedWidget *>(receiver)
            || !qobject_cast<QTabWidget *>(receiver->parent()))
            return;
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (child && child->isWidgetType())
            addLine(QByteArray("view-opened ") + child->metaObject()->className());
        return;
    }
    default:
        return;
    }
}

const RecentEntry *recentSlots()
{
    return g_ring;
}

std::uint64_t recentCount()
{
    return g_count.load();
}

} // namespace crashreport
