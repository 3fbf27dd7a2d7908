#pragma once

#include <QString>
#include <QStringList>

class QComboBox;

// The search histories that the find bar and the find dialog share in the settings store: most
// recent first, at most ten entries, no two equal (exact comparison).
namespace findhistory {

inline constexpr char kFindKey[] = "findHistory";
inline constexpr char kReplaceKey[] = "replaceHistory";
constexpr int kLimit = 10;

QStringList load(const QString &key);
// The list with the text moved or added to the front and cut to the limit.
QStringList pushed(const QStringList &list, const QString &text);
// Stores the combo's current text (when not empty) in front of the stored list, read afresh so
// entries of other windows survive, and refills the combo without triggering its signals.
void remember(QComboBox *combo, const QString &key);
// An editable combo with the stored history, starting empty.
void setUpCombo(QComboBox *combo, const QString &key);

} // namespace findhistory
