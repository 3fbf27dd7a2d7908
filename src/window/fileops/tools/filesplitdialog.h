#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTimer;

// Cuts one file into numbered parts: by lines (with the header repeated), by size, or at lines
// that match a pattern. Every part is written, or none.
class FileSplitDialog : public QDialog
{
    Q_OBJECT

public:
    explicit FileSplitDialog(const QString &sourcePath, QWidget *parent = nullptr);

    QStringList writtenParts() const { return m_written; }

    // The text modes hold the whole file in memory: above this only the size mode is offered.
    static constexpr qint64 kTextModeLimit = 64LL * 1024 * 1024;

private:
    enum Mode { ByLines = 0, BySize = 1, BySeparator = 2 };

    void buildUi();
    void updateSummary();
    qint64 partBytes() const;
    const QString &sourceText();
    bool runSplit();
    void onSplitClicked();
    void countDataLines();
    bool writeTexts(const QStringList &parts,
                    const QString &folder,
                    const QString &base,
                    int digits,
                    const QString &extension);

    QString m_source;
    qint64 m_size = 0;
    QString m_text;
    bool m_textLoaded = false;
    int m_lines = -1;
    QStringList m_written;
    QStringList m_collisions;

    QComboBox *m_mode = nullptr;
    QStackedWidget *m_pages = nullptr;
    QSpinBox *m_linesPerPart = nullptr;
    QCheckBox *m_repeatHeader = nullptr;
    QSpinBox *m_sizeValue = nullptr;
    QComboBox *m_sizeUnit = nullptr;
    QLineEdit *m_pattern = nullptr;
    QLineEdit *m_folder = nullptr;
    QLineEdit *m_base = nullptr;
    QSpinBox *m_digits = nullptr;
    QLabel *m_summary = nullptr;
    QPushButton *m_split = nullptr;
    QTimer *m_patternTimer = nullptr;
};
