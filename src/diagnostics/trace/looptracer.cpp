#include "diagnostics/trace/looptracer.h"

#include "app/runtime/memtrace.h"
#include "app/runtime/procinfo.h"
#include "diagnostics/trace/looptrace.h"
#include "platform/processcounters.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace {

constexpr qint64 kSlowEventMs = 40;
constexpr qint64 kSlowUpdateMs = 30;
constexpr qint64 kSlowPaintMs = 15;
constexpr qint64 kSlowLoopMs = 15;
constexpr int kMaxLoopEvents = 25;

bool isListed(int type)
{
    return type == QEvent::Timer || type == QEvent::Paint || type == QEvent::MetaCall
           || type == QEvent::LayoutRequest || type == QEvent::UpdateRequest;
}

} // namespace

LoopTracer::LoopTracer(QObject *parent)
    : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(thread())) {
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, &LoopTracer::awake);
        connect(
            dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &LoopTracer::aboutToBlock);
    }
}

LoopTracer::~LoopTracer()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

LoopTracer::Subject LoopTracer::subjectOf(const QObject *object)
{
    Subject subject;
    if (!object)
        return subject;
    subject.className = object->metaObject()->className();
    subject.objectName = object->objectName();
    if (const auto *timer = qobject_cast<const QTimer *>(object))
        subject.timerInterval = timer->interval();
    if (const QObject *parent = object->parent())
        subject.parentClass = parent->metaObject()->className();
    return subject;
}

QString LoopTracer::describe(const Subject &subject)
{
    QString text = QString::fromLatin1(subject.className ? subject.className : "?");
    if (!subject.objectName.isEmpty())
        text += QLatin1Char('#') + subject.objectName;
    if (subject.timerInterval >= 0)
        text += QStringLiteral("(%1ms)").arg(subject.timerInterval);
    if (subject.parentClass)
        text += QLatin1Char('<') + QLatin1String(subject.parentClass);
    return text;
}

QString LoopTracer::describe(const QObject *object)
{
    return object ? describe(subjectOf(object)) : QString();
}

QString LoopTracer::pendingText() const
{
    const QString text = QStringLiteral("%1:%2").arg(m_pendingType).arg(describe(m_pendingSubject));
    return m_pendingAfter ? QStringLiteral("(apos %1)").arg(text) : text;
}

void LoopTracer::notePendingIfSlow(qint64 now, bool sleeping)
{
    if (!m_hasPending || now - m_lastEventStart < kSlowEventMs)
        return;
    looptrace::note((sleeping ? QStringLiteral("EVT %1 ~%2 ms ate' dormir (desde t=%3)")
                              : QStringLiteral("EVT %1 ~%2 ms (desde t=%3)"))
                        .arg(pendingText())
                        .arg(now - m_lastEventStart)
                        .arg(m_lastEventStart));
}

bool LoopTracer::eventFilter(QObject *watched, QEvent *event)
{
    if (!looptrace::isEnabled() || !watched || !event)
        return false;
    // GLib's dispatcher signals the wake-up only after it has dispatched: the first event
    // after going to sleep starts the iteration as well.
    if (!m_loopTimer.isValid())
        awake();
    const qint64 now = looptrace::clock();
    notePendingIfSlow(now, false);
    const int type = int(event->type());
    m_lastEventStart = now;
    m_hasPending = true;
    m_pendingAfter = false;
    m_pendingType = type;
    m_pendingSubject = subjectOf(watched);

    const bool paint = type == QEvent::Paint;
    const bool update = type == QEvent::UpdateRequest;
    if ((paint || update) && watched->isWidgetType() && !m_delivering.contains(event)) {
        // The receiver may be gone after its delivery: describe it now.
        const Subject receiver = m_pendingSubject;
        const qint64 t0 = looptrace::clock();
        const quint64 paintBefore = m_paintTotal;
        qint64 faults0 = 0;
        qint64 cpu0 = 0;
        if (update) {
            faults0 = processcounters::pageFaultsOfSelf();
            cpu0 = procinfo::threadCpuMs();
        }
        // Deliver it now, timed; the filter lets this second pass through.
        m_delivering.insert(event);
        QCoreApplication::sendEvent(watched, event);
        m_delivering.remove(event);
        const qint64 d = looptrace::clock() - t0;
        if (update) {
            const qint64 faults = processcounters::pageFaultsOfSelf() - faults0;
            const qint64 cpu = procinfo::threadCpuMs() - cpu0;
            const qint64 painted = qint64(m_paintTotal - paintBefore);
            if (d >= kSlowUpdateMs) {
                const QString who = describe(receiver);
                looptrace::note(QStringLiteral("UPDREQ %1 %2 ms (pinturas %3 ms, resto/flush %4 "
                                               "ms; cpu_ui %6 ms, faltas_pag %7) desde t=%5")
                                    .arg(who)
                                    .arg(d)
                                    .arg(painted)
                                    .arg(d - painted)
                                    .arg(t0)
                                    .arg(cpu)
                                    .arg(faults));
            }
        } else {
            m_paintTotal += quint64(qMax<qint64>(d, 0));
            if (d >= kSlowPaintMs) {
                looptrace::note(QStringLiteral("PAINT %1 %2 ms desde t=%3")
                                    .arg(describe(receiver))
                                    .arg(d)
                                    .arg(t0));
            }
        }
        m_hasPending = true;
        m_pendingAfter = true;
        m_pendingType = type;
        m_pendingSubject = receiver;
        m_lastEventStart = looptrace::clock();
        return true;
    }

    if (m_loopTimer.isValid() && isListed(type) && m_events.size() < kMaxLoopEvents) {
        const QString text = QStringLiteral("%1:%2").arg(type).arg(describe(watched));
        if (!m_events.contains(text))
            m_events.append(text);
    }
    return false;
}

void LoopTracer::awake()
{
    if (m_loopTimer.isValid())
        return;
    m_loopTimer.start();
    m_events.clear();
}

void LoopTracer::aboutToBlock()
{
    if (looptrace::isEnabled() && m_hasPending) {
        notePendingIfSlow(looptrace::clock(), true);
        m_hasPending = false;
        m_pendingSubject = Subject();
    }
    if (m_loopTimer.isValid() && m_loopTimer.elapsed() >= kSlowLoopMs) {
        const QString line = QStringLiteral("LACO %1 ms: %2")
                                 .arg(m_loopTimer.elapsed())
                                 .arg(m_events.join(QStringLiteral(" | ")));
        memtrace::mark(line.toUtf8().constData());
    }
    m_loopTimer.invalidate();
}
