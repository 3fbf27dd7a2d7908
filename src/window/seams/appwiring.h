#pragma once

#include <functional>
#include <vector>

class ISeamHost;
class QWidget;

// Steps of the application core that subsystems add from their own folders: what to set up once
// when the program starts, and how to connect each new main window.
namespace appwiring {

using StartStep = std::function<void()>;
using WindowStep = std::function<void(QWidget *window, ISeamHost &host)>;

// Runs once at start-up, after the settings store is open and migrated, before any window.
void addStartStep(StartStep step);
// Runs for every main window the application core creates, once the core has connected it.
void addWindowStep(WindowStep step);

// In the order of registration.
const std::vector<StartStep> &startSteps();
const std::vector<WindowStep> &windowSteps();

} // namespace appwiring
