#pragma once

// Drops the offscreen platform's "This plugin does not support …" warnings, which popups and
// window sizing raise on every show, so that test logs keep only what matters.
void installQuietPlatformMessages();
