#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QProcess;

// Stand-in for the git engine's status until that engine exists: asks git for the
// working tree's porcelain status of a folder and reports the map the file tree colours by
// (absolute path with "/" separators to the trimmed two-letter code).
class GitStatusSeam : public QObject
{
    Q_OBJECT

public:
    explicit GitStatusSeam(QObject *parent = nullptr);
    ~GitStatusSeam() override;

    void setFolder(const QString &folder);
    QString folder() const { return m_folder; }
    // Runs one status query; a query already running is followed by one more.
    void refresh();

    static QHash<QString, QString> parsePorcelain(const QByteArray &output,
                                                  const QString &topLevel);

signals:
    // The repository's top level as git prints it and its status map.
    void statusReady(const QHash<QString, QString> &status, const QString &topLevel);
    // The folder is not inside a repository, or git could not answer.
    void statusUnavailable();

private:
    void start();

    QString m_folder;
    QPointer<QProcess> m_running;
    bool m_again = false;
};
