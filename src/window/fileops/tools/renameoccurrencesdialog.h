#pragma once

#include <QDialog>

#include <functional>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class RipgrepSearch;
struct SearchMatch;

// Renames one word across the text files of a folder, line by line as ripgrep found it,
// keeping each file's encoding, byte-order mark and line ends.
class RenameOccurrencesDialog : public QDialog
{
    Q_OBJECT

public:
    struct Occurrence
    {
        QString path;
        int line = 0;
        QString snippet;
        QTreeWidgetItem *item = nullptr;
    };

    static constexpr int kCap = 5000;

    RenameOccurrencesDialog(const QString &word, const QString &root, QWidget *parent = nullptr);

    // Set by the opener: whether an open tab of the file has unsaved changes, and what to do
    // after a file was written (open tabs reload it).
    std::function<bool(const QString &path)> hasUnsavedChanges;
    std::function<void(const QString &path)> fileRewritten;

    int renamedCount() const { return m_renamed; }
    int filesChanged() const { return m_filesChanged; }
    QStringList skippedUnsaved() const { return m_skippedUnsaved; }
    QString statusText() const;
    bool isSearching() const { return m_searching; }
    void setNewName(const QString &name);
    // Runs what "Aplicar" runs.
    void apply();

signals:
    void searchFinished();

private:
    void startSearch();
    void onMatch(const SearchMatch &match);
    void populate();
    void updateSummary();
    void updateApplyEnabled();

    QString m_word;
    QString m_root;
    RipgrepSearch *m_search = nullptr;
    QList<Occurrence> m_occurrences;
    bool m_capped = false;
    bool m_searching = false;
    int m_renamed = 0;
    int m_filesChanged = 0;
    QStringList m_skippedUnsaved;

    QLineEdit *m_newName = nullptr;
    QTreeWidget *m_tree = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_apply = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};
