#pragma once

#include <QPageSize>

namespace layoutprofile {
struct Profile;
}

// The page of a note written as PDF: the paper and margins the export chose, unless the note
// follows an academic layout norm, whose paper wins and whose own margins the reading view
// lays out (the writer's margins are then zero).
namespace notepdfpage {

enum class Margins { Writer, Wide, None };

struct Setup
{
    QPageSize::PageSizeId size = QPageSize::A4;
    Margins margins = Margins::Writer;
};

// `paper` 1 is Letter, anything else A4; `profile` is null when no norm applies.
Setup forNote(int paper, bool wideMargins, const layoutprofile::Profile *profile);

} // namespace notepdfpage
