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

// Installs Qt's own translations (buttons, file dialog, editor menus) and the program's for
// the interface language, once; later calls replace them.
void installTranslators(const QString &language);

} // namespace i18n
