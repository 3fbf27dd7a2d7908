#pragma once

#include <QString>

// The companion command-line program shipped beside the window's executable: the MCP server
// of AI command-line tools, git's merge driver and the credential prompt all start it.
namespace companioncli {

// The program's file name in the program folder: "kovra.exe" on Windows, "kovra" elsewhere.
QString fileName();

// The full path of the companion program beside the running executable; not checked for
// existence.
QString exePath();

} // namespace companioncli
