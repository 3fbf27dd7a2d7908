#pragma once

#include <QStringList>
#include <QWidget>

class QHBoxLayout;
class QMenu;

// A one-line row of clickable path segments, optionally followed by a symbol segment.
// It only reports clicks; its owner decides what they do.
class BreadcrumbBar : public QWidget
{
    Q_OBJECT

public:
    explicit BreadcrumbBar(QWidget *parent = nullptr);

    void setSegments(const QStringList &segments, const QStringList &paths);
    void setSymbol(const QString &symbol);
    void setOpenFolders(bool on);

    QStringList segments() const { return m_segments; }
    QString symbol() const { return m_symbol; }
    bool openFolders() const { return m_openFolders; }

signals:
    void symbolClicked();
    void emptyAreaClicked();
    void folderClicked(const QString &path);
    void fileMenuRequested(QMenu *menu, const QString &path);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void rebuild();

    QHBoxLayout *m_layout = nullptr;
    QStringList m_segments;
    QStringList m_segmentPaths;
    QString m_symbol;
    bool m_openFolders = false;
};
