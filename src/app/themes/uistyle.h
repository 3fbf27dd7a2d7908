#pragma once

class QAbstractButton;

// Small style marks that the style sheet reads from dynamic properties.
namespace uistyle {

// Marks the primary button of a dialog ("zuRole" = "primary", without its icon) or clears the
// mark; the button is polished again so that the style sheet applies at once.
void setPrimaryButton(QAbstractButton *button, bool on);

} // namespace uistyle
