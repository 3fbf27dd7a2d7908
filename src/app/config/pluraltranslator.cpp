#include "app/config/pluraltranslator.h"

PluralTranslator::~PluralTranslator() = default;

QString PluralTranslator::translate(const char *context,
                                    const char *sourceText,
                                    const char *disambiguation,
                                    int n) const
{
    const QString lang = language();
    if (n == 0 && lang.startsWith(QLatin1String("pt")) && lang != QLatin1String("pt_PT"))
        n = 2;
    return QTranslator::translate(context, sourceText, disambiguation, n);
}
