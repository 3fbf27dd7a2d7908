#pragma once

#include <QColor>
#include <QIcon>
#include <QPoint>
#include <QTabBar>

class QTimer;

// The tab bar of every pane: per-tab flags (pinned, preview, tag colour, attention) in the
// tab data, labels painted by the bar, close buttons on the current and hovered tab only,
// width limits, and tab drags between the bars of one window.
class TesselTabBar : public QTabBar
{
    Q_OBJECT

public:
    explicit TesselTabBar(QWidget *parent = nullptr);
    ~TesselTabBar() override;

    bool isPinned(int index) const;
    void setPinned(int index, bool pinned);
    bool isPreview(int index) const;
    void setPreview(int index, bool preview);
    int previewIndex() const;
    QColor tabColor(int index) const;
    void setTabColor(int index, const QColor &colour);
    bool hasAttention(int index) const;
    void setAttention(int index, bool on);

    // Whether the attention underline is drawn at this moment.
    bool blinkVisible() const { return m_blinkOn; }
    int hoveredIndex() const { return m_hoverIndex; }
    QRect labelRect(int index) const;
    QFont labelFont(int index) const;

    static QIcon closeIcon();
    static QPixmap dragPixmap(const QString &text, QWidget *widget);

signals:
    void tabDoubleClicked(int index);

protected:
    QSize minimumSizeHint() const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void tabInserted(int index) override;
    void tabRemoved(int index) override;

private:
    QVariantMap dataOf(int index) const;
    void setFlag(int index, const QString &key, const QVariant &value);
    void updateCloseButtons();
    void installCloseButton(int index);
    void onBlinkTick();
    void startDrag();
    bool acceptsDrop(const QMimeData *data) const;

    QTimer *m_blinkTimer = nullptr;
    int m_blinkTicksLeft = 0;
    bool m_blinkOn = true;
    QPoint m_pressPos;
    int m_pressIndex = -1;
    int m_hoverIndex = -1;
};
