#include "app/runtime/lazyclearbutton.h"

#include <QEvent>
#include <QLineEdit>

namespace lazyclearbutton {

namespace {

class ShowWatcher : public QObject
{
public:
    explicit ShowWatcher(QLineEdit *edit)
        : QObject(edit)
        , m_edit(edit)
    {
        edit->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_edit && event->type() == QEvent::Show) {
            m_edit->removeEventFilter(this);
            m_edit->setClearButtonEnabled(true);
            deleteLater();
        }
        return false;
    }

private:
    QLineEdit *m_edit;
};

} // namespace

void enable(QLineEdit *edit)
{
    if (!edit)
        return;
    if (edit->isVisible())
        edit->setClearButtonEnabled(true);
    else
        new ShowWatcher(edit);
}

} // namespace lazyclearbutton
