#include "app/text/linechanges.h"

#include "app/text/textcodec.h"

#include <QHash>

#include <dtl/dtl.hpp>

#include <string>
#include <vector>

namespace linechanges {

namespace {

QStringList splitLines(const QString &text)
{
    return textcodec::convertLineEndings(text, textcodec::Lf).split(QLatin1Char('\n'));
}

} // namespace

std::optional<Hunk> Result::hunkAt(int line) const
{
    for (const Hunk &h : hunks) {
        if (h.newStart <= line && line <= h.newStart + qMax(h.newCount - 1, 0))
            return h;
    }
    return std::nullopt;
}

qint64 estimateCost(const QStringList &oldLines, const QStringList &newLines)
{
    QHash<QString, int> counts;
    for (const QString &l : oldLines)
        ++counts[l];
    qint64 common = 0;
    for (const QString &l : newLines) {
        auto it = counts.find(l);
        if (it != counts.end() && *it > 0) {
            --*it;
            ++common;
        }
    }
    const qint64 total = qint64(oldLines.size()) + qint64(newLines.size());
    return total * ((total - 2 * common) / 2);
}

Result compute(const QString &oldText, const QString &newText, int lineLimit, qint64 costLimit)
{
    Result out;
    const QStringList a = splitLines(oldText);
    const QStringList b = splitLines(newText);
    if (qint64(a.size()) + qint64(b.size()) > lineLimit)
        return out;
    if (estimateCost(a, b) > costLimit)
        return out;

    std::vector<std::string> va;
    std::vector<std::string> vb;
    va.reserve(a.size());
    vb.reserve(b.size());
    for (const QString &l : a)
        va.push_back(l.toStdString());
    for (const QString &l : b)
        vb.push_back(l.toStdString());

    dtl::Diff<std::string, std::vector<std::string>> diff(va, vb);
    diff.compose();
    const auto seq = diff.getSes().getSequence();

    qint32 oldLine = 0;
    qint32 newLine = 0;
    size_t i = 0;
    while (i < seq.size()) {
        if (seq[i].second.type == dtl::SES_COMMON) {
            ++oldLine;
            ++newLine;
            ++i;
            continue;
        }
        Hunk h;
        h.oldStart = oldLine;
        h.newStart = newLine;
        while (i < seq.size() && seq[i].second.type != dtl::SES_COMMON) {
            if (seq[i].second.type == dtl::SES_DELETE)
                ++h.oldCount;
            else
                ++h.newCount;
            ++i;
        }
        oldLine += h.oldCount;
        newLine += h.newCount;
        if (h.oldCount == 0) {
            h.kind = Added;
        } else if (h.newCount == 0) {
            h.kind = Deleted;
            h.newCount = 1;
        } else {
            h.kind = Modified;
        }
        out.hunks.append(h);
    }
    out.computed = true;
    return out;
}

QString oldTextOf(const QString &oldText, const Hunk &hunk)
{
    if (hunk.kind == Added)
        return QString();
    const QStringList lines = splitLines(oldText);
    QStringList picked;
    for (int i = hunk.oldStart; i < hunk.oldStart + hunk.oldCount; ++i) {
        if (i >= 0 && i < lines.size())
            picked << lines.at(i);
    }
    return picked.join(QLatin1Char('\n'));
}

GutterMarks gutterMarks(const Result &result)
{
    GutterMarks out;
    for (const Hunk &h : result.hunks) {
        if (h.kind == Deleted) {
            out.deletedAt << h.newStart;
            continue;
        }
        QList<int> &list = h.kind == Added ? out.added : out.modified;
        for (int l = h.newStart; l < h.newStart + h.newCount; ++l)
            list << l;
    }
    return out;
}

} // namespace linechanges
