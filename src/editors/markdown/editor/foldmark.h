#pragma once

#include <QTextBlockUserData>

// Marks the heading line of a folded section; removing the mark unfolds it.
class FoldMark : public QTextBlockUserData
{};
