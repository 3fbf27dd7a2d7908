#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class EdgeDropZone;
class IHostedEditor;
class IWindowHost;
class QSplitter;
class QWidget;
class TesselTabWidget;

// The window's grid of panes: rows of tab widgets in the rows splitter, with the terminal
// area below them. Every move of a tab between panes goes through moveTab.
class PaneManager : public QObject
{
    Q_OBJECT

public:
    explicit PaneManager(IWindowHost *host, QObject *parent = nullptr);
    ~PaneManager() override;

    // Layout commands.
    void setGrid(int rows, int cols);
    bool canApplyGrid(int rows, int cols, QString *why = nullptr) const;
    void splitRight();
    void splitDown();
    void unsplit();
    void equalize();
    void focusPaneRelative(int step);
    bool moveTabToOtherPane(TesselTabWidget *pane, int index, int step);
    bool canMoveTabToNewPane(TesselTabWidget *pane, int index, QString *why = nullptr) const;
    TesselTabWidget *moveTabToNewPane(QWidget *pane, TesselTabWidget *from, int index);
    QList<TesselTabWidget *> visiblePanes() const;

    // Tab movement.
    void moveTab(TesselTabWidget *from, int fromIndex, TesselTabWidget *to, int toIndex);
    int transferTab(TesselTabWidget *from, int fromIndex, TesselTabWidget *to, int toIndex);

    // Panes and rows.
    QList<QSplitter *> rows() const;
    QSplitter *insertRow(int index);
    TesselTabWidget *createPane(QSplitter *splitter, int position);
    TesselTabWidget *findPane(QWidget *splitter, int column) const;
    TesselTabWidget *ensurePane(QWidget *splitter, int column);
    TesselTabWidget *ensurePaneAt(int row, int column);
    TesselTabWidget *secondPane();
    TesselTabWidget *terminalSidePane();
    int addLazyTab(TesselTabWidget *pane, const QString &path);
    TesselTabWidget *openSplitEditor(TesselTabWidget *pane, IHostedEditor *source);
    void removePane(TesselTabWidget *pane);
    void closePane(TesselTabWidget *pane);
    void collapseIfEmpty(TesselTabWidget *pane);
    int maxColumns(QWidget *widget) const;
    int maxRows() const;
    bool canAddColumn(QWidget *row) const;
    bool canAddRow() const;
    TesselTabWidget *paneRelative(QObject *pane, int step) const;
    void onTabDragActive(bool active);
    void installEmptyHint(TesselTabWidget *pane);
    void wirePane(TesselTabWidget *pane);
    void equalizeColumns(QSplitter *splitter);
    void equalizeRows();

    // Helpers over splitters.
    static QList<TesselTabWidget *> panesOf(QWidget *splitter);
    static QList<QSplitter *> rowSplittersOf(QWidget *splitter);
    static QList<TesselTabWidget *> allPanes(QWidget *rowsSplitter);
    static int columnIndex(QWidget *pane);
    static int rowIndexOf(QWidget *rowsSplitter, QWidget *pane);
    static bool isGridPane(QWidget *rowsSplitter, QWidget *widget);

    // The per-pane drop zones shown during the current tab drag.
    QList<EdgeDropZone *> dropZones() const;

private:
    struct DropZone
    {
        QPointer<TesselTabWidget> pane;
        QPointer<EdgeDropZone> zone;
        bool bottom = false;
    };

    TesselTabWidget *activeOrMain() const;
    void mergeInto(TesselTabWidget *source, TesselTabWidget *target);
    void removeRow(QSplitter *row, QSplitter *receiver);
    void addDropZone(TesselTabWidget *pane, const QRect &geometry, bool bottom);
    void zoneDrop(QPointer<TesselTabWidget> pane, bool bottom, TesselTabWidget *source, int index);
    bool startSplit(TesselTabWidget **pane, IHostedEditor **source);
    void finishSplit(TesselTabWidget *pane, TesselTabWidget *target, IHostedEditor *source);

    IWindowHost *m_host = nullptr;
    QList<DropZone> m_dropZones;
};
