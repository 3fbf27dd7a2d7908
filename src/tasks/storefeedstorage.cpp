#include "tasks/storefeedstorage.h"

#include "app/store/store.h"

QString StoreFeedStorage::value(const QString &key)
{
    return Store::instance().value(key, QVariant()).toString();
}

void StoreFeedStorage::setValue(const QString &key, const QString &text)
{
    Store::instance().setValue(key, text);
}
