#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QSet>
#include <QStringList>

class QEvent;

// Finds out where the GUI thread spends its time: times the paints and update requests of
// widgets, and notes events that kept the loop busy and loop iterations that took long.
// Lines go to the trace list (looptrace::note) and, per iteration, to the memory trace.
class LoopTracer : public QObject
{
    Q_OBJECT

public:
    explicit LoopTracer(QObject *parent = nullptr);
    ~LoopTracer() override;

    // "Class#name(100ms)<Parent" of an object.
    static QString describe(const QObject *object);

    // What a description is made of, taken without formatting (cheap for every event).
    struct Subject
    {
        const char *className = nullptr;
        QString objectName;
        const char *parentClass = nullptr;
        int timerInterval = -1;
    };
    static Subject subjectOf(const QObject *object);
    static QString describe(const Subject &subject);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void awake();
    void aboutToBlock();
    void notePendingIfSlow(qint64 now, bool sleeping);
    QString pendingText() const;

    QElapsedTimer m_loopTimer;
    QStringList m_events;
    // The event that began last, described only when a line needs it.
    int m_pendingType = 0;
    bool m_pendingAfter = false;
    bool m_hasPending = false;
    Subject m_pendingSubject;
    quint64 m_paintTotal = 0;
    QSet<QEvent *> m_delivering;
    qint64 m_lastEventStart = 0;
};
