#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace noteindex {

// The part of an indexed note that alias lookups read.
struct AliasSource
{
    QString path;
    QStringList aliases;
};

// Alias key (trimmed, lower case) to the notes that carry it and its display form.
struct AliasIndex
{
    QMap<QString, QStringList> paths;
    QMap<QString, QString> display;
};

AliasIndex buildAliasIndex(const QList<AliasSource> &entries);
void clearAliasMemo();

} // namespace noteindex
