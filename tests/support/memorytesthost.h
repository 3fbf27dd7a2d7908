#pragma once

#include "window/fileops/memoryhost.h"

#include <QJsonObject>
#include <QPlainTextEdit>
#include <QSet>
#include <QStringList>
#include <QWidget>

class QTabWidget;

// A text tab for the external-change tests: a plain editor that reads and writes its file.
class TestTextPage : public QWidget
{
    Q_OBJECT

public:
    TestTextPage(const QString &path, MemoryHost::PageKind kind, QWidget *parent = nullptr);

    bool load();
    bool save(QString *error);
    QString text() const { return editor->toPlainText(); }
    void setText(const QString &text); // a user's edit: leaves the tab modified
    bool isModified() const { return editor->document()->isModified(); }

    QPlainTextEdit *editor = nullptr;
    QString path;
    MemoryHost::PageKind kind;
    QString diskText;
    bool monitoring = false;
    bool blockEditing = false;
    bool keepLoaded = false;
    QString documentPath; // overrides the path for release when set
};

// A released tab.
class TestPlaceholder : public QWidget
{
    Q_OBJECT

public:
    TestPlaceholder(const QString &key, const QJsonObject &state)
        : key(key)
        , state(state)
    {}
    QString key;
    QJsonObject state;
};

// A window of one or more panes that records what the controller asks of it.
class TestHost : public QWidget, public MemoryHost
{
    Q_OBJECT

public:
    explicit TestHost(int panes = 1);

    TestTextPage *open(const QString &path, PageKind kind = PageKind::Note, int pane = 0);

    QList<QTabWidget *> panes;
    QStringList statuses;
    QStringList reloaded;
    QStringList hooks; // "path|explicit"
    QStringList diffs; // "leftLabel|rightLabel"
    QStringList closed;
    QSet<QWidget *> pinned;

    QWidget *hostWindow() override { return this; }
    QList<QTabWidget *> allTabWidgets() override { return panes; }
    void showStatus(const QString &text, int) override { statuses << text; }
    void notifyReloaded(const QString &path) override { reloaded << path; }
    void runAfterSaveHooks(const QString &path, bool explicitSave) override;
    void closeTabsUnder(const QString &path) override;
    void openDiff(const QString &, const QString &l, const QString &, const QString &r) override
    {
        diffs << l + '|' + r;
    }
    bool isPinned(QTabWidget *tabs, int index) override;
    QString documentPathOf(QWidget *page) override;
    QWidget *releasePage(QTabWidget *tabs,
                         int index,
                         const QString &key,
                         const QJsonObject &viewState) override;

    PageKind kindOf(QWidget *page) override;
    QString filePathOf(QWidget *page) override;
    bool isModified(QWidget *page) override;
    void setModified(QWidget *page, bool modified) override;
    bool save(QWidget *page, QString *error) override;
    bool keepLoaded(QWidget *page) override;
    QJsonObject viewState(QWidget *page) override;
    void applyViewState(QWidget *page, const QJsonObject &state) override;
    QWidget *editorWidgetOf(QWidget *page) override;
    QString currentText(QWidget *page) override;
    QString diskText(QWidget *page) override;
    void setDiskText(QWidget *page, const QString &text) override;
    int encodingOf(QWidget *page) override;
    bool reloadFromDisk(QWidget *page) override;
    void applyMergedText(QWidget *page, const QString &text) override;
    bool isMonitoring(QWidget *page) override;
    bool isBlockEditing(QWidget *page) override;
};

namespace memorytest {

// Runs a shell command line in a child process, as another program would change files.
bool shell(const QString &command);
QString quote(const QString &path);
QByteArray readAll(const QString &path);
bool writeFile(const QString &path, const QByteArray &bytes);
// Clicks the button with `text` in each message box that opens; counts the boxes.
class BoxAnswerer : public QObject
{
    Q_OBJECT

public:
    explicit BoxAnswerer(const QString &buttonText);
    QString buttonText;
    int boxes = 0;
    QStringList texts;

private:
    void poll();
};

} // namespace memorytest
