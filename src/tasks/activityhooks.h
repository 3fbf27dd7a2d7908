#pragma once

// Gives the activity widgets the program's icon set and configuration in place of their
// built-in stand-ins.
namespace activityhooks {

void install();

} // namespace activityhooks
