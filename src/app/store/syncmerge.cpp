#include "app/store/syncmerge.h"

#include "app/store/records.h"
#include "app/text/textcodec.h"
#include "codeintel/text/textmerge.h"

#include <QFileInfo>
#include <QSet>

namespace workspacefiles {

namespace {

const char kSyncIgnorePath[] = ".orvelle/sync-ignore";

QList<QByteArray> linesWithoutCr(const QByteArray &bytes)
{
    QList<QByteArray> out = bytes.split('\n');
    for (QByteArray &l : out) {
        if (l.endsWith('\r'))
            l.chop(1);
    }
    return out;
}

} // namespace

QString ignoreLineFor(const QString &relativePath, bool isFolder)
{
    QString path = relativePath;
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    QString line = QStringLiteral("/");
    for (QChar c : path) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('*') || c == QLatin1Char('?')
            || c == QLatin1Char('[') || c == QLatin1Char(']'))
            line += QLatin1Char('\\');
        line += c;
    }
    int blanks = 0;
    while (line.endsWith(QLatin1Char(' '))) {
        line.chop(1);
        ++blanks;
    }
    for (int i = 0; i < blanks; ++i)
        line += QStringLiteral("\\ ");
    if (isFolder)
        line += QLatin1Char('/');
    return line;
}

QByteArray
addIgnoreLine(const QByteArray &bytes, const QString &relativePath, bool isFolder, bool *added)
{
    const QByteArray line = ignoreLineFor(relativePath, isFolder).toUtf8();
    if (linesWithoutCr(bytes).contains(line)) {
        if (added)
            *added = false;
        return bytes;
    }
    const QByteArray eol = bytes.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
    QByteArray out = bytes;
    if (!out.isEmpty() && !out.endsWith('\n'))
        out += eol;
    out += line + eol;
    if (added)
        *added = true;
    return out;
}

QByteArray
removeIgnoreLine(const QByteArray &bytes, const QString &relativePath, bool isFolder, bool *removed)
{
    const QByteArray line = ignoreLineFor(relativePath, isFolder).toUtf8();
    QByteArray out;
    bool dropped = false;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', pos);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        QByteArray text = bytes.mid(pos, (end < 0 ? bytes.size() : end) - pos);
        if (text.endsWith('\r'))
            text.chop(1);
        if (text == line)
            dropped = true;
        else
            out += bytes.mid(pos, next - pos);
        pos = next;
    }
    if (removed)
        *removed = dropped;
    return dropped ? out : bytes;
}

QByteArray unionLines(const QByteArray &first, const QByteArray &second)
{
    QByteArray out = first;
    QSet<QByteArray> seen;
    for (const QByteArray &l : linesWithoutCr(first))
        seen.insert(l);
    const QByteArray eol = first.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
    for (const QByteArray &l : linesWithoutCr(second)) {
        if (l.isEmpty() || seen.contains(l))
            continue;
        seen.insert(l);
        if (!out.isEmpty() && !out.endsWith('\n'))
            out += eol;
        out += l + eol;
    }
    return out;
}

MergeKind mergeKind(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString suffix = dot < 0 ? QString() : name.mid(dot + 1).toLower();
    if (suffix == QLatin1String("ndjson"))
        return MergeRecords;
    static const QSet<QString> text = {QStringLiteral("md"),
                                       QStringLiteral("markdown"),
                                       QStringLiteral("txt"),
                                       QStringLiteral("org"),
                                       QStringLiteral("rst"),
                                       QStringLiteral("adoc"),
                                       QStringLiteral("tex"),
                                       QStringLiteral("typ"),
                                       QStringLiteral("bib"),
                                       QStringLiteral("csv"),
                                       QStringLiteral("tsv")};
    return text.contains(suffix) ? MergeText : MergeNone;
}

MergeOutcome mergeForSync(const QString &relativePath,
                          const QByteArray &base,
                          const QByteArray &ours,
                          const QByteArray &theirs,
                          bool tolerateMissingFinalNewline)
{
    if (ours == theirs || base == theirs)
        return {true, ours};
    if (base == ours)
        return {true, theirs};

    const bool ignoreFile = relativePath == QLatin1String(kSyncIgnorePath);
    if (!ignoreFile) {
        switch (mergeKind(relativePath)) {
        case MergeRecords:
            return {true, records::mergeConflicted(ours, theirs)};
        case MergeNone:
            return {};
        case MergeText:
            break;
        }
    }

    const QString oursText = QString::fromUtf8(ours);
    const QString theirsText = QString::fromUtf8(theirs);
    // The caller's flag turns on both halves of the merge's option: a side that only lost the
    // final line feed merges, and lines both devices inserted at one place are both kept.
    const textmerge::Result r = textmerge::merge3(
        QString::fromUtf8(base), oursText, theirsText, tolerateMissingFinalNewline);
    if (r.ok && r.clean) {
        int ending = textcodec::Lf;
        if (oursText.contains(QLatin1Char('\n')))
            ending = textcodec::detectLineEnding(oursText);
        else if (theirsText.contains(QLatin1Char('\n')))
            ending = textcodec::detectLineEnding(theirsText);
        return {true, textcodec::convertLineEndings(r.text, ending).toUtf8()};
    }
    if (ignoreFile)
        return {true, unionLines(ours, theirs)};
    return {};
}

} // namespace workspacefiles
