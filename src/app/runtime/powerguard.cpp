#include "app/runtime/powerguard.h"

#include "platform/powerrequests.h"

#include <QCoreApplication>

namespace {

PowerGuard *g_instance = nullptr;

void deleteInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

} // namespace

PowerGuard *PowerGuard::instance()
{
    if (!g_instance) {
        g_instance = new PowerGuard(PowerRequests::platform());
        // Released while the application object still runs, so that the requests end cleanly.
        if (QCoreApplication::instance())
            qAddPostRoutine(deleteInstance);
    }
    return g_instance;
}

PowerGuard::PowerGuard(std::unique_ptr<PowerRequests> requests, QObject *parent)
    : QObject(parent)
    , m_requests(std::move(requests))
    , m_systemReason(tr("Tarefa em execução (manter o computador acordado)"))
    , m_displayReason(tr("Manter a tela ligada"))
{}

PowerGuard::~PowerGuard()
{
    if (!m_requests)
        return;
    if (m_systemCreated) {
        if (m_systemActive)
            m_requests->clear(PowerRequests::System);
        m_requests->close(PowerRequests::System);
    }
    if (m_displayCreated) {
        if (m_displayActive)
            m_requests->clear(PowerRequests::Display);
        m_requests->close(PowerRequests::Display);
    }
}

void PowerGuard::acquire()
{
    ++m_taskCount;
    applyState();
}

void PowerGuard::release()
{
    if (m_taskCount <= 0)
        return;
    --m_taskCount;
    applyState();
}

void PowerGuard::setEnabled(bool on)
{
    if (m_enabled == on)
        return;
    m_enabled = on;
    applyState();
}

void PowerGuard::setKeepAwake(bool on)
{
    if (m_keepAwake == on)
        return;
    m_keepAwake = on;
    applyState();
}

void PowerGuard::setKeepScreenOn(bool on)
{
    if (m_keepScreenOn == on)
        return;
    m_keepScreenOn = on;
    applyState();
}

void PowerGuard::applyState()
{
    const bool wantSystem = m_enabled && (m_keepAwake || m_taskCount > 0);
    const bool wantDisplay = m_enabled && m_keepScreenOn;
    if (m_requests && wantSystem != m_systemActive) {
        if (!m_systemCreated)
            m_systemCreated = m_requests->create(PowerRequests::System, m_systemReason);
        // Without a request nothing changes; the next change tries again.
        if (m_systemCreated) {
            if (wantSystem)
                m_requests->set(PowerRequests::System);
            else
                m_requests->clear(PowerRequests::System);
            m_systemActive = wantSystem;
        }
    }
    if (m_requests && wantDisplay != m_displayActive) {
        if (!m_displayCreated)
            m_displayCreated = m_requests->create(PowerRequests::Display, m_displayReason);
        if (!m_displayCreated) {
            emit stateChanged();
            return;
        }
        if (wantDisplay)
            m_requests->set(PowerRequests::Display);
        else
            m_requests->clear(PowerRequests::Display);
        m_displayActive = wantDisplay;
    }
    emit stateChanged();
}
