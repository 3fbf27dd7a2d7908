#include "editors/code/codeeditor.h"

#include "editors/code/sci.h"

#include "app/files/fileio.h"
#include "app/text/textcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Whether every line end of the text is the one the detection chose, so no conversion is due.
bool lineEndsUniform(const QString &text, int lineEnding)
{
    switch (lineEnding) {
    case textcodec::Lf:
        return !text.contains(u'\r');
    case textcodec::Cr:
        return !text.contains(u'\n');
    default: {
        const qsizetype lf = text.count(u'\n');
        return lf == text.count(u'\r') && lf == text.count(QLatin1String("\r\n"));
    }
    }
}

// The same for UTF-8 bytes, without decoding them.
int lineEndingOfUtf8(QByteArrayView bytes, bool *uniform)
{
    const qsizetype firstCr = bytes.indexOf('\r');
    if (firstCr < 0) {
        *uniform = true;
        return bytes.contains('\n') ? textcodec::Lf : textcodec::CrLf;
    }
    if (firstCr + 1 >= bytes.size() || bytes[firstCr + 1] != '\n') {
        *uniform = !bytes.contains('\n');
        return textcodec::Cr;
    }
    const qsizetype lf = bytes.count('\n');
    *uniform = lf == bytes.count('\r') && lf == bytes.count(QByteArrayView("\r\n"));
    return textcodec::CrLf;
}

} // namespace

QString CodeEditor::savedText() const
{
    return m_savedIsDocument ? allText() : QString::fromUtf8(m_savedCopy);
}

bool CodeEditor::isModified() const
{
    return send(SCI_GETMODIFY) != 0 || m_modifiedBySettings;
}

void CodeEditor::markModifiedBySettings()
{
    const bool was = isModified();
    m_modifiedBySettings = true;
    if (!was)
        emit modificationChanged(true);
}

void CodeEditor::putLoadedText(QString text)
{
    const int lineEnding = textcodec::detectLineEnding(text);
    if (!lineEndsUniform(text, lineEnding))
        text = textcodec::convertLineEndings(text, lineEnding);
    const QByteArray bytes = text.toUtf8();
    text = QString();
    putLoadedUtf8(bytes);
}

// Puts valid UTF-8 into the document as it is; false, with nothing done, when its line ends
// are mixed and need the conversion of putLoadedText.
bool CodeEditor::putLoadedUtf8(QByteArrayView utf8)
{
    bool uniform = true;
    const int lineEnding = lineEndingOfUtf8(utf8, &uniform);
    if (!uniform)
        return false;
    const bool readOnly = isReadOnly();
    if (readOnly)
        send(SCI_SETREADONLY, 0);
    // The old text needs no copy: it stops being the saved text.
    m_savedIsDocument = false;
    m_savedCopy.clear();
    // Loading is no edit: nothing of it goes into the undo history.
    send(SCI_SETUNDOCOLLECTION, 0);
    setAllUtf8(utf8.data(), utf8.size());
    send(SCI_SETEOLMODE, eolModeForCode(lineEnding));
    send(SCI_SETUNDOCOLLECTION, 1);
    send(SCI_EMPTYUNDOBUFFER);
    if (readOnly)
        send(SCI_SETREADONLY, 1);
    m_savedIsDocument = true;
    return true;
}

bool CodeEditor::loadFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = QFileInfo::exists(path) && !QFileInfo(path).isFile()
                         ? tr("O caminho não é um arquivo comum.")
                         : tr("Não foi possível abrir o arquivo: %1").arg(file.errorString());
        }
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = tr("Não foi possível ler o arquivo: %1").arg(file.errorString());
        return false;
    }
    return loadBytes(bytes, path);
}

