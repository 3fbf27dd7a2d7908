#include "editors/code/dialogs/numberlinesdialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

NumberLinesDialog::NumberLinesDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("numberLinesDialog"));
    setWindowTitle(tr("Numerar linhas"));

    m_startBox = new QSpinBox(this);
    m_startBox->setObjectName(QStringLiteral("numStart"));
    m_startBox->setRange(0, 1000000);
    m_startBox->setValue(1);
    m_stepBox = new QSpinBox(this);
    m_stepBox->setObjectName(QStringLiteral("numStep"));
    m_stepBox->setRange(1, 10000);
    m_stepBox->setValue(1);
    m_padBox = new QCheckBox(tr("Preencher com zeros à esquerda (01, 02…)"), this);
    m_padBox->setObjectName(QStringLiteral("numPad"));
    m_separatorEdit = new QLineEdit(QStringLiteral(". "), this);
    m_separatorEdit->setObjectName(QStringLiteral("numSep"));
    m_separatorEdit->setMaxLength(8);

    auto *form = new QFormLayout;
    form->addRow(tr("Começar em:"), m_startBox);
    form->addRow(tr("Passo:"), m_stepBox);
    form->addRow(tr("Separador:"), m_separatorEdit);
    form->addRow(new QLabel(this), m_padBox);

    auto *hint = new QLabel(tr("O separador vai entre o número e o texto da linha. O padrão "
                               "(\". \") gera uma lista numerada válida em Markdown."),
                            this);
    hint->setWordWrap(true);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addWidget(buttons);
}

NumberLinesOptions NumberLinesDialog::options() const
{
    NumberLinesOptions out;
    out.start = m_startBox->value();
    out.step = m_stepBox->value();
    out.zeroFill = m_padBox->isChecked();
    out.separator = m_separatorEdit->text();
    return out;
}

bool NumberLinesDialog::ask(QWidget *parent, NumberLinesOptions *options)
{
    NumberLinesDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (options)
        *options = dialog.options();
    return true;
}
