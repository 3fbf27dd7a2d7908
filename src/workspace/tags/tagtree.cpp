#include "workspace/tags/tagtree.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace tagtree {

namespace {

// Deeper tags are cut here; it also bounds the recursion of the conversion.
constexpr int kMaxDepth = 32;

struct Working
{
    QString name;
    QString path;
    int count = 0;
    int ownCount = 0;
    QHash<QString, int> childByKey;
    QList<int> children;
};

QList<Node> convert(const QList<Working> &nodes, const QList<int> &positions)
{
    QList<Node> out;
    out.reserve(positions.size());
    for (int pos : positions) {
        const Working &w = nodes.at(pos);
        Node node;
        node.name = w.name;
        node.path = w.path;
        node.count = w.count;
        node.ownCount = w.ownCount;
        node.children = convert(nodes, w.children);
        out << node;
    }
    std::stable_sort(out.begin(), out.end(), [](const Node &a, const Node &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return out;
}

} // namespace

QList<Node> build(const QList<QStringList> &noteTags)
{
    QList<Working> nodes;
    QHash<QString, int> topByKey;
    QList<int> top;
    for (const QStringList &tags : noteTags) {
        QSet<int> touched;
        QSet<int> tagged;
        for (const QString &raw : tags) {
            const QString tag = raw.trimmed();
            if (tag.isEmpty())
                continue;
            QStringList parts = tag.split(QLatin1Char('/'), Qt::SkipEmptyParts);
            if (parts.size() > kMaxDepth)
                parts = parts.mid(0, kMaxDepth);
            int parent = -1;
            QString path;
            for (const QString &part : std::as_const(parts)) {
                path = path.isEmpty() ? part : path + QLatin1Char('/') + part;
                const QString key = part.toCaseFolded();
                QHash<QString, int> &lookup = parent < 0 ? topByKey : nodes[parent].childByKey;
                auto it = lookup.constFind(key);
                int pos;
                if (it == lookup.constEnd()) {
                    pos = int(nodes.size());
                    lookup.insert(key, pos);
                    if (parent < 0)
                        top << pos;
                    else
                        nodes[parent].children << pos;
                    Working w;
                    w.name = part;
                    w.path = path;
                    nodes << w;
                } else {
                    pos = *it;
                }
                parent = pos;
                touched.insert(parent);
            }
            if (parent >= 0)
                tagged.insert(parent);
        }
        for (int pos : std::as_const(touched))
            ++nodes[pos].count;
        for (int pos : std::as_const(tagged))
            ++nodes[pos].ownCount;
    }
    return convert(nodes, top);
}

} // namespace tagtree
