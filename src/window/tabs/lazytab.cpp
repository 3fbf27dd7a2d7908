#include "window/tabs/lazytab.h"

#include <QLabel>
#include <QVBoxLayout>

LazyTab::LazyTab(const QString &path, QWidget *parent)
    : QWidget(parent)
    , m_path(path)
{
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(tr("…"), this);
    label->setAlignment(Qt::AlignCenter);
    label->setProperty("zuRole", QStringLiteral("hint"));
    layout->addWidget(label);
}

QString LazyTab::title() const
{
    const qsizetype cut = qMax(m_path.lastIndexOf(u'/'), m_path.lastIndexOf(u'\\'));
    return m_path.mid(cut + 1);
}
