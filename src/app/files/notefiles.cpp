#include "app/files/notefiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace notefiles {

namespace {

const char kAttachments[] = QT_TRANSLATE_NOOP("WysiwygEditor", "Anexos");

const char *const kKnownNames[] = {
    "Anexos",
    "Attachments",
    "Adjuntos",
    "Anhänge",
    "Pièces jointes",
    "Allegati",
    "添付",
    "附件",
    "첨부",
    "Вложения",
};

} // namespace

QString attachmentsFolder(const QString &folder)
{
    const QString translated = QCoreApplication::translate("WysiwygEditor", kAttachments);
    if (folder.isEmpty())
        return translated;
    const QDir dir(folder);
    if (QFileInfo(dir.filePath(translated)).isDir())
        return translated;
    for (const char *known : kKnownNames) {
        const QString name = QString::fromUtf8(known);
        if (name != translated && QFileInfo(dir.filePath(name)).isDir())
            return name;
    }
    return translated;
}

QString linkTarget(const QString &relativePath)
{
    QString out = QDir::fromNativeSeparators(relativePath);
    bool wrap = false;
    for (const QChar c : std::as_const(out)) {
        if (c.isSpace() || c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('<')
            || c == QLatin1Char('>')) {
            wrap = true;
            break;
        }
    }
    if (!wrap)
        return out;
    out.replace(QLatin1Char('<'), QLatin1String("%3C"));
    out.replace(QLatin1Char('>'), QLatin1String("%3E"));
    return QLatin1Char('<') + out + QLatin1Char('>');
}

QString linkText(const QString &fileName)
{
    QString out = fileName;
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    out.replace(QLatin1Char('['), QLatin1String("\\["));
    out.replace(QLatin1Char(']'), QLatin1String("\\]"));
    return out;
}

} // namespace notefiles
