#pragma once

#include "workspace/search/ripgrep.h"

#include <QObject>
#include <QPointer>

class QProcess;

// One ripgrep search at a time, streamed: a signal per matching line, then one at the end.
class RipgrepSearch : public QObject
{
    Q_OBJECT

public:
    struct Query
    {
        QString pattern;
        QString root;
        bool regex = false;
        bool caseSensitive = false;
        bool wholeWord = false;
        QStringList globs;
        int maxFileSizeKb = 0;
        int maxMatchesPerFile = 0;
    };

    explicit RipgrepSearch(QObject *parent = nullptr);
    ~RipgrepSearch() override;

    // Ends in exactly one finished() unless stop() or another start() comes first.
    void start(const Query &query);
    // Kills the running search without a signal.
    void stop();

    // The ripgrep program the whole program uses; empty when there is none.
    static QString program();

signals:
    void matchFound(const SearchMatch &match);
    void finished(int total);

private slots:
    void onReadyRead();
    void onFinished();

private:
    void onStartFailed(QProcess *process);

    QPointer<QProcess> m_process;
    QByteArray m_buffer;
    int m_count = 0;
};
