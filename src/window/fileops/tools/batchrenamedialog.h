#pragma once

#include "app/files/batchrename.h"

#include <QDialog>
#include <QMap>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;

// Renames many files at once by an ordered list of rules, with a preview of every new name;
// all renames are made, or none.
class BatchRenameDialog : public QDialog
{
    Q_OBJECT

public:
    using Renames = QList<QPair<QString, QString>>;

    explicit BatchRenameDialog(const QString &root, QWidget *parent = nullptr);

    void setSelection(const QStringList &paths);
    Renames appliedRenames() const { return m_applied; }
    QString failedPath() const { return m_failedPath; }

    // For tests and the opener: the rule list as it stands.
    QList<batchrename::Rule> rules() const { return m_rules; }
    void addRule(batchrename::RuleKind kind);
    QList<batchrename::PreviewRow> plan() const { return m_plan; }

signals:
    void renamesApplied(const BatchRenameDialog::Renames &absOldNew);

private:
    void buildUi();
    QWidget *buildEditorPage(int kind);
    batchrename::Filter currentFilter() const;
    void rescan();
    void addIfMatches(const QFileInfo &info, const batchrename::Filter &filter);
    void updatePreview();
    void removeRule();
    void moveRule(int step);
    void loadRuleEditors();
    void storeRuleEditors();
    void applyRenames();
    static QString ruleSummary(const batchrename::Rule &rule);

    QString m_root;
    QStringList m_selection;
    QMap<QString, QList<batchrename::Entry>> m_candidates;
    QMap<QString, QStringList> m_otherNames;
    QList<batchrename::Rule> m_rules;
    QList<batchrename::PreviewRow> m_plan;
    QStringList m_planFolders;
    Renames m_applied;
    QString m_failedPath;
    bool m_loading = false;

    QLineEdit *m_extensions = nullptr;
    QLineEdit *m_wildcard = nullptr;
    QLineEdit *m_regex = nullptr;
    QCheckBox *m_subfolders = nullptr;
    QCheckBox *m_applyToExtension = nullptr;
    QListWidget *m_ruleList = nullptr;
    QStackedWidget *m_editors = nullptr;
    QTableWidget *m_table = nullptr;
    QLabel *m_summary = nullptr;
    QPushButton *m_rename = nullptr;

    // Editor widgets, by kind.
    QLineEdit *m_find = nullptr;
    QLineEdit *m_replace = nullptr;
    QCheckBox *m_useRegex = nullptr;
    QCheckBox *m_ignoreCase = nullptr;
    QLineEdit *m_prefix = nullptr;
    QLineEdit *m_suffix = nullptr;
    QSpinBox *m_numStart = nullptr;
    QSpinBox *m_numStep = nullptr;
    QSpinBox *m_numDigits = nullptr;
    QSpinBox *m_numPosition = nullptr;
    QComboBox *m_caseMode = nullptr;
    QSpinBox *m_removePosition = nullptr;
    QSpinBox *m_removeCount = nullptr;
    QLineEdit *m_insertText = nullptr;
    QSpinBox *m_insertPosition = nullptr;
    QLineEdit *m_dateFormat = nullptr;
    QComboBox *m_dateSource = nullptr;
    QSpinBox *m_datePosition = nullptr;
};
