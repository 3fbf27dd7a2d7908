#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <memory>

class QButtonGroup;
class QGraphicsScene;
class QLabel;
class QStackedWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace notelinks {
class VaultIndex;
}

// The connections of one note beside its tab: the notes and canvases that link to it, the
// targets it links to and the notes that name it without a link, as a list or as a diagram.
// Incoming links and mentions come from a background scan of the workspace; outgoing links
// follow the editor's text. Opening a note is the tab's business: the panel only asks.
class LinksPanel : public QWidget
{
    Q_OBJECT

public:
    struct LinkRow
    {
        QString label;
        QString path;
        int line = 0; // 1-based line of a mention; 0 for a link
    };

    struct ScanResult
    {
        std::shared_ptr<const notelinks::VaultIndex> index;
        QList<LinkRow> incoming;
        QList<LinkRow> mentions;
        QString text;
    };

    using Pair = QPair<QString, QString>; // label, absolute path (empty: not found)

    explicit LinksPanel(QWidget *parent = nullptr);
    ~LinksPanel() override;

    void setWorkspaceRoot(const QString &root);
    void setNotePath(const QString &path);
    void setNoteText(const QString &text);

    QString workspaceRoot() const { return m_workspaceRoot; }
    QString notePath() const { return m_notePath; }
    bool isScanning() const { return m_scanning; }
    // What the tree and the diagram last showed.
    const QList<Pair> &incomingLinks() const { return m_incoming; }
    const QList<Pair> &outgoingLinksShown() const { return m_outgoing; }
    const QList<LinkRow> &mentions() const { return m_mentions; }

    // The name a note or canvas is listed by: a note's base name, any other file's name.
    static QString noteDisplayName(const QString &path);
    // Incoming links and mentions of `notePath` under `root`, reading at most `limit` notes.
    static ScanResult scanConnections(const QString &root, const QString &notePath, int limit);

signals:
    void scanFinished();
    void openNote(const QString &absolutePath);
    void openNoteAt(const QString &absolutePath, int line, const QString &term);

public slots:
    void onItemActivated(QTreeWidgetItem *item);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void startScan();
    void applyScan(const ScanResult &result);
    QList<Pair> outgoingLinks();
    void onTextTimer();
    void rebuild(const QList<Pair> &incoming, const QList<Pair> &outgoing);
    void setStatus(const QString &text);
    void clearViews();
    void
    drawDiagram(const QString &title, const QList<Pair> &incoming, const QList<Pair> &outgoing);
    void placeColumn(const QList<Pair> &pairs, qreal x, bool incomingSide);
    void addNode(const QString &label, qreal x, qreal y, const QColor &fill, const QString &path);

    QWidget *m_toolbar = nullptr;
    QToolButton *m_listButton = nullptr;
    QToolButton *m_diagramButton = nullptr;
    QButtonGroup *m_modeGroup = nullptr;
    QTreeWidget *m_tree = nullptr;
    QGraphicsScene *m_scene = nullptr;
    QWidget *m_graphView = nullptr;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_statusLabel = nullptr;
    QTimer *m_textTimer = nullptr;
    QTimer *m_scanTimer = nullptr;
    QTimer *m_searchingTimer = nullptr;

    QString m_workspaceRoot;
    QString m_notePath;
    QString m_scanNotePath;
    QString m_scanRoot;
    QString m_noteText;
    bool m_noteTextSet = false;
    QString m_diskText;
    std::shared_ptr<const notelinks::VaultIndex> m_index;
    int m_scanGeneration = 0;
    bool m_scanning = false;
    QList<Pair> m_incoming;
    QList<LinkRow> m_mentions;
    QList<Pair> m_outgoing;
    bool m_outgoingValid = false;
    QHash<QString, QString> m_resolveCache;
    std::shared_ptr<const notelinks::VaultIndex> m_resolveCacheIndex;
    QString m_resolveCachePath;
    bool m_diagramDirty = false;
    bool m_relayoutPending = false;
};
