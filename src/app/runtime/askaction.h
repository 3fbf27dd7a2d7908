#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// Confirmation boxes whose button names the action ("Remover") beside a standard Cancel.
namespace askaction {

enum Kind {
    Ordinary = 0,
    Destructive = 1, // Cancel is the default button
};

inline constexpr char verbButtonName[] = "askActionVerb";
inline constexpr char cancelButtonName[] = "askActionCancel";

// A new box owned by the caller until it is run; the caller may change it first.
QMessageBox *makeBox(QWidget *parent,
                     const QString &title,
                     const QString &text,
                     const QString &verb,
                     int kind,
                     QMessageBox::Icon icon);

// Runs the box modally and deletes it; true when the verb button was clicked. A box
// destroyed while it runs counts as not confirmed.
bool exec(QMessageBox *box);

// makeBox and exec: Yes when the verb was clicked, otherwise No.
QMessageBox::StandardButton ask(QWidget *parent,
                                const QString &title,
                                const QString &text,
                                const QString &verb,
                                int kind,
                                QMessageBox::Icon icon);

} // namespace askaction
