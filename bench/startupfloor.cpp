// The floor of the start-up benchmark: an empty QMainWindow, linked with Qt Widgets alone,
// telling its first frame the way the program does (see app/runtime/firstframe).
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QTimer>
#include <QWindow>

namespace {

class FirstFrame : public QObject
{
public:
    FirstFrame(QWidget *window, QString path)
        : QObject(window)
        , m_window(window)
        , m_path(std::move(path))
    {
        window->installEventFilter(this);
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
            QTimer::singleShot(0, this, [this] {
                QFile file(m_path);
                if (file.open(QIODevice::WriteOnly | QIODevice::Append))
                    file.write("first frame\n");
            });
        }
        return false;
    }

private:
    QWidget *m_window;
    QString m_path;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(1000, 700);
    if (!qEnvironmentVariableIsEmpty("ORVELLE_FIRST_FRAME"))
        new FirstFrame(&window, qEnvironmentVariable("ORVELLE_FIRST_FRAME"));
    window.show();
    return app.exec();
}
