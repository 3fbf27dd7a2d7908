#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

// The registry of loaded database connections. Connection objects do not exist yet, so it
// holds none; it already carries the signal that tells readers the loaded set changed.
class ZucRegistry : public QObject
{
    Q_OBJECT

public:
    static ZucRegistry *instance();

signals:
    void changed();

private:
    ZucRegistry() = default;
};

// Stand-in for the connection objects and the connection file reader of the connections
// subsystem: only what the file tree's badges read.
namespace zucseam {

// Current environments of the loaded connections whose script list holds the file.
QList<int> loadedEnvironmentsForScript(const QString &path);
// Whether the connection file has a loaded connection.
bool isLoaded(const QString &connectionFile);

// The members of a ".zuc" file that say which scripts it lists and where they go.
struct ScriptOrigins
{
    bool ok = false; // the bytes hold a JSON object
    int version = 1;
    int environment = 0;
    bool scriptsBaseZuc = false; // names relative to the connection file's folder
    QStringList scripts;
};
ScriptOrigins readScriptOrigins(const QByteArray &bytes);

} // namespace zucseam
