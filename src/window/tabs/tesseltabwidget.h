#pragma once

#include <QPointer>
#include <QTabWidget>

#include <functional>

class QMimeData;
class TesselTabBar;

// The tab widget of every pane and of the terminal area, with its TesselTabBar, the file
// path of each page, a trailing widget at the end of the tab row and a widget that covers
// the pane while it has no tabs.
class TesselTabWidget : public QTabWidget
{
    Q_OBJECT

public:
    explicit TesselTabWidget(QWidget *parent = nullptr);
    ~TesselTabWidget() override;

    static TesselTabBar *barOf(QTabWidget *widget);
    static bool isTabDrag(const QMimeData *data);
    static QString tabMimeType();
    static bool isDragFromSameWindow(QWidget *target);

    // The process-wide state of the one tab drag that can run at a time.
    static QPointer<TesselTabWidget> dragSource;
    static int dragIndex;
    static std::function<void(TesselTabWidget *source, bool active)> dragActiveHook;

    void setTabPath(int index, const QString &path, const QString &toolTip = QString());
    QString tabPath(int index) const;
    void updateTabIcon(int index);
    void setTrailingWidget(QWidget *widget);
    void setEmptyWidget(QWidget *widget);
    QWidget *trailingWidget() const { return m_trailingWidget; }
    QWidget *emptyWidget() const { return m_emptyWidget; }

signals:
    void tabDropped(TesselTabWidget *src, int srcIndex, int dstIndex);
    void tabRemovedFromPane();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void tabInserted(int index) override;
    void tabRemoved(int index) override;

private:
    void placeTrailingWidget();
    void updateEmptyWidget();

    bool m_placingTrailing = false;
    QWidget *m_trailingWidget = nullptr;
    QWidget *m_emptyWidget = nullptr;
};
