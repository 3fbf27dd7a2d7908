#include "ai/providerfailures.h"

#include <QCoreApplication>

namespace aiprovider {

QString fallbackNotice(const QString &failedModel,
                       const QString &reason,
                       const QString &model,
                       bool nextInList)
{
    const QString trimmed = reason.trimmed();
    const QString reasonPart = trimmed.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(trimmed);
    const QString text
        = nextInList
              ? QCoreApplication::translate("aiprovider",
                                            "O modelo %1 falhou%2; respondeu %3, o próximo da "
                                            "sua lista.")
              : QCoreApplication::translate("aiprovider",
                                            "O modelo %1 falhou%2; respondeu %3, da sua lista.");
    return text.arg(failedModel, reasonPart, model);
}

QString substituteNotice(const QString &providerLabel,
                         const QString &model,
                         const QString &leadText,
                         bool persistent)
{
    const QString lead = leadText.trimmed();
    const QString tail
        = persistent
              ? QCoreApplication::translate("aiprovider",
                                            "Agora %1 responde por \"%2\". Altere em Configurações "
                                            "→ Provedores de IA se preferir outro.")
              : QCoreApplication::translate("aiprovider",
                                            "Só nesta chamada, %1 respondeu por \"%2\". A sua "
                                            "escolha continua valendo.");
    const QString body = tail.arg(model, providerLabel);
    return lead.isEmpty() ? body : lead + QLatin1Char(' ') + body;
}

} // namespace aiprovider
