#pragma once

#include <QColor>
#include <QString>

// How a git status code looks in trees and lists: a colour and a one-letter label.
namespace gitdecor {

struct Decoration
{
    QColor color;
    QString letter;
    bool shown = false;
};

// The trimmed two-letter code of git's porcelain status; empty: nothing shown.
Decoration forStatus(const QString &code);

} // namespace gitdecor
