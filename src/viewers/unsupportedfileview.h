#pragma once

#include <QWidget>

// The tab shown for a binary file or a program: what the file is, and buttons whose
// requests the window carries out.
class UnsupportedFileView : public QWidget
{
    Q_OBJECT

public:
    UnsupportedFileView(const QString &path, bool executable, QWidget *parent = nullptr);

    QString path() const { return m_path; }

signals:
    void openAnywayRequested();
    void runRequested();
    void runAsAdminRequested();
    void openExternalRequested();
    void revealRequested();

private:
    QString m_path;
};
