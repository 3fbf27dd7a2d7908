#include "app/core/ipcbridge.h"

#include "app/files/pathutil.h"

#include <QDir>

namespace ipcbridge {

namespace {
const QByteArray kKinds[] = {"AI\n", "DB\n", "HTTP\n", "SFTP\n"};
} // namespace

Opening classify(const QByteArray &firstBytes, bool peerClosed)
{
    for (const QByteArray &kind : kKinds) {
        if (firstBytes.startsWith(kind))
            return Opening::Bridge;
    }
    if (!peerClosed) {
        for (const QByteArray &kind : kKinds) {
            if (kind.startsWith(firstBytes))
                return Opening::NeedMore;
        }
    }
    return Opening::Message;
}

Kind kindOf(const QByteArray &buffer)
{
    if (buffer.startsWith("DB\n"))
        return Kind::Db;
    if (buffer.startsWith("HTTP\n"))
        return Kind::Http;
    if (buffer.startsWith("SFTP\n"))
        return Kind::Sftp;
    if (buffer.startsWith("AI\n"))
        return Kind::Ai;
    return Kind::None;
}

HeaderState parseHeader(const QByteArray &buffer, qint64 *length, qint64 *offset)
{
    const qsizetype first = buffer.indexOf('\n');
    const qsizetype second = first < 0 ? -1 : buffer.indexOf('\n', first + 1);
    if (first < 0 || second < 0)
        return buffer.size() > maxHeaderBytes ? HeaderState::TooLong : HeaderState::NeedMore;
    bool ok = false;
    const qint64 value = buffer.mid(first + 1, second - first - 1).toLongLong(&ok, 10);
    if (!ok || value < 0 || value > maxPayloadBytes)
        return HeaderState::BadLength;
    if (length)
        *length = value;
    if (offset)
        *offset = second + 1;
    return HeaderState::Ok;
}

void splitAiPayload(const QByteArray &payload, QString *modelRef, QString *prompt)
{
    const qsizetype nl = payload.indexOf('\n');
    if (nl < 0) {
        *modelRef = QString::fromUtf8(payload);
        prompt->clear();
        return;
    }
    *modelRef = QString::fromUtf8(payload.left(nl));
    *prompt = QString::fromUtf8(payload.mid(nl + 1));
}

int bestRootIndex(const QStringList &roots, const QString &path)
{
    const QString canonicalPath = pathutil::canonicalForm(QDir(path).absolutePath());
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < roots.size(); ++i) {
        if (roots.at(i).isEmpty())
            continue;
        const QString root = pathutil::canonicalForm(QDir(roots.at(i)).absolutePath());
        if (root.isEmpty() || canonicalPath.isEmpty())
            continue;
        if (!pathutil::isSameOrInside(canonicalPath, root)
            || pathutil::isSameOrInside(root, canonicalPath))
            continue;
        if (root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    return best;
}

} // namespace ipcbridge
