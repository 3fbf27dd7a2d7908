#include "app/files/splitmerge.h"

#include "app/files/pathutil.h"
#include "app/text/textcodec.h"
#include "platform/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <limits>

namespace splitmerge {

namespace {

constexpr qint64 kBlock = 0x800000; // 8 MiB

// Only regular files are read: a FIFO would block the reader and a device never ends.
bool openInput(QFile &file)
{
    return regularfile::check(file.fileName()) && file.open(QIODevice::ReadOnly);
}

// Opens an input of a join; a failure names the input.
bool openJoinInput(QFile &file, QString *failedPath)
{
    if (openInput(file))
        return true;
    if (failedPath)
        *failedPath = file.fileName();
    return false;
}

bool writeAll(QIODevice *out, const QByteArray &bytes)
{
    return out->write(bytes) == bytes.size();
}

QString firstLine(const QString &text)
{
    const qsizetype lf = text.indexOf(QLatin1Char('\n'));
    return lf < 0 ? text : text.left(lf);
}

} // namespace

int countLines(const QString &path)
{
    QFile file(path);
    if (!openInput(file))
        return 0;
    qint64 count = 0;
    bool any = false;
    char last = '\n';
    while (!file.atEnd()) {
        const QByteArray block = file.read(kBlock);
        if (block.isEmpty())
            break;
        any = true;
        count += block.count('\n');
        last = block.back();
    }
    if (any && last != '\n')
        ++count;
    return int(qMin<qint64>(count, std::numeric_limits<int>::max()));
}

QString partName(const QString &base, int index, int width, const QString &extension)
{
    QString number = QString::number(index);
    if (width > 0 && number.size() < width)
        number.prepend(QString(width - number.size(), QLatin1Char('0')));
    QString name = base + QLatin1Char('_') + number;
    if (!extension.isEmpty())
        name += QLatin1Char('.') + extension;
    return name;
}

QStringList existingParts(
    const QString &folder, const QString &base, int count, int width, const QString &extension)
{
    QStringList taken;
    const QDir dir(folder);
    for (int i = 1; i <= count; ++i) {
        const QString path = dir.filePath(partName(base, i, width, extension));
        const QFileInfo info(path);
        if (info.exists() || info.isSymLink())
            taken << path;
    }
    return taken;
}

int ceilDiv(int total, int perPart)
{
    if (total < 1 || perPart < 1)
        return 0;
    return total / perPart + (total % perPart ? 1 : 0);
}

qint64 ceilDiv(qint64 total, qint64 perPart)
{
    if (total < 1 || perPart < 1)
        return 0;
    return total / perPart + (total % perPart ? 1 : 0);
}

QStringList splitBySize(const QString &source,
                        const QString &folder,
                        const QString &base,
                        int width,
                        const QString &extension,
                        qint64 partSize,
                        bool *ok)
{
    if (ok)
        *ok = true;
    QFile in(source);
    if (!openInput(in) || in.size() == 0)
        return {};
    const qint64 total = in.size();
    if (partSize <= 0)
        partSize = total;
    const qint64 parts = ceilDiv(total, partSize);
    if (!existingParts(folder,
                       base,
                       int(qMin<qint64>(parts, std::numeric_limits<int>::max())),
                       width,
                       extension)
             .isEmpty()) {
        if (ok)
            *ok = false;
        return {};
    }

    QStringList written;
    auto fail = [&](QFile &part) {
        part.close();
        part.remove();
        for (const QString &path : std::as_const(written))
            QFile::remove(path);
        if (ok)
            *ok = false;
        return QStringList();
    };
    const QDir dir(folder);
    for (int index = 1; !in.atEnd(); ++index) {
        QFile part(dir.filePath(partName(base, index, width, extension)));
        if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return fail(part);
        qint64 due = partSize;
        bool readNothing = false;
        while (due > 0 && !in.atEnd()) {
            const QByteArray block = in.read(qMin(kBlock, due));
            if (block.isEmpty()) {
                readNothing = true;
                break;
            }
            if (part.write(block) != block.size())
                return fail(part);
            due -= block.size();
        }
        if (!part.flush())
            return fail(part);
        part.close();
        written << part.fileName();
        // A source that stops giving data before its end is a failed read, not empty parts.
        if (readNothing && !in.atEnd())
            return fail(part);
    }
    return written;
}

QStringList splitLines(const QString &text, int linesPerPart, bool repeatHeader)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    bool endedWithLf = false;
    if (!lines.isEmpty() && lines.back().isEmpty()) {
        lines.removeLast();
        endedWithLf = true;
    }
    if (lines.isEmpty())
        return {};
    QString header;
    if (repeatHeader)
        header = lines.takeFirst();
    if (lines.isEmpty())
        return {};
    const int n = qMax(1, linesPerPart);
    QStringList parts;
    for (qsizetype i = 0; i < lines.size(); i += n) {
        QStringList chunk = lines.mid(i, n);
        if (repeatHeader)
            chunk.prepend(header);
        QString part = chunk.join(QLatin1Char('\n'));
        if (endedWithLf)
            part += QLatin1Char('\n');
        parts << part;
    }
    return parts;
}

