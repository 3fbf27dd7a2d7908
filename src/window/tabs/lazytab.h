#pragma once

#include "window/viewapi/ifiletab.h"

#include <QJsonObject>
#include <QWidget>

// The placeholder page of a tab whose view is not built yet (or was unloaded while idle):
// it remembers the path and the view state to hand to the real view.
class LazyTab : public QWidget, public IFileTab
{
    Q_OBJECT

public:
    explicit LazyTab(const QString &path, QWidget *parent = nullptr);

    void setViewState(const QJsonObject &state) { m_viewState = state; }

    QString filePath() const override { return m_path; }
    QString title() const override;
    QJsonObject fileTabViewState() const override { return m_viewState; }

private:
    QString m_path;
    QJsonObject m_viewState;
};
