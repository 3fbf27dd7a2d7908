#pragma once

#include <QString>

// Where the activity centre keeps the stored text of its feed: a key-value text store such as
// the settings database. Called on the centre's thread only.
class IActivityFeedStorage
{
public:
    virtual ~IActivityFeedStorage() = default;

    // The text stored under the key; empty when there is none.
    virtual QString value(const QString &key) = 0;
    // Stores the text under the key. A failed write is the storage's own business to log.
    virtual void setValue(const QString &key, const QString &text) = 0;
};
