#pragma once

#include <QString>

// Where the per-user profile, the caches, the program and new user documents live.
// Every function may be called from any thread; paths have no trailing slash.
namespace apppaths {

enum class ProfileKind {
    Standard = 0, // the platform's per-user location
    Portable = 1, // a folder "profile" beside the executable
    Override = 2, // the folder named by ORVELLE_PROFILE_DIR
};

struct Profile
{
    QString dir;
    ProfileKind kind = ProfileKind::Standard;
};

// The profile folder, fixed for the whole run on the first call (and created).
// The application and organisation names must be set before.
QString profileDir();

// The profile folder itself for a standard profile, else the sibling "<profile>-cache".
// Not created here.
QString cacheDir();

bool isPortableProfile();

// The folder of the running executable; empty while no application object exists.
QString appDir();

// The default folder for new user documents.
QString documentsDir();

// The resolution rule itself, from the environment value and the program folder;
// profileDir() applies it once. Creates nothing.
Profile resolveProfile(const QString &environmentValue, const QString &applicationDir);

} // namespace apppaths
