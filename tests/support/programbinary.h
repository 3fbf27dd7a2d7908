#pragma once

#include <QString>

// The path of the built program that tests start as a child process.
QString programBinary();
