#include "editors/code/codeeditor.h"

#include "editors/code/sci.h"

#include "app/text/textcodec.h"
#include "app/text/textxform.h"
#include "codeintel/editorconfig/editorconfig.h"
#include "codeintel/editorconfig/indentation.h"

namespace {

constexpr int kDetectMaxLines = 10000;
constexpr int kDetectMaxChars = 1048576;

} // namespace

editorconfig::Settings CodeEditor::editorConfigSettings() const
{
    if (m_filePath.isEmpty() || !settings().config.editorConfigEnabled)
        return {};
    return editorconfig::lookup(m_filePath);
}

void CodeEditor::applyIndentation()
{
    const CodeEditorConfig &config = settings().config;
    bool useTabs = config.indentUseTabs;
    int width = qMax(1, config.indentWidth);
    if (config.indentDetect) {
        // The detector reads at most 1 MiB characters, so only that much is taken out of
        // Scintilla (4 bytes per character at most).
        const long length = sci::length(this);
        const QString head
            = QString::fromUtf8(sci::textRange(this, 0, qMin<long>(length, 4L * kDetectMaxChars)));
        const editorconfig::IndentGuess found
            = editorconfig::detectIndentation(head, kDetectMaxLines, kDetectMaxChars);
        if (found.detected) {
            useTabs = found.useTabs;
            if (!found.useTabs)
                width = found.width;
        }
    }
    int tabWidth = width;

    const editorconfig::Settings ec = editorConfigSettings();
    m_editorConfigApplied = !ec.isEmpty();
    if (m_editorConfigApplied) {
        if (ec.indentSize >= 1)
            width = ec.indentSize;
        if (ec.hasIndentStyle)
            useTabs = ec.useTabs;
        tabWidth = ec.tabWidth >= 1 ? ec.tabWidth : width;
    }
    m_trimTrailingValue = ec.trimTrailingWhitespace.value_or(false);
    m_trimTrailingSet = ec.trimTrailingWhitespace.has_value();
    m_finalNewlineValue = ec.insertFinalNewline.value_or(false);
    m_finalNewlineSet = ec.insertFinalNewline.has_value();
    m_indentationLocked = false;
    send(SCI_SETUSETABS, useTabs ? 1 : 0);
    send(SCI_SETTABWIDTH, useTabs ? width : tabWidth);
    send(SCI_SETINDENT, useTabs ? 0 : width);
    emit indentationChanged();
}

void CodeEditor::refreshEditorConfig()
{
    const editorconfig::Settings ec = editorConfigSettings();
    m_editorConfigApplied = !ec.isEmpty();
    m_trimTrailingValue = ec.trimTrailingWhitespace.value_or(false);
    m_trimTrailingSet = ec.trimTrailingWhitespace.has_value();
    m_finalNewlineValue = ec.insertFinalNewline.value_or(false);
    m_finalNewlineSet = ec.insertFinalNewline.has_value();
}

void CodeEditor::applyEditorConfigEncoding()
{
    const editorconfig::Settings ec = editorConfigSettings();
    if (ec.endOfLine == QLatin1String("lf"))
        setEolMode(SC_EOL_LF);
    else if (ec.endOfLine == QLatin1String("crlf"))
        setEolMode(SC_EOL_CRLF);
    else if (ec.endOfLine == QLatin1String("cr"))
        setEolMode(SC_EOL_CR);

    if (ec.charset == QLatin1String("utf-8")) {
        m_encoding = QStringConverter::Utf8;
        m_writeBom = false;
    } else if (ec.charset == QLatin1String("utf-8-bom")) {
        m_encoding = QStringConverter::Utf8;
        m_writeBom = true;
    } else if (ec.charset == QLatin1String("latin1")) {
        m_encoding = QStringConverter::Latin1;
        m_writeBom = false;
    } else if (ec.charset == QLatin1String("utf-16le")) {
        m_encoding = QStringConverter::Utf16LE;
        m_writeBom = true;
    } else if (ec.charset == QLatin1String("utf-16be")) {
        m_encoding = QStringConverter::Utf16BE;
        m_writeBom = true;
    }
}

void CodeEditor::applySaveCleanup()
{
    const bool trim = m_trimTrailingSet ? m_trimTrailingValue : settings().trimTrailingOnSave;
    const bool finalNewline
        = m_finalNewlineSet ? m_finalNewlineValue : settings().ensureFinalNewlineOnSave;
    if (!trim && !finalNewline)
        return;
    const QString text = allText();
    const QString cleaned = editorconfig::cleanForSave(text, trim, finalNewline, eolString());
    if (cleaned == text)
        return;
    int line = 0;
    int column = 0;
    caretLineColumn(&line, &column);
    send(SCI_BEGINUNDOACTION);
    setAllText(cleaned);
    send(SCI_ENDUNDOACTION);
    restoreCaret(line, column);
}