bool CodeEditor::loadBytes(const QByteArray &bytes, const QString &path)
{
    m_encoding = textcodec::detectEncoding(bytes);
    m_writeBom = textcodec::hasBom(bytes);
    m_filePath = path;
    // Valid UTF-8 goes to the editor as it is: no decoding into UTF-16 and back.
    const QByteArrayView body = m_encoding == QStringConverter::Utf8 && m_writeBom
                                    ? QByteArrayView(bytes).sliced(3)
                                    : QByteArrayView(bytes);
    if (m_encoding != QStringConverter::Utf8 || !body.isValidUtf8() || !putLoadedUtf8(body)) {
        // Stateless: a sequence cut off at the end shows as U+FFFD instead of vanishing unseen.
        QStringDecoder decoder
            = textcodec::makeDecoder(m_encoding, QStringConverter::Flag::Stateless);
        putLoadedText(decoder.decode(bytes));
    }
    applyLanguage();
    applyIndentation();
    if (bytes.isEmpty())
        applyEditorConfigEncoding();
    send(SCI_EMPTYUNDOBUFFER);
    resetModified(false);
    return true;
}

void CodeEditor::setReadOnlyText(const QString &text, const QString &languageName)
{
    m_filePath = languageName;
    send(SCI_SETREADONLY, 0);
    setAllText(text);
    applyLanguage();
    m_filePath.clear();
    send(SCI_SETREADONLY, 1);
    send(SCI_EMPTYUNDOBUFFER);
    resetModified(false);
}

void CodeEditor::resetModified(bool rememberText)
{
    const bool scintillaModified = send(SCI_GETMODIFY) != 0;
    const bool bySettings = m_modifiedBySettings;
    m_modifiedBySettings = false;
    // Scintilla reports the save point even when the document was already there.
    m_quietSavePoint = true;
    send(SCI_SETSAVEPOINT);
    m_quietSavePoint = false;
    if (scintillaModified || bySettings)
        emit modificationChanged(false);
    if (rememberText) {
        m_savedIsDocument = true;
        m_savedCopy.clear();
    }
}

void CodeEditor::setModified(bool modified)
{
    if (modified)
        markModifiedBySettings();
    else
        resetModified(false);
}

bool CodeEditor::writeTo(const QString &path, QString *error)
{
    QByteArray bytes;
    if (!encodeDocument(&bytes, error))
        return false;
    QString why;
    if (fileio::saveAtomically(path, bytes, &why))
        return true;
    if (error)
        *error = tr("Não foi possível salvar \"%1\": %2").arg(QDir::toNativeSeparators(path), why);
    return false;
}

bool CodeEditor::save(QString *error)
{
    applySaveCleanup();
    if (m_filePath.isEmpty()) {
        if (error)
            *error = tr("O documento ainda não tem um arquivo.");
        return false;
    }
    if (!writeTo(m_filePath, error))
        return false;
    resetModified(true);
    return true;
}

bool CodeEditor::saveAs(const QString &path, QString *error)
{
    const QString oldPath = m_filePath;
    m_filePath = path;
    refreshEditorConfig();
    if (oldPath.isEmpty())
        applyEditorConfigEncoding();
    applySaveCleanup();
    if (!writeTo(path, error)) {
        m_filePath = oldPath;
        refreshEditorConfig();
        return false;
    }
    applyLanguage();
    resetModified(true);
    return true;
}

bool CodeEditor::reloadWithEncoding(QStringConverter::Encoding encoding)
{
    if (m_filePath.isEmpty())
        return false;
    QFile file(m_filePath);
    if (!QFileInfo(m_filePath).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    m_encoding = encoding;
    m_writeBom = textcodec::hasBom(bytes);
    QStringDecoder decoder = textcodec::makeDecoder(encoding, QStringConverter::Flag::Stateless);
    putLoadedText(decoder.decode(bytes));
    resetModified(false);
    return true;
}

void CodeEditor::shareDocumentWith(CodeEditor *other)
{
    if (!other || other == this)
        return;
    m_filePath = other->m_filePath;
    m_encoding = other->m_encoding;
    m_writeBom = other->m_writeBom;
    // A second view of the document: what was last saved of it is the other view's.
    m_savedIsDocument = false;
    send(SCI_SETDOCPOINTER, 0, other->send(SCI_GETDOCPOINTER));
    m_savedIsDocument = other->m_savedIsDocument;
    m_savedCopy = other->m_savedCopy;
    applyLanguage();
}
