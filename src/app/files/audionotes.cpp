#include "app/files/audionotes.h"

#include "app/files/filekind.h"
#include "app/text/summaryheadings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace audionotes {

namespace {

const char *const kAudioSuffixes[] = {"wav", "m4a", "mp3", "aac", "m4b", "mp4", "wma", "flac"};

QString folderOf(const QString &path)
{
    return QFileInfo(path).path();
}

QStringList markdownNames(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Unsorted);
}

} // namespace

QList<NumberedCopy> numberedCopies(const QString &folder, const QString &baseName)
{
    const QRegularExpression re(QLatin1Char('^') + QRegularExpression::escape(baseName)
                                + QStringLiteral("(?: \\(([0-9]+)\\))?\\.md$"));
    QList<NumberedCopy> out;
    for (const QString &name : markdownNames(folder)) {
        const QRegularExpressionMatch m = re.match(name);
        if (!m.hasMatch())
            continue;
        out << NumberedCopy{m.hasCaptured(1) ? m.captured(1).toInt() : 1, name};
    }
    return out;
}

QString numberedName(const QString &baseName, int n)
{
    if (n > 1)
        return baseName + QStringLiteral(" (%1).md").arg(n);
    return baseName + QStringLiteral(".md");
}

QString nextFreeNotePath(const QString &path)
{
    const QFileInfo fi(path);
    const QString base = fi.completeBaseName();
    const QString folder = folderOf(path);
    int highest = 0;
    for (const NumberedCopy &c : numberedCopies(folder, base))
        highest = qMax(highest, c.number);
    return folder + QLatin1Char('/') + numberedName(base, highest + 1);
}

QRegularExpression summaryHeadingPattern()
{
    QStringList names;
    for (const QString &heading : transcription::summaryHeadings())
        names << QRegularExpression::escape(heading);
    return QRegularExpression(
        QStringLiteral("^##\\s+(?:%1)\\s*$").arg(names.join(QLatin1Char('|'))),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption
            | QRegularExpression::UseUnicodePropertiesOption);
}

bool hasSummarySection(const QString &noteText)
{
    static const QRegularExpression re = summaryHeadingPattern();
    return re.match(noteText).hasMatch();
}

QList<RecordingEntry> recordingEntries(const QStringList &audioPaths)
{
    QHash<QString, QStringList> listings;
    QList<RecordingEntry> out;
    out.reserve(audioPaths.size());
    for (const QString &audio : audioPaths) {
        const QString folder = folderOf(audio);
        const QString base = QFileInfo(audio).completeBaseName();
        auto it = listings.find(folder);
        if (it == listings.end())
            it = listings.insert(folder, markdownNames(folder));

        const QString plain = base + QStringLiteral(".md");
        const QString open = base + QStringLiteral(" (");
        const QString close = QStringLiteral(").md");
        qint64 bestScore = 0;
        QString best;
        for (const QString &name : *it) {
            qint64 score = -1;
            if (name == plain) {
                score = 1;
            } else if (name.startsWith(open) && name.endsWith(close)
                       && name.size() >= open.size() + close.size()) {
                const QString digits
                    = name.mid(open.size(), name.size() - open.size() - close.size());
                bool ok = !digits.isEmpty();
                for (QChar c : digits)
                    ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
                const qint64 n = ok ? digits.toLongLong(&ok) : 0;
                score = ok ? n : 0;
            }
            if (score > bestScore) {
                bestScore = score;
                best = name;
            }
        }

        RecordingEntry e;
        e.audioPath = audio;
        if (!best.isEmpty()) {
            e.notePath = folder + QLatin1Char('/') + best;
            QFile f(e.notePath);
            if (f.open(QIODevice::ReadOnly))
                e.hasSummary = hasSummarySection(QString::fromUtf8(f.readAll()));
        }
        out << e;
    }
    return out;
}

QStringList listRecordings(const QString &folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        return {};
    QFileInfoList files;
    for (const QFileInfo &fi : dir.entryInfoList(QDir::Files, QDir::Unsorted)) {
        if (filekind::isAudioSuffix(fi.suffix()))
            files << fi;
    }
    std::sort(files.begin(), files.end(), [](const QFileInfo &a, const QFileInfo &b) {
        const QDateTime ta = a.lastModified();
        const QDateTime tb = b.lastModified();
        if (ta != tb)
            return ta > tb;
        return a.fileName() > b.fileName();
    });
    QStringList out;
    for (const QFileInfo &fi : files)
        out << fi.absoluteFilePath();
    return out;
}

QString audioForNote(const QString &notePath)
{
    const QFileInfo fi(notePath);
    if (fi.suffix().compare(QLatin1String("md"), Qt::CaseInsensitive) != 0)
        return QString();
    static const QRegularExpression trailing(QStringLiteral(" \\([0-9]+\\)$"));
    const QString first = fi.completeBaseName();
    QString second = first;
    second.remove(trailing);
    const QString folder = fi.absolutePath();
    for (const QString &name : {first, second}) {
        for (const char *suffix : kAudioSuffixes) {
            const QString candidate
                = folder + QLatin1Char('/') + name + QLatin1Char('.') + QLatin1String(suffix);
            if (QFileInfo(candidate).isFile() && filekind::isAudioSuffix(QLatin1String(suffix)))
                return candidate;
        }
    }
    return QString();
}

} // namespace audionotes