void CodeEditor::convertIndentation(bool toTabs)
{
    const int w = sci::indentWidth(this);
    const QString text = allText();
    QStringList lines = text.split(u'\n');
    for (QString &l : lines) {
        qsizetype lead = 0;
        while (lead < l.size() && (l.at(lead) == u' ' || l.at(lead) == u'\t'))
            ++lead;
        if (lead == 0)
            continue;
        const QString part = l.left(lead);
        l = (toTabs ? textxform::leadingSpacesToTabs(part, w) : textxform::tabsToSpaces(part, w))
            + l.mid(lead);
    }
    const QString converted = lines.join(u'\n');
    if (converted != text)
        replaceTextKeepView(converted);
    setIndentation(toTabs, w);
}

bool CodeEditor::encodeDocument(QByteArray *bytes, QString *error) const
{
    // The document already holds its own line ends; LF here means "leave them alone".
    TextFileFormat format;
    format.encoding = m_encoding;
    format.bom = m_writeBom;
    format.lineEnding = textcodec::Lf;
    if (textcodec::encode(allText(), format, bytes))
        return true;
    if (error) {
        *error = tr("O texto tem caracteres que a codificação %1 não consegue gravar.")
                     .arg(textcodec::encodingName(m_encoding));
    }
    return false;
}

QByteArray CodeEditor::encodedText() const
{
    QByteArray bytes;
    if (!encodeDocument(&bytes, nullptr))
        return {};
    return bytes;
}

int CodeEditor::incompleteTailLength(const QByteArray &bytes) const
{
    switch (m_encoding) {
    case QStringConverter::Utf8: {
        const qsizetype size = bytes.size();
        qsizetype i = size - 1;
        while (i >= 0 && i > size - 4 && (uchar(bytes.at(i)) & 0xC0) == 0x80)
            --i;
        if (i < 0 || (uchar(bytes.at(i)) & 0xC0) == 0x80)
            return 0;
        const uchar lead = uchar(bytes.at(i));
        const int n = int(size - i);
        if (lead < 0xC0)
            return 0;
        const int need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        return n < need ? n : 0;
    }
    case QStringConverter::Utf16:
    case QStringConverter::Utf16LE:
    case QStringConverter::Utf16BE:
        return int(bytes.size() % 2);
    default:
        return 0;
    }
}

void CodeEditor::setIndentation(bool useTabs, int width)
{
    m_indentationLocked = true;
    if (width > 16)
        width = 16;
    if (width < 2)
        width = 1;
    send(SCI_SETUSETABS, useTabs ? 1 : 0);
    send(SCI_SETINDENT, useTabs ? 0 : width);
    if (useTabs)
        send(SCI_SETTABWIDTH, width);
    emit indentationChanged();
}

bool CodeEditor::detectIndentation()
{
    const long length = sci::length(this);
    const QString head
        = QString::fromUtf8(sci::textRange(this, 0, qMin<long>(length, 4L * kDetectMaxChars)));
    const editorconfig::IndentGuess found
        = editorconfig::detectIndentation(head, kDetectMaxLines, kDetectMaxChars);
    if (!found.detected)
        return false;
    setIndentation(found.useTabs, found.useTabs ? sci::indentWidth(this) : found.width);
    return true;
}

void CodeEditor::setEncoding(QStringConverter::Encoding encoding)
{
    if (encoding == m_encoding)
        return;
    m_encoding = encoding;
    markModifiedBySettings();
}

void CodeEditor::setBom(bool bom)
{
    if (bom == m_writeBom)
        return;
    m_writeBom = bom;
    markModifiedBySettings();
}

int CodeEditor::lineEnding() const
{
    switch (send(SCI_GETEOLMODE)) {
    case SC_EOL_LF:
        return 1;
    case SC_EOL_CR:
        return 2;
    default:
        return 0;
    }
}

void CodeEditor::setLineEnding(int code)
{
    if (code < 0 || code > 2)
        return;
    const int mode = eolModeForCode(code);
    const bool changed = send(SCI_GETEOLMODE) != mode;
    send(SCI_CONVERTEOLS, mode);
    send(SCI_SETEOLMODE, mode);
    if (changed)
        markModifiedBySettings();
}

void CodeEditor::setEolMode(int scintillaMode)
{
    if (send(SCI_GETEOLMODE) == scintillaMode)
        return;
    send(SCI_CONVERTEOLS, scintillaMode);
    send(SCI_SETEOLMODE, scintillaMode);
    markModifiedBySettings();
}

QString CodeEditor::eolString() const
{
    switch (send(SCI_GETEOLMODE)) {
    case SC_EOL_CR:
        return QStringLiteral("\r");
    case SC_EOL_LF:
        return QStringLiteral("\n");
    default:
        return QStringLiteral("\r\n");
    }
}

QString CodeEditor::lineEndingNear(int line) const
{
    for (int l = line; l >= qMax(0, line - 1); --l) {
        const QString t = lineText(l);
        if (t.endsWith(QLatin1String("\r\n")))
            return QStringLiteral("\r\n");
        if (t.endsWith(u'\n'))
            return QStringLiteral("\n");
        if (t.endsWith(u'\r'))
            return QStringLiteral("\r");
    }
    return eolString();
}
