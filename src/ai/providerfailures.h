#pragma once

#include <QString>

// Texts that tell the user how an AI provider failed and who answered instead.
namespace aiprovider {

// "O modelo %1 falhou%2; respondeu %3, ..." for a model of the provider's own list that
// answered after another failed; the reason, when not blank, goes in parentheses.
QString fallbackNotice(const QString &failedModel,
                       const QString &reason,
                       const QString &model,
                       bool nextInList);

// The lead text, then who answers now: for good when `persistent`, else for this call only.
QString substituteNotice(const QString &providerLabel,
                         const QString &model,
                         const QString &leadText,
                         bool persistent);

} // namespace aiprovider
