#pragma once

#include "workspace/noteindexcache.h"
#include "workspace/tags/tagtree.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The "Etiquetas das notas" page of the sidebar: the tags of the workspace's notes (and
// canvases) as a tree of nested tags with counts, a filter, and the notes of the selected tag.
// It holds no index: the window hands it the entries of a finished index build.
class TagsPanel : public QWidget
{
    Q_OBJECT

public:
    struct TaggedNote
    {
        QString path; // relative to the root
        QString title;
        QStringList tags;
    };

    explicit TagsPanel(QWidget *parent = nullptr);

    void setNotes(const QString &root,
                  const QList<noteindex::Entry> &notes,
                  const QList<noteindex::CanvasEntry> &canvases);
    // While indexing the filter says so; the old tree stays usable.
    void setIndexing(bool indexing);
    // Makes the tag current now, or after a later tree holds it.
    void selectTag(const QString &tag);

    QString root() const { return m_root; }
    QTreeWidget *tree() const { return m_tree; }
    QListWidget *notesList() const { return m_notesList; }

signals:
    void openRequested(const QString &absPath);
    void refreshRequested();

private:
    void rebuildTree();
    void applyFilter();
    void showNotesFor(const QString &tag);
    void addNodes(const QList<tagtree::Node> &nodes, QTreeWidgetItem *parent);
    QList<QTreeWidgetItem *> itemsInOrder() const;

    QString m_root;
    QList<TaggedNote> m_notes;
    QList<tagtree::Node> m_roots;
    QString m_pendingTag;

    QLineEdit *m_filter = nullptr;
    QToolButton *m_reindex = nullptr;
    QTreeWidget *m_tree = nullptr;
    QListWidget *m_notesList = nullptr;
    QSplitter *m_splitter = nullptr;
    QLabel *m_empty = nullptr;
};
