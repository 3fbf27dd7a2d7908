#pragma once

#include <QMainWindow>
#include <QString>

// The window of one workspace (mode 0) or the explorer window for loose files (mode 1).
// For now the frame with the members the application core drives.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    enum Mode { Workspace = 0, Explorer = 1 };

    explicit MainWindow(const QString &root = QString(),
                        int mode = Workspace,
                        QWidget *parent = nullptr);

    int mode() const { return m_mode; }
    bool isExplorer() const { return m_mode == Explorer; }
    // The root folder of the window's files, empty for a window without a folder.
    QString rootPath() const { return m_root; }

    // A path from outside: a folder becomes the workspace folder, a file opens in a tab;
    // a missing path is reported in the status bar.
    virtual void openFile(const QString &path);
    void openFileAt(const QString &path, int line);
    virtual void openFileAtLine(const QString &path, int line, int column);
    virtual void openInTab(const QString &path, int mode);
    void showExplorerHome();
    void revealFolder(const QString &folder);

signals:
    void windowClosed();
    void vaultRootChanged(const QString &root);
    void requestNewWindow();
    void requestExplorerWindow();
    void requestStandaloneFile();
    void requestOpenWorkspace();
    void requestOpenWorkspacePath(const QString &path);
    void requestDetachTab(const QString &path);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void setRootPath(const QString &root);

    QString m_root;
    int m_mode = Workspace;
};
