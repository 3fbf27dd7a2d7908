#pragma once

#include <QObject>
#include <QString>

#include <memory>

class PowerRequests;

// Keeps the computer awake while any task of the program runs or while the user asked for
// it, and the screen on when the user asked for that. Tasks pair every acquire() with one
// release(); the counts are plain counters. GUI thread only.
class PowerGuard : public QObject
{
    Q_OBJECT

public:
    // The process-wide guard on the desktop's power requests, created on first use and
    // destroyed with the application object.
    static PowerGuard *instance();

    // Tests hand in requests of their own.
    explicit PowerGuard(std::unique_ptr<PowerRequests> requests, QObject *parent = nullptr);
    ~PowerGuard() override;

    void acquire();
    void release();

    // The master switch, set once from "featurePowerGuard" when the tray starts.
    void setEnabled(bool on);
    void setKeepAwake(bool on);
    void setKeepScreenOn(bool on);

    bool isEnabled() const { return m_enabled; }
    bool keepAwake() const { return m_keepAwake; }
    bool keepScreenOn() const { return m_keepScreenOn; }
    int taskCount() const { return m_taskCount; }
    bool systemRequestActive() const { return m_systemActive; }
    bool displayRequestActive() const { return m_displayActive; }

signals:
    void stateChanged();

private:
    void applyState();

    std::unique_ptr<PowerRequests> m_requests;
    bool m_enabled = true;
    bool m_keepAwake = false;
    bool m_keepScreenOn = false;
    int m_taskCount = 0;
    bool m_systemActive = false;
    bool m_displayActive = false;
    bool m_systemCreated = false;
    bool m_displayCreated = false;
    QString m_systemReason;
    QString m_displayReason;
};
