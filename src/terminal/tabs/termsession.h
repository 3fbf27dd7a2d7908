#pragma once

#include <QList>
#include <QString>

#include <functional>

// The shell terminals a window session keeps, and their stored JSON form.
namespace termsession {

struct Entry
{
    QString command;
    QString label;
    QString cwd;
    bool operator==(const Entry &) const = default;
};

constexpr int kMaxEntries = 12;

// A compact JSON array of {"command", "label", "cwd"}; blank commands are left out.
QString toJson(const QList<Entry> &entries);
// Damaged text, or JSON that is not an array, gives an empty list.
QList<Entry> fromJson(const QString &json);
// The first candidate that is not blank and passes the test, else the second, else fallback.
QString pickCwd(const QString &first,
                const QString &second,
                const QString &fallback,
                const std::function<bool(const QString &)> &test);

} // namespace termsession
