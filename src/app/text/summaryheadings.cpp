#include "app/text/summaryheadings.h"

namespace transcription {

const QStringList &summaryHeadings()
{
    static const QStringList headings = {QStringLiteral("Resumo"),
                                         QStringLiteral("Summary"),
                                         QStringLiteral("Resumen"),
                                         QStringLiteral("Zusammenfassung"),
                                         QStringLiteral("Résumé"),
                                         QStringLiteral("Riassunto"),
                                         QStringLiteral("要約"),
                                         QStringLiteral("总结"),
                                         QStringLiteral("요약"),
                                         QStringLiteral("Обобщение")};
    return headings;
}

} // namespace transcription
