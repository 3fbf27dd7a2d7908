#pragma once

class QTemporaryDir;

// Points the profile and the desktop data folder of a test that builds the real window at
// a temporary folder, and opens and migrates the settings database there. False when any
// step fails.
bool useTemporaryProfile(const QTemporaryDir &dir);
