#include "capture/clipboard/clipboardhistory.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

const QLatin1String kWindowsMimePrefix("application/x-qt-windows-mime;value=\"");

// The inner name of a registered Windows format as Qt reports it, else the format itself.
QString formatName(const QString &format)
{
    if (format.startsWith(kWindowsMimePrefix, Qt::CaseInsensitive)
        && format.endsWith(QLatin1Char('"')) && format.size() > kWindowsMimePrefix.size()) {
        return format.mid(kWindowsMimePrefix.size(), format.size() - kWindowsMimePrefix.size() - 1);
    }
    return format;
}

bool excludedBy(const QMimeData *data, const QString &format)
{
    const QString name = formatName(format);
    if (name.compare(QLatin1String("ExcludeClipboardContentFromMonitorProcessing"),
                     Qt::CaseInsensitive)
            == 0
        || name.compare(QLatin1String("Clipboard Viewer Ignore"), Qt::CaseInsensitive) == 0)
        return true;
    if (name.compare(QLatin1String("CanIncludeInClipboardHistory"), Qt::CaseInsensitive) == 0) {
        const QByteArray value = data->data(format);
        return value.size() >= 4 && value.at(0) == 0 && value.at(1) == 0 && value.at(2) == 0
               && value.at(3) == 0;
    }
    if (name == QLatin1String("x-kde-passwordManagerHint"))
        return data->data(format).trimmed() == "secret";
    return false;
}

} // namespace

ClipboardHistory::ClipboardHistory()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            connect(
                clipboard, &QClipboard::dataChanged, this, &ClipboardHistory::onClipboardChanged);
    }
}

ClipboardHistory &ClipboardHistory::instance()
{
    static ClipboardHistory history;
    return history;
}

QStringList ClipboardHistory::entries()
{
    if (!m_seeded)
        onClipboardChanged();
    return m_entries;
}

bool ClipboardHistory::isExcluded(const QMimeData *data)
{
    if (!data)
        return false;
    const QStringList formats = data->formats();
    for (const QString &format : formats) {
        if (excludedBy(data, format))
            return true;
    }
    return false;
}

void ClipboardHistory::onClipboardChanged()
{
    m_seeded = true;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    const QMimeData *data = clipboard->mimeData(QClipboard::Clipboard);
    if (data && isExcluded(data))
        return;
    // The Windows check of the registered exclusion format has no counterpart here: other
    // desktops report their marks as formats of the data, checked above.
    const QString text = clipboard->text(QClipboard::Clipboard);
    if (text.isEmpty())
        return;
    const QString newest = m_entries.value(0);
    if (!text.trimmed().isEmpty()) {
        const QString entry = text.size() > kMaxEntryLength ? text.left(kMaxEntryLength) : text;
        m_entries.removeAll(entry);
        m_entries.prepend(entry);
        while (m_entries.size() > kMaxEntries)
            m_entries.removeLast();
    }
    if (m_entries.value(0) != newest)
        emit changed();
}
