#include "window/find/findhistory.h"

#include "app/runtime/lazyclearbutton.h"
#include "app/store/store.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace findhistory {

QStringList load(const QString &key)
{
    return Store::instance().stringList(key);
}

QStringList pushed(const QStringList &list, const QString &text)
{
    QStringList out = list;
    out.removeAll(text);
    out.prepend(text);
    while (out.size() > kLimit)
        out.removeLast();
    return out;
}

void remember(QComboBox *combo, const QString &key)
{
    const QString text = combo->currentText();
    if (text.isEmpty())
        return;
    const QStringList list = pushed(load(key), text);
    Store::instance().setStringList(key, list);
    const QSignalBlocker blocker(combo);
    combo->clear();
    combo->addItems(list);
    combo->setEditText(text);
}

void setUpCombo(QComboBox *combo, const QString &key)
{
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(load(key));
    combo->setCurrentIndex(-1);
    lazyclearbutton::enable(combo->lineEdit());
}

} // namespace findhistory
