#include "app/runtime/shortcutclaim.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QSet>
#include <QWidget>

namespace shortcutclaim {

namespace {

constexpr int kKeyMask = 0x01FFFFFF;

class Claim : public QObject
{
public:
    Claim(QWidget *scope, const QList<QKeySequence> &sequences, Handler handler)
        : QObject(scope)
        , m_scope(scope)
        , m_sequences(sequences)
        , m_handler(std::move(handler))
    {
        for (const QKeySequence &sequence : m_sequences) {
            if (sequence.count() > 0)
                m_keys.insert(sequence[0].toCombined() & kKeyMask);
        }
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!m_scope || !widget || (widget != m_scope && !m_scope->isAncestorOf(widget)))
            return QObject::eventFilter(watched, event);
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        const int key = keyEvent->key();
        if (!m_keys.contains(key))
            return QObject::eventFilter(watched, event);
        if (key == Qt::Key_unknown || key == Qt::Key_Shift || key == Qt::Key_Control
            || key == Qt::Key_Meta || key == Qt::Key_Alt)
            return QObject::eventFilter(watched, event);
        const QKeySequence pressed(
            QKeyCombination(keyEvent->modifiers() & ~Qt::KeypadModifier, Qt::Key(key)));
        if (!m_sequences.contains(pressed))
            return QObject::eventFilter(watched, event);
        if (type == QEvent::KeyPress && m_handler)
            m_handler(pressed);
        event->accept();
        return true;
    }

private:
    QPointer<QWidget> m_scope;
    QList<QKeySequence> m_sequences;
    QSet<int> m_keys;
    Handler m_handler;
};

} // namespace

void claim(QWidget *scope, const QList<QKeySequence> &sequences, Handler handler)
{
    if (!scope || sequences.isEmpty())
        return;
    new Claim(scope, sequences, std::move(handler));
}

} // namespace shortcutclaim
