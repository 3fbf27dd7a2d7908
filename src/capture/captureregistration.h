#pragma once

// The capture tools' window commands: pasting from the clipboard history.
namespace captureregistration {

void registerAll();

} // namespace captureregistration
