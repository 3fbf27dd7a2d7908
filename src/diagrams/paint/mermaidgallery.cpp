#include "diagrams/paint/mermaidgallery.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace {

QString trMermaid(const char *text)
{
    return QCoreApplication::translate("Mermaid", text);
}

struct Example
{
    int kind;
    const char *text;
    QList<const char *> labels;
};

const QList<Example> &examples()
{
    static const QList<Example> list{
        {0,
         "flowchart TD\n"
         "    A[%1] --> B{%2}\n"
         "    B -->|%3| C[%4]\n"
         "    B -->|%5| A\n",
         {QT_TRANSLATE_NOOP("Mermaid", "Início"),
          QT_TRANSLATE_NOOP("Mermaid", "Deu certo?"),
          QT_TRANSLATE_NOOP("Mermaid", "sim"),
          QT_TRANSLATE_NOOP("Mermaid", "Fim"),
          QT_TRANSLATE_NOOP("Mermaid", "não")}},
        {1,
         "sequenceDiagram\n"
         "    participant A as %1\n"
         "    participant B as %2\n"
         "    A->>+B: %3\n"
         "    B-->>-A: %4\n",
         {QT_TRANSLATE_NOOP("Mermaid", "Cliente"),
          QT_TRANSLATE_NOOP("Mermaid", "Servidor"),
          QT_TRANSLATE_NOOP("Mermaid", "pedido"),
          QT_TRANSLATE_NOOP("Mermaid", "resposta")}},
        {5,
         "stateDiagram-v2\n"
         "    [*] --> %1\n"
         "    %1 --> %2 : %3\n"
         "    %2 --> %1 : %4\n"
         "    %2 --> [*]\n",
         {QT_TRANSLATE_NOOP("Mermaid", "Parado"),
          QT_TRANSLATE_NOOP("Mermaid", "Rodando"),
          QT_TRANSLATE_NOOP("Mermaid", "iniciar"),
          QT_TRANSLATE_NOOP("Mermaid", "parar")}},
        {10,
         "mindmap\n"
         "  root((%1))\n"
         "    %2\n"
         "      %3\n"
         "      %4\n"
         "    %5\n"
         "      %6\n"
         "    [%7]\n"
         "      %8\n",
         {QT_TRANSLATE_NOOP("Mermaid", "Assunto"),
          QT_TRANSLATE_NOOP("Mermaid", "Origem"),
          QT_TRANSLATE_NOOP("Mermaid", "Leituras"),
          QT_TRANSLATE_NOOP("Mermaid", "Conversas"),
          QT_TRANSLATE_NOOP("Mermaid", "Ideias"),
          QT_TRANSLATE_NOOP("Mermaid", "Primeiro rascunho"),
          QT_TRANSLATE_NOOP("Mermaid", "A fazer"),
          QT_TRANSLATE_NOOP("Mermaid", "Reler em uma semana")}},
    };
    return list;
}

} // namespace

namespace mermaidpaint {

QList<GalleryEntry> templateGallery()
{
    const auto title = [](const char *text) {
        return QCoreApplication::translate("MarkdownEditor", text);
    };
    QList<GalleryEntry> entries{
        {0,
         0,
         true,
         title("Fluxograma"),
         trMermaid("Caixas e setas: passos, decisões e o caminho entre eles.")},
        {1,
         0,
         true,
         title("Sequência"),
         trMermaid("Quem fala com quem, e em que ordem, ao longo do tempo.")},
        {5,
         0,
         false,
         title("Máquina de estados"),
         trMermaid("Estados e as transições que levam de um para outro.")},
        {10,
         1,
         false,
         title("Mapa mental"),
         trMermaid("Uma ideia central e os ramos que saem dela.")},
    };
    std::stable_sort(
        entries.begin(), entries.end(), [](const GalleryEntry &a, const GalleryEntry &b) {
            return a.group < b.group;
        });
    return entries;
}

QString galleryGroupName(int group)
{
    switch (group) {
    case 0:
        return trMermaid("Fluxo e comportamento");
    case 1:
        return trMermaid("Estrutura");
    case 2:
        return trMermaid("Planejamento");
    case 3:
        return trMermaid("Dados e números");
    default:
        return {};
    }
}

} // namespace mermaidpaint

namespace mermaid {

QString exampleSource(int kind)
{
    const QList<Example> &list = examples();
    const Example *chosen = &list.first();
    for (const Example &example : list) {
        if (example.kind == kind)
            chosen = &example;
    }
    QString filled = QString::fromUtf8(chosen->text);
    // One pass over the template, so a translated label holding "%" stays as it is.
    QString out;
    for (qsizetype i = 0; i < filled.size(); ++i) {
        if (filled.at(i) == u'%' && i + 1 < filled.size() && filled.at(i + 1).isDigit()) {
            const int index = filled.at(i + 1).digitValue();
            if (index >= 1 && index <= chosen->labels.size()) {
                out += trMermaid(chosen->labels.at(index - 1));
                ++i;
                continue;
            }
        }
        out += filled.at(i);
    }
    return QStringLiteral("```mermaid\n") + out + QStringLiteral("```\n");
}

} // namespace mermaid
