#pragma once

#include <QObject>
#include <QStringList>

class QMimeData;

// The last texts that passed through the system clipboard in this run, newest first, at most
// 25 and only in memory. Contents that the copying program marked as private or not for
// clipboard monitors are left out. GUI thread only.
class ClipboardHistory : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxEntries = 25;
    static constexpr int kMaxEntryLength = 262144;

    static ClipboardHistory &instance();

    QStringList entries();
    // Handles one clipboard change.
    void onClipboardChanged();
    static bool isExcluded(const QMimeData *data);

signals:
    // The newest entry changed.
    void changed();

private:
    ClipboardHistory();

    QStringList m_entries;
    bool m_seeded = false;
};
