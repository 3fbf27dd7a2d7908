#pragma once

#include <QList>
#include <QString>

namespace i18n {

struct Language
{
    QString code;
    QString name;
};

// The selectable interface languages, in menu order.
QList<Language> languages();

} // namespace i18n
