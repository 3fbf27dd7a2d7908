#include "editors/code/codeeditor.h"

#include "editors/code/sci.h"

#include "app/text/textcodec.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QScopedValueRollback>
#include <QTimer>

namespace {

constexpr int kFollowIntervalMs = 1000;

} // namespace

void CodeEditor::defineFollowMarkers()
{
    const long back = send(SCI_STYLEGETBACK, STYLE_DEFAULT);
    const QColor background(int(back & 0xff), int((back >> 8) & 0xff), int((back >> 16) & 0xff));
    const bool light = background.toHsl().lightness() >= 128;
    send(SCI_MARKERDEFINE, FollowLatestMarker, SC_MARK_BACKGROUND);
    send(SCI_MARKERDEFINE, FollowEarlierMarker, SC_MARK_BACKGROUND);
    send(SCI_MARKERSETBACK,
         FollowLatestMarker,
         sci::rgb(light ? QColor(220, 245, 220) : QColor(31, 61, 31)));
    send(SCI_MARKERSETBACK,
         FollowEarlierMarker,
         sci::rgb(light ? QColor(250, 243, 207) : QColor(61, 56, 26)));
}

void CodeEditor::setFollowMode(bool on)
{
    if (on == m_followMode || (on && m_filePath.isEmpty()))
        return;
    if (on) {
        m_followMode = true;
        m_readOnlyBeforeFollow = isReadOnly();
        send(SCI_SETREADONLY, 1);
        m_followedSize = QFileInfo(m_filePath).size();
        defineFollowMarkers();
        if (!m_followWatcher) {
            m_followWatcher = new QFileSystemWatcher(this);
            connect(m_followWatcher, &QFileSystemWatcher::fileChanged, this, [this] {
                refreshFollowedFile();
            });
        }
        m_followWatcher->addPath(m_filePath);
        if (!m_followTimer) {
            m_followTimer = new QTimer(this);
            m_followTimer->setInterval(kFollowIntervalMs);
            connect(m_followTimer, &QTimer::timeout, this, &CodeEditor::refreshFollowedFile);
        }
        m_followTimer->start();
        send(SCI_DOCUMENTEND);
        return;
    }
    m_followMode = false;
    m_followTimer->stop();
    const QStringList watched = m_followWatcher->files();
    if (!watched.isEmpty())
        m_followWatcher->removePaths(watched);
    send(SCI_MARKERDELETEALL, FollowLatestMarker);
    send(SCI_MARKERDELETEALL, FollowEarlierMarker);
    send(SCI_SETREADONLY, m_readOnlyBeforeFollow ? 1 : 0);
}

void CodeEditor::refreshFollowedFile()
{
    if (!m_followMode || m_filePath.isEmpty())
        return;
    QFileInfo info(m_filePath);
    info.refresh();
    if (!info.exists())
        return;
    // A file replaced by a new one (log rotation) drops out of the watcher.
    if (!m_followWatcher->files().contains(m_filePath))
        m_followWatcher->addPath(m_filePath);
    const qint64 size = info.size();
    if (size == m_followedSize)
        return;
    QFile file(m_filePath);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return;

    // What follow mode appends is the file's own content, not an edit: the modified state
    // does not blink on every refresh.
    const QScopedValueRollback quiet(m_quietSavePoint, true);
    send(SCI_SETREADONLY, 0);
    qint64 cut = 0;
    if (size < m_followedSize) {
        QByteArray bytes = file.readAll();
        cut = incompleteTailLength(bytes);
        bytes.chop(cut);
        QStringDecoder decoder = textcodec::makeDecoder(m_encoding);
        setAllText(decoder.decode(bytes));
        send(SCI_MARKERDELETEALL, FollowLatestMarker);
        send(SCI_MARKERDELETEALL, FollowEarlierMarker);
    } else {
        if (!file.seek(m_followedSize)) {
            send(SCI_SETREADONLY, 1);
            return;
        }
        QByteArray bytes = file.read(size - m_followedSize);
        cut = incompleteTailLength(bytes);
        bytes.chop(cut);
        if (bytes.isEmpty()) {
            send(SCI_SETREADONLY, 1);
            return;
        }
        QStringDecoder decoder = textcodec::makeDecoder(m_encoding);
        const QByteArray utf8 = QString(decoder.decode(bytes)).toUtf8();

        send(SCI_MARKERDELETEALL, FollowEarlierMarker);
        for (long line = send(SCI_MARKERNEXT, 0, 1 << FollowLatestMarker); line >= 0;
             line = send(SCI_MARKERNEXT, line + 1, 1 << FollowLatestMarker))
            send(SCI_MARKERADD, line, FollowEarlierMarker);
        send(SCI_MARKERDELETEALL, FollowLatestMarker);

        const long firstLine = send(SCI_GETLINECOUNT) - 1;
        sci::sendText(this, SCI_APPENDTEXT, utf8.size(), utf8.constData());
        const long lastLine = send(SCI_GETLINECOUNT) - 1;
        for (long line = firstLine; line <= lastLine; ++line)
            send(SCI_MARKERADD, line, FollowLatestMarker);
    }
    m_followedSize = size - cut;
    send(SCI_SETREADONLY, 1);
    send(SCI_SETSAVEPOINT);
    send(SCI_DOCUMENTEND);
}
