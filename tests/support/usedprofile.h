#pragma once

#include <QString>

// Makes `profileDir` a profile the program has already run with (its last folder stored), so
// that a started program skips the first run's welcome workspace and its feature question.
// False when the settings database could not be written.
bool markProfileUsed(const QString &profileDir, const QString &lastFolder);
