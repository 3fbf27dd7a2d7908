#include "academic/dailynotes/dailynote.h"

#include "academic/templates/notetemplate.h"
#include "academic/templates/templateplaceholders.h"
#include "app/text/textcodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace dailynote {

namespace {

const char kDefaultFolder[] = QT_TRANSLATE_NOOP("DailyNote", "Notas Diárias");

const char *const kKnownFolders[] = {
    "Notas Diárias",
    "Daily Notes",
    "Notas diarias",
    "Notes quotidiennes",
    "Note giornaliere",
    "Tägliche Notizen",
    "デイリーノート",
    "데일리 노트",
    "Ежедневные заметки",
    "每日笔记",
};

const char *const kTemplateTitles[] = {
    "Nota Diária",
    "Daily Note",
    "Nota Diaria",
    "Tagesnotiz",
    "Note Quotidienne",
    "Nota Giornaliera",
    "デイリーノート",
    "데일리 노트",
    "Ежедневная заметка",
    "每日笔记",
};

QString dateName(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString dailyFolder(const QString &root, const QString &folderSetting)
{
    const QString folder
        = folderSetting.isEmpty() ? folderName(root) : QDir::fromNativeSeparators(folderSetting);
    return QDir::cleanPath(QDir(root).absoluteFilePath(folder));
}

// Drops trailing white space, line breaks included.
QString chopTrailingSpace(const QString &line)
{
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1).isSpace())
        --end;
    return line.left(end);
}

} // namespace

QString folderName(const QString &root)
{
    const QString translated = QCoreApplication::translate("DailyNote", kDefaultFolder);
    const QDir dir(root);
    if (!root.isEmpty() && QFileInfo(dir.filePath(translated)).isDir())
        return translated;
    if (!root.isEmpty()) {
        for (const char *known : kKnownFolders) {
            const QString name = QString::fromUtf8(known);
            if (name != translated && QFileInfo(dir.filePath(name)).isDir())
                return name;
        }
    }
    return translated;
}

QString notePath(const QString &root, const QDate &date, const QString &folderSetting)
{
    return dailyFolder(root, folderSetting) + QLatin1Char('/') + dateName(date)
           + QStringLiteral(".md");
}

QString findTemplate(const QString &root)
{
    const QList<notetemplate::Template> templates = notetemplate::listTemplates(root);
    for (const char *title : kTemplateTitles) {
        const QString wanted = QString::fromUtf8(title);
        for (const notetemplate::Template &t : templates) {
            if (t.title == wanted)
                return t.name;
        }
    }
    return {};
}

QString ensureNote(const QString &root, const QDate &date, const QString &folderSetting)
{
    const QString path = QFileInfo(notePath(root, date, folderSetting)).absoluteFilePath();
    if (QFileInfo::exists(path))
        return path;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return QFileInfo::exists(path) ? path : QString();

    QString text;
    const QString templateName = findTemplate(root);
    if (!templateName.isEmpty()) {
        text = notetemplate::render(notetemplate::readTemplate(root, templateName),
                                    dateName(date),
                                    QDateTime(date, QTime(0, 0)));
    }
    if (text.isEmpty())
        text = QStringLiteral("# ") + dateName(date) + QStringLiteral("\n\n");
    const QByteArray bytes = text.toUtf8();
    // No empty or partial note is left behind.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.close();
        file.remove();
        return {};
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        file.remove();
        return {};
    }
    return path;
}

bool appendEntry(const QString &root,
                 const QString &text,
                 const QDateTime &when,
                 const QString &folderSetting)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    const QString path = ensureNote(root, when.date(), folderSetting);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    QString current;
    TextFileFormat format;
    format.encoding = QStringConverter::Utf8;
    format.bom = false;
    format.lineEnding = textcodec::Lf;
    if (!textcodec::decode(bytes, &current, &format))
        return false;
    // The mark belongs at the start of the file, never in the middle.
    format.bom = false;

    QString addition;
    if (!current.isEmpty() && !current.endsWith(QLatin1Char('\n')))
        addition += QLatin1Char('\n');
    const QStringList lines = trimmed.split(QLatin1Char('\n'));
    addition += QStringLiteral("- ") + when.time().toString(QStringLiteral("HH:mm"))
                + QStringLiteral(" — ") + chopTrailingSpace(lines.first()) + QLatin1Char('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString line = chopTrailingSpace(lines.at(i));
        if (line.isEmpty())
            addition += QLatin1Char('\n');
        else
            addition += QStringLiteral("  ") + line + QLatin1Char('\n');
    }
    QByteArray encoded;
    if (!textcodec::encode(addition, format, &encoded))
        return false;
    if (!file.seek(file.size()))
        return false;
    if (file.write(encoded) != encoded.size() || !file.flush())
        return false;
    return file.error() == QFileDevice::NoError;
}

bool hasDatedNotes(const QString &root, const QString &folderSetting)
{
    if (root.isEmpty())
        return false;
    const QString folder = dailyFolder(root, folderSetting);
    if (!QFileInfo(folder).isDir())
        return false;
    const QStringList names = QDir(folder).entryList(
        {QStringLiteral("\?\?\?\?-\?\?-\?\?.md")}, QDir::Files, QDir::Unsorted);
    for (const QString &name : names) {
        if (QDate::fromString(name.left(10), QStringLiteral("yyyy-MM-dd")).isValid())
            return true;
    }
    return false;
}

} // namespace dailynote
