#pragma once

#include "app/files/mergejob.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// Joins an ordered list of files into one output, on a worker, with a stop button; the
// output is replaced only by a complete join.
class FileMergeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit FileMergeDialog(const QString &folder, QWidget *parent = nullptr);

    void setFiles(const QStringList &paths);
    QString resultPath() const { return m_resultPath; }
    QString errorText() const { return m_errorText; }
    bool isRunning() const { return m_running; }
    QStringList paths() const;

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void loadFolder();
    void addFiles(const QStringList &paths, int row);
    void moveCurrent(int step);
    void proposeOutput(const QString &reference);
    bool collectJob(MergeJob *job);
    void startMerge();
    void finishMerge(MergeStatus status, const QString &failedPath, const QString &output);
    void applyResult(MergeStatus status, const QString &output, const QString &failedPath);
    QString separator() const;

    QString m_folder;
    QString m_resultPath;
    QString m_errorText;
    QString m_confirmedOutput;
    MergeCancelFlag m_cancel;
    bool m_running = false;

    QListWidget *m_list = nullptr;
    QComboBox *m_separator = nullptr;
    QLineEdit *m_custom = nullptr;
    QCheckBox *m_headerOnce = nullptr;
    QCheckBox *m_binary = nullptr;
    QLineEdit *m_output = nullptr;
    QPushButton *m_merge = nullptr;
};
