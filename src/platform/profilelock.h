#pragma once

#include <QString>

// An exclusive lock on a profile folder, held for the life of the object (and released by
// the system when the process dies), so two primaries never write one profile's databases.
class ProfileLock
{
public:
    ProfileLock() = default;
    ~ProfileLock();
    ProfileLock(const ProfileLock &) = delete;
    ProfileLock &operator=(const ProfileLock &) = delete;

    // Takes the lock on "<folder>/.orvelle.lock" without waiting. False when another process
    // holds it, or with `error` filled when the file cannot be opened.
    bool acquire(const QString &folder, QString *error = nullptr);
    bool isHeld() const { return m_fd >= 0; }
    void release();

    static constexpr const char *FileName = ".orvelle.lock";

private:
    int m_fd = -1;
};
