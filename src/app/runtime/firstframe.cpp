#include "app/runtime/firstframe.h"

#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace firstframe {

namespace {

class Watcher : public QObject
{
public:
    Watcher(QWidget *window, const QString &path)
        : QObject(window)
        , m_window(window)
        , m_path(path)
    {
        // A window that some start step has shown already is watched through its native
        // window; one that is exposed already has drawn its first frame.
        QWindow *handle = window->isVisible() ? window->windowHandle() : nullptr;
        if (!handle)
            window->installEventFilter(this);
        else if (handle->isExposed())
            QTimer::singleShot(0, this, [this] { tell(); });
        else
            handle->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The native window exists once the widget is shown; its first expose is drawn and
        // flushed before the event returns, so a zero timer runs after the first frame.
        if (watched == m_window && event->type() == QEvent::Show && m_window->windowHandle()) {
            m_window->removeEventFilter(this);
            m_window->windowHandle()->installEventFilter(this);
        } else if (watched == m_window->windowHandle() && event->type() == QEvent::Expose
                   && m_window->windowHandle()->isExposed()) {
            m_window->windowHandle()->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { tell(); });
        }
        return false;
    }

private:
    void tell()
    {
        QFile file(m_path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Append))
            file.write("first frame\n");
        deleteLater();
    }

    QWidget *m_window;
    QString m_path;
};

} // namespace

void watch(QWidget *window)
{
    static bool watched = false;
    if (watched || !window || qEnvironmentVariableIsEmpty(fileVariable))
        return;
    watched = true;
    new Watcher(window, qEnvironmentVariable(fileVariable));
}

} // namespace firstframe
