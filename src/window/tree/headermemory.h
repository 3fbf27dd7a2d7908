#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QHeaderView;
class QTimer;

namespace filelist {

// Remembers one header's layout in the settings store under a key, written 400 ms
// after the last change.
class HeaderMemory : public QObject
{
    Q_OBJECT

public:
    HeaderMemory(QHeaderView *header, QObject *parent = nullptr);
    ~HeaderMemory() override;

    // Saves what is pending under the old key, then restores the state stored under
    // `key`; the key is attached either way. True when a state was restored.
    bool setKey(const QString &key);
    void clearKey();
    void saveNow();
    QString key() const { return m_key; }

private:
    void onChanged();

    QPointer<QHeaderView> m_header;
    QTimer *m_timer = nullptr;
    QString m_key;
    bool m_restoring = false;
};

} // namespace filelist
