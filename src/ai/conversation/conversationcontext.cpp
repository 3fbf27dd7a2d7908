#include "ai/conversation/conversationcontext.h"

namespace chatsession {

namespace {

constexpr int kMaxReserve = 16000;
constexpr int kMaxKeep = 20000;

const char kCompactionPrompt[]
    = "Summarize the conversation above so it can continue with only your summary in place of "
      "the earlier messages. Write it in the language of the conversation, as Markdown, with "
      "these sections:\n## Goal\nWhat the user is trying to achieve.\n## Decisions\nChoices "
      "made and constraints agreed on.\n## Progress\n- Done\n- In progress\n- Blocked\n## Next "
      "steps\n## Notes and files\nThe notes and files that were read or changed, by path, with "
      "what matters in each.\nKeep exact names, paths, numbers and quotes that later answers may "
      "need. Do not call any tool; answer only with the summary.";

bool isDialogue(const Turn &turn)
{
    return turn.role == User || turn.role == Assistant;
}

int tokensOf(const Turn &turn)
{
    return int((turnChars(turn) + 3) / 4);
}

int effectiveReserve(int window, int reserve)
{
    const int r = reserve >= 1 ? reserve : qMax(window, 0) / 4;
    return qMin(r, kMaxReserve);
}

} // namespace

QList<int> contextIndices(const QList<Turn> &turns)
{
    QList<int> out;
    int summary = -1;
    for (int i = 0; i < turns.size(); ++i) {
        if (turns.at(i).role == System)
            out << i;
        else if (turns.at(i).role == Summary)
            summary = i;
    }
    int start = 0;
    if (summary >= 0) {
        out << summary;
        start = qMax(0, qMin(turns.at(summary).covers, summary));
    }
    for (int i = start; i < turns.size(); ++i) {
        if (isDialogue(turns.at(i)))
            out << i;
    }
    return out;
}

QList<Turn> contextTurns(const QList<Turn> &turns)
{
    QList<Turn> out;
    for (int i : contextIndices(turns))
        out << turns.at(i);
    return out;
}

int contextTokens(const QList<Turn> &turns)
{
    int sum = 0;
    for (int i : contextIndices(turns))
        sum += tokensOf(turns.at(i));
    return sum;
}

bool needsCompaction(int usedTokens, int contextWindow, int reserve)
{
    if (usedTokens < 1 || contextWindow < 1)
        return false;
    return contextWindow - effectiveReserve(contextWindow, reserve) < usedTokens;
}

int keepBudget(int contextWindow, int reserve)
{
    const int rest = qMax(0, contextWindow - effectiveReserve(contextWindow, reserve));
    return qMin(rest / 2, kMaxKeep);
}

int compactionCut(const QList<Turn> &turns, int keepTokens)
{
    QList<int> dialogue;
    for (int i : contextIndices(turns)) {
        if (isDialogue(turns.at(i)))
            dialogue << i;
    }
    if (dialogue.isEmpty())
        return -1;
    int sum = 0;
    int newestUser = -1;
    int cut = -1;
    for (auto it = dialogue.crbegin(); it != dialogue.crend(); ++it) {
        const Turn &turn = turns.at(*it);
        sum += tokensOf(turn);
        if (turn.role != User)
            continue;
        if (newestUser < 0)
            newestUser = *it;
        if (sum > keepTokens)
            break;
        cut = *it;
    }
    const int result = cut >= 0 ? cut : newestUser;
    return result > dialogue.first() ? result : -1;
}

QString compactionPrompt(const QString &focus)
{
    QString prompt = QString::fromUtf8(kCompactionPrompt);
    const QString trimmed = focus.trimmed();
    if (!trimmed.isEmpty())
        prompt += QStringLiteral("\nPay special attention to: ") + trimmed;
    return prompt;
}

QList<Turn> compactionTurns(const QList<Turn> &turns, int cut, const QString &focus)
{
    QList<Turn> out;
    for (int i : contextIndices(turns)) {
        const Turn &turn = turns.at(i);
        if (cut < 0 || i < cut || turn.role == System || turn.role == Summary)
            out << turn;
    }
    Turn request;
    request.role = User;
    request.text = compactionPrompt(focus);
    out << request;
    return out;
}

void trimToChars(QList<Turn> &turns, qsizetype budget)
{
    if (budget <= 0 || turns.isEmpty() || totalChars(turns) <= budget)
        return;
    QList<Turn> kept;
    qsizetype sum = 0;
    for (const Turn &turn : turns) {
        if (turn.role == System) {
            kept << turn;
            sum += turnChars(turn);
        }
    }
    QList<Turn> tail;
    for (auto it = turns.crbegin(); it != turns.crend(); ++it) {
        if (it->role == System)
            continue;
        sum += turnChars(*it);
        if (!tail.isEmpty() && sum > budget)
            break;
        tail.prepend(*it);
    }
    while (!tail.isEmpty() && tail.first().role == Assistant)
        tail.removeFirst();
    turns = kept + tail;
}

QJsonObject toJsonLimited(const Conversation &conversation, qsizetype budget)
{
    if (budget >= totalChars(conversation.turns))
        return toJson(conversation);
    Conversation copy = conversation;
    trimToChars(copy.turns, budget);
    return toJson(copy);
}

QString toMarkdown(const QList<Turn> &turns, const ExportLabels &labels)
{
    const QString question
        = labels.question.isEmpty() ? QStringLiteral("Question") : labels.question;
    const QString answer = labels.answer.isEmpty() ? QStringLiteral("Answer") : labels.answer;
    const QString sources = labels.sources.isEmpty() ? QStringLiteral("Sources:") : labels.sources;
    QStringList blocks;
    for (const Turn &turn : turns) {
        if (turn.text.trimmed().isEmpty() || turn.role == System || turn.role == Summary
            || (turn.role == Assistant && !turn.toolCalls.isEmpty()))
            continue;
        QString text = turn.text;
        if (turn.role == Assistant && !turn.webSources.isEmpty()) {
            QStringList links;
            for (const auto &[url, title] : turn.webSources) {
                QString label = title.isEmpty() ? url : title;
                label.replace(u'[', u'(');
                label.replace(u']', u')');
                links << QStringLiteral("[%1](%2)").arg(label, url);
            }
            text += QStringLiteral("\n\n%1 %2").arg(sources, links.join(QStringLiteral(", ")));
        }
        blocks << QStringLiteral("## %1\n\n%2").arg(turn.role == User ? question : answer, text);
    }
    return blocks.join(QStringLiteral("\n\n"));
}

} // namespace chatsession
