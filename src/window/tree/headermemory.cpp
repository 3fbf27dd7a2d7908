#include "window/tree/headermemory.h"

#include "app/store/store.h"

#include <QHeaderView>
#include <QTimer>

namespace filelist {

HeaderMemory::HeaderMemory(QHeaderView *header, QObject *parent)
    : QObject(parent)
    , m_header(header)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(400);
    connect(m_timer, &QTimer::timeout, this, &HeaderMemory::saveNow);
    if (header) {
        connect(header, &QHeaderView::sectionResized, this, &HeaderMemory::onChanged);
        connect(header, &QHeaderView::sectionMoved, this, &HeaderMemory::onChanged);
        connect(header, &QHeaderView::sortIndicatorChanged, this, &HeaderMemory::onChanged);
    }
}

HeaderMemory::~HeaderMemory()
{
    saveNow();
}

void HeaderMemory::onChanged()
{
    if (m_restoring || m_key.isEmpty())
        return;
    m_timer->start();
}

bool HeaderMemory::setKey(const QString &key)
{
    saveNow();
    m_key.clear();
    const QByteArray bytes
        = QByteArray::fromBase64(Store::instance().value(key).toString().toLatin1());
    bool restored = false;
    if (!bytes.isEmpty() && m_header) {
        m_restoring = true;
        restored = m_header->restoreState(bytes);
        m_restoring = false;
    }
    m_key = key;
    return restored;
}

void HeaderMemory::clearKey()
{
    saveNow();
    m_key.clear();
}

void HeaderMemory::saveNow()
{
    if (!m_timer->isActive())
        return;
    m_timer->stop();
    if (m_key.isEmpty() || !m_header)
        return;
    Store::instance().setValue(m_key, QString::fromLatin1(m_header->saveState().toBase64()));
}

} // namespace filelist
