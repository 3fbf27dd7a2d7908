#pragma once

#include <QTranslator>

// The translator of the program's own texts: in Brazilian Portuguese a count of zero takes
// the plural form ("0 arquivos"); European Portuguese keeps the file's own rule.
class PluralTranslator : public QTranslator
{
    Q_OBJECT

public:
    using QTranslator::QTranslator;
    ~PluralTranslator() override;

    QString translate(const char *context,
                      const char *sourceText,
                      const char *disambiguation = nullptr,
                      int n = -1) const override;
};
