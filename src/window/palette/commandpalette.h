#pragma once

#include <QAbstractListModel>
#include <QAction>
#include <QDialog>
#include <QIcon>
#include <QList>
#include <QMetaType>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QLabel;
class QLineEdit;
class QListView;
class QProgressBar;

// One row of the command palette: what it shows and what choosing it does.
struct PaletteItem
{
    enum Kind {
        Command = 0,
        File = 1,
        Symbol = 2,
        Line = 3,
        WorkspaceSymbol = 4,
        CreateNote = 5,
        HelpTopic = 6,
        HelpSearch = 7,
    };

    int kind = Command;
    QString text;
    // The text the query is matched against and the tool tip; `text` when empty.
    QString detail;
    // Painted at the row's right end: a shortcut, a folder, a line.
    QString hint;
    QIcon icon;
    QVariant data;
    QPointer<QAction> action;
    int line = -1;
};
Q_DECLARE_METATYPE(PaletteItem)

enum PaletteMode {
    Files = 0,
    Commands = 1,
    Symbols = 2,
    LineMode = 3,
    Tasks = 4,
    WorkspaceSymbols = 5,
    Help = 6,
};

// The rows shown by the palette's list.
class PaletteListModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    void setRows(const QList<PaletteItem> &rows);
    const QList<PaletteItem> &rows() const { return m_rows; }

private:
    QList<PaletteItem> m_rows;
};

// The window's search-and-jump popup. The first characters of the query choose the mode; the
// owner supplies the rows of each mode (`modeRequested` → `setItems`) and carries out the
// chosen row (`activated`). Large lists are scored on a worker thread so typing never waits.
class CommandPalette : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kMaxRows = 500;
    // From this many candidates on, a query is scored off the GUI thread.
    static constexpr int kBackgroundScoring = 10000;

    explicit CommandPalette(QWidget *parent);
    ~CommandPalette() override;

    void showInMode(int mode);
    void setItems(const QList<PaletteItem> &items, bool loading);
    int mode() const { return m_mode; }
    // Whether the help text can be searched; without it the help mode offers no search row.
    void setHelpSearchOffered(bool offered) { m_helpSearchOffered = offered; }

    static QString cleanActionText(const QString &text);
    static QString prefixOf(int mode);

    QLineEdit *input() const { return m_input; }
    QListView *list() const { return m_list; }
    PaletteListModel *model() const { return m_model; }
    // True while a background scoring runs whose result is still wanted.
    bool isScoring() const { return m_scoring; }

signals:
    void modeRequested(int mode);
    void activated(const PaletteItem &item);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Scored
    {
        QList<int> matches;          // ascending indices into the items
        QList<QPair<int, int>> best; // (score, index), best first, at most kMaxRows
    };
    static Scored
    score(const QString &query, const QStringList &texts, const QList<int> *candidates, int count);

    void onTextChanged(const QString &text);
    void refresh();
    void showRows(QList<PaletteItem> rows, bool scored);
    void applyScored(const QString &q, const Scored &scored);
    void activateCurrent();
    void moveCurrent(int step);
    void rebuildMatchCache();

    QLineEdit *m_input = nullptr;
    QProgressBar *m_busy = nullptr;
    QListView *m_list = nullptr;
    PaletteListModel *m_model = nullptr;
    QLabel *m_legend = nullptr;

    QList<PaletteItem> m_items;
    QString m_query;
    bool m_loading = false;
    int m_mode = -1;
    bool m_helpSearchOffered = true;
    QStringList m_matchTexts;
    QList<int> m_lastMatches;
    QString m_lastQuery;
    bool m_canNarrow = false;
    // Background scoring: a result is used only while its generation is current.
    quint64 m_generation = 0;
    bool m_scoring = false;
    std::shared_ptr<bool> m_alive;
};
