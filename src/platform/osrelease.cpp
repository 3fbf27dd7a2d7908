#include "platform/osrelease.h"

#include <QFile>
#include <QList>

namespace osrelease {

namespace {

QString unquoted(QByteArray value)
{
    value = value.trimmed();
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')
        && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return QString::fromUtf8(value).toLower();
}

} // namespace

QStringList parseKeys(const QByteArray &text)
{
    QString id;
    QString like;
    const QList<QByteArray> lines = text.split('\n');
    for (const QByteArray &line : lines) {
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        const QByteArray name = line.left(eq).trimmed();
        if (name == "ID")
            id = unquoted(line.mid(eq + 1));
        else if (name == "ID_LIKE")
            like = unquoted(line.mid(eq + 1));
    }
    QStringList out;
    const QStringList words = QStringList{id} + like.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &w : words) {
        if (!w.isEmpty() && !out.contains(w))
            out.append(w);
    }
    return out;
}

QStringList distributionKeys()
{
#if defined(Q_OS_LINUX)
    static const QStringList keys = [] {
        QFile f(QStringLiteral("/etc/os-release"));
        if (!f.open(QIODevice::ReadOnly)) {
            f.setFileName(QStringLiteral("/usr/lib/os-release"));
            if (!f.open(QIODevice::ReadOnly))
                return QStringList();
        }
        return parseKeys(f.read(65536));
    }();
    return keys;
#else
    return {};
#endif
}

} // namespace osrelease
