// Opening, the UTF-8 working copy and saving back in the file's own encoding.
#include "editors/code/largefile/largefileeditor.h"
#include "editors/code/largefile/piecetable.h"
#include "editors/code/largefile/utf8workingcopy.h"

#include "app/files/fileio.h"
#include "app/text/textcodec.h"
#include "platform/codepage.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

constexpr qint64 kHeadBytes = 65536;

// Turns the UTF-8 bytes written to it into the file's encoding on their way to the target.
// Both converters keep their state, so a character split between two writes comes out whole
// and the byte-order mark is written once.
class EncodingSink : public QIODevice
{
public:
    EncodingSink(QIODevice *target, int encoding, bool bom)
        : m_target(target)
        , m_decoder(QStringConverter::Utf8)
        , m_encoder(encoderFor(encoding, bom))
    {}

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 n) override
    {
        const QString text = m_decoder.decode(QByteArrayView(data, n));
        const QByteArray bytes = m_encoder.encode(text);
        return m_target->write(bytes) == bytes.size() ? n : -1;
    }

private:
    static QStringEncoder encoderFor(int encoding, bool bom)
    {
        const QStringConverter::Flags flags
            = bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default;
        if (encoding == QStringConverter::System)
            return codepage::ansiEncoder(flags);
        return QStringEncoder(QStringConverter::Encoding(encoding), flags);
    }

    QIODevice *m_target;
    QStringDecoder m_decoder;
    QStringEncoder m_encoder;
};

QByteArray lineEndingOf(const QByteArray &head)
{
    const qsizetype i = head.indexOf('\n');
    if (i >= 1)
        return head.at(i - 1) == '\r' ? QByteArray("\r\n") : QByteArray("\n");
    if (i < 0 && head.contains('\r'))
        return QByteArray("\r");
    return QByteArray("\n");
}

bool writeTemp(LargeFileEditor *editor, const QString &tmpPath)
{
    QFile tmp(tmpPath);
    if (!tmp.open(QIODevice::WriteOnly))
        return false;
    if (!editor->writeContent(&tmp) || !tmp.flush()) {
        tmp.close();
        tmp.remove();
        return false;
    }
    tmp.close();
    if (tmp.error() != QFileDevice::NoError) {
        tmp.remove();
        return false;
    }
    return true;
}

} // namespace

void LargeFileEditor::closeContent()
{
    stopIndexing();
    m_pieces.reset();
    m_mapped.close();
    removeWorkingCopy();
}

bool LargeFileEditor::openFile(const QString &path)
{
    closeContent();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray head = file.read(kHeadBytes);
    if (file.size() > kHeadBytes) {
        const qsizetype lastLf = head.lastIndexOf('\n');
        if (lastLf > 0)
            head.truncate(lastLf + 1);
    }
    file.close();
    m_sourceHasBom = textcodec::hasBom(head);
    m_sourceEncoding = textcodec::detectEncoding(head);
    QString source = path;
    if (m_sourceEncoding != QStringConverter::Utf8) {
        m_workingCopyPath = utf8workingcopy::make(path, m_sourceEncoding);
        if (m_workingCopyPath.isEmpty())
            return false;
        source = m_workingCopyPath;
    }
    if (!m_mapped.open(source)) {
        removeWorkingCopy();
        return false;
    }
    m_pieces = std::make_unique<PieceTable>(m_mapped.data(), m_mapped.size());
    m_lineEnding = lineEndingOf(m_pieces->read(0, kHeadBytes));
    m_documentPath = path;
    m_caret = 0;
    m_preferredColumn = -1;
    m_contentWidth = 0;
    m_lossReported = false;
    startIndexing();
    emit modifiedChanged();
    return true;
}

// Another program shortened the mapped file and a read met the lost pages, which now read as
// zeros. Unedited content is opened again as the file now is; edits stay, with a warning that
// what the file lost shows as null bytes.
void LargeFileEditor::checkLostPages()
{
    if (m_lossReported || !m_mapped.lostPages())
        return;
    const QString name = QFileInfo(m_documentPath).fileName();
    if (!isModified() && !m_documentPath.isEmpty()) {
        const qint64 caret = m_caret;
        if (openFile(m_documentPath)) {
            moveCaretTo(qMin(caret, contentLength()));
            emit statusMessage(tr("\"%1\" foi encurtado por outro programa: aberto de novo "
                                  "como está agora.")
                                   .arg(name));
            return;
        }
    }
    m_lossReported = true;
    const QString message = tr("O arquivo foi encurtado por outro programa: o trecho que ele "
                               "perdeu aparece como bytes nulos.");
    m_bannerText = m_bannerText.isEmpty() ? message : m_bannerText + QLatin1Char(' ') + message;
    m_bannerCacheSize = QSize();
    updateScrollRanges();
    viewport()->update();
    emit statusMessage(message);
}

bool LargeFileEditor::writeContent(QIODevice *device)
{
    if (!m_pieces || !device)
        return false;
    if (m_workingCopyPath.isEmpty())
        return m_pieces->writeTo(device);
    EncodingSink sink(device, m_sourceEncoding, m_sourceHasBom);
    if (!sink.open(QIODevice::WriteOnly))
        return false;
    return m_pieces->writeTo(&sink);
}

void LargeFileEditor::removeWorkingCopy()
{
    if (m_workingCopyPath.isEmpty())
        return;
    m_mapped.close();
    QFile::remove(m_workingCopyPath);
    m_workingCopyPath.clear();
}

bool LargeFileEditor::saveInPlace()
{
    if (!m_pieces || m_documentPath.isEmpty())
        return false;
    const QString target = m_documentPath;
    const QString tmp = fileio::siblingTempPath(target);
    if (!writeTemp(this, tmp))
        return false;
    const qint64 caret = m_caret;
    closeContent();
    if (fileio::replaceFile(tmp, target)) {
        const bool ok = openFile(target);
        if (!m_pendingCopyPath.isEmpty()) {
            QFile::remove(m_pendingCopyPath);
            m_pendingCopyPath.clear();
            emit modifiedChanged();
        }
        if (!ok)
            return false;
        moveCaretTo(qMin(contentLength(), caret));
        return true;
    }
    // The target could not be replaced: the saved bytes stay in the copy, which the tab now
    // shows, and the tab stays modified so that the next save tries again.
    const QString previous = m_pendingCopyPath;
    m_pendingCopyPath = tmp;
    if (openFile(tmp))
        moveCaretTo(qMin(contentLength(), caret));
    m_documentPath = target;
    if (!previous.isEmpty())
        QFile::remove(previous);
    emit modifiedChanged();
    return false;
}

bool LargeFileEditor::saveToPath(const QString &path)
{
    if (!m_pieces)
        return false;
    const QString current = QFileInfo(m_documentPath).canonicalFilePath();
    if (!current.isEmpty() && current == QFileInfo(path).canonicalFilePath())
        return saveInPlace();
    const QString tmp = fileio::siblingTempPath(path);
    if (!writeTemp(this, tmp))
        return false;
    if (!fileio::replaceFile(tmp, path)) {
        QFile::remove(tmp);
        return false;
    }
    const qint64 caret = m_caret;
    if (!openFile(path))
        return false;
    if (!m_pendingCopyPath.isEmpty()) {
        QFile::remove(m_pendingCopyPath);
        m_pendingCopyPath.clear();
        emit modifiedChanged();
    }
    moveCaretTo(qMin(contentLength(), caret));
    return true;
}