QStringList splitBySeparator(const QString &text, const QString &pattern)
{
    const QRegularExpression re(pattern);
    if (pattern.isEmpty() || !re.isValid())
        return {text};
    const QStringList lines = text.split(QLatin1Char('\n'));
    QStringList parts;
    QStringList current;
    for (const QString &line : lines) {
        if (!current.isEmpty() && re.match(line).hasMatch()) {
            parts << current.join(QLatin1Char('\n'));
            current.clear();
        }
        current << line;
    }
    if (!current.isEmpty())
        parts << current.join(QLatin1Char('\n'));
    return parts;
}

QString canonicalPath(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? pathutil::cleanAbsolute(path) : canonical;
}

bool containsPath(const QString &path, const QStringList &paths)
{
    // The platform's case rule: case-insensitive where the file system is.
    const QString wanted = canonicalPath(path);
    for (const QString &other : paths) {
        if (pathutil::samePath(wanted, canonicalPath(other)))
            return true;
    }
    return false;
}

int concatBytes(const QStringList &paths, QIODevice *output, QString *failedPath)
{
    int count = 0;
    for (const QString &path : paths) {
        QFile in(path);
        if (!openJoinInput(in, failedPath))
            return -2;
        while (!in.atEnd()) {
            const QByteArray block = in.read(kBlock);
            if (block.isEmpty())
                break;
            if (!writeAll(output, block))
                return -1;
        }
        ++count;
    }
    return count;
}

int concatText(const QStringList &paths,
               QIODevice *output,
               const QString &separator,
               bool headerOnce,
               QString *failedPath)
{
    QString header;
    int count = 0;
    for (const QString &path : paths) {
        QFile in(path);
        if (!openJoinInput(in, failedPath))
            return -2;
        const QByteArray bytes = in.readAll();
        in.close();
        // Line ends stay as they are: the decoder here does not touch them.
        QStringDecoder decoder = textcodec::makeDecoder(textcodec::detectEncoding(bytes));
        QString text = decoder.decode(bytes);
        if (count > 0) {
            if (!writeAll(output, separator.toUtf8()))
                return -1;
            if (headerOnce) {
                const qsizetype lf = text.indexOf(QLatin1Char('\n'));
                const QString line = lf < 0 ? text : text.left(lf);
                if (line == header)
                    text = lf < 0 ? QString() : text.mid(lf + 1);
            }
        } else if (headerOnce) {
            header = firstLine(text);
        }
        if (!writeAll(output, text.toUtf8()))
            return -1;
        ++count;
    }
    return count;
}

} // namespace splitmerge
