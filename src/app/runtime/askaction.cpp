#include "app/runtime/askaction.h"

#include <QAbstractButton>
#include <QPointer>
#include <QPushButton>

namespace askaction {

QMessageBox *makeBox(QWidget *parent,
                     const QString &title,
                     const QString &text,
                     const QString &verb,
                     int kind,
                     QMessageBox::Icon icon)
{
    auto *box = new QMessageBox(icon,
                                title,
                                text,
                                QMessageBox::NoButton,
                                parent,
                                Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    QPushButton *verbButton = box->addButton(
        verb, kind == Destructive ? QMessageBox::DestructiveRole : QMessageBox::AcceptRole);
    verbButton->setObjectName(QLatin1String(verbButtonName));
    QPushButton *cancel = box->addButton(QMessageBox::Cancel);
    cancel->setObjectName(QLatin1String(cancelButtonName));
    box->setDefaultButton(kind == Destructive ? cancel : verbButton);
    box->setEscapeButton(cancel);
    return box;
}

bool exec(QMessageBox *box)
{
    QPointer<QMessageBox> guard(box);
    if (guard)
        guard->exec();
    bool confirmed = false;
    if (guard) {
        if (QAbstractButton *clicked = guard->clickedButton())
            confirmed = clicked->objectName() == QLatin1String(verbButtonName);
        delete guard.data();
    }
    return confirmed;
}

QMessageBox::StandardButton ask(QWidget *parent,
                                const QString &title,
                                const QString &text,
                                const QString &verb,
                                int kind,
                                QMessageBox::Icon icon)
{
    return exec(makeBox(parent, title, text, verb, kind, icon)) ? QMessageBox::Yes
                                                                : QMessageBox::No;
}

} // namespace askaction
