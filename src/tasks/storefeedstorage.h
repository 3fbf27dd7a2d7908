#pragma once

#include "tasks/iactivityfeedstorage.h"

// Keeps the activity feed in the settings database.
class StoreFeedStorage : public IActivityFeedStorage
{
public:
    QString value(const QString &key) override;
    void setValue(const QString &key, const QString &text) override;
};
