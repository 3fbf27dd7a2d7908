#pragma once

#include "codeintel/symbols/projectsymbolindex.h"
#include "window/palette/commandpalette.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

class MainWindow;
class QWidget;

// Supplies the rows of each palette mode for one window and carries out the chosen row:
// files of the workspace (scanned in the background and cached per root), the window's
// commands, the symbols of the current file, tasks, workspace symbols and help topics.
class CommandPaletteController : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxFiles = 8000;
    static constexpr int kFilesMaxAgeMs = 30000;

    explicit CommandPaletteController(MainWindow *window);
    ~CommandPaletteController() override;

    void showQuickOpen();
    void showCommandPalette();
    void showTaskPalette();
    void showProjectSymbols();
    void showHelpTopics();

    void ensurePalette();
    void onModeRequested(int mode);
    void activate(const PaletteItem &item);
    QList<PaletteItem> itemsForMode(int mode);
    void collectMenuActions(QWidget *menu, QList<PaletteItem> &out, const QString &prefix);
    void provideFiles();
    void startFilesScan(const QString &root);
    void applyFilesScan(const QString &root, const QList<QPair<QString, QString>> &files);
    void requestProjectSymbols();
    static QList<PaletteItem> projectSymbolItems(const QList<ProjectSymbolIndex::Hit> &symbols);

    CommandPalette *palette() const { return m_palette; }
    bool isScanning() const { return m_scanning; }
    bool filesReady() const { return m_filesReady; }
    quint64 scanGeneration() const { return m_scanGeneration; }
    // The walk behind the files mode; runs on any thread.
    static QList<QPair<QString, QString>> scanFiles(const QString &root, int limit);

private:
    QString workspaceRoot() const;
    void showIn(int mode);

    MainWindow *m_window = nullptr;
    CommandPalette *m_palette = nullptr;
    QString m_filesRoot;
    QList<PaletteItem> m_files;
    QElapsedTimer m_filesAge;
    bool m_filesReady = false;
    bool m_filesDirty = false;
    bool m_scanning = false;
    QString m_scanRoot;
    quint64 m_scanGeneration = 0;
};
