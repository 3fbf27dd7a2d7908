#pragma once

#include "app/text/textxform.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QSpinBox;

// The options of the number-lines command; the numbering itself is textxform::numberLines.
using NumberLinesOptions = textxform::NumberingOptions;

// Asks how the number-lines command should number the selected lines.
class NumberLinesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit NumberLinesDialog(QWidget *parent = nullptr);

    // Runs the dialog modally; on OK fills the options (when given) and returns true.
    static bool ask(QWidget *parent, NumberLinesOptions *options);

    NumberLinesOptions options() const;

private:
    QSpinBox *m_startBox = nullptr;
    QSpinBox *m_stepBox = nullptr;
    QCheckBox *m_padBox = nullptr;
    QLineEdit *m_separatorEdit = nullptr;
};
