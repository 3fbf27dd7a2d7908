#include "editors/markdown/insert/insertcatalog.h"

#include "diagrams/paint/mermaidgallery.h"
#include "editors/markdown/markdownhost.h"

#include <QCoreApplication>

namespace insertcatalog {

namespace {

QString tr(const char *text, const char *context = "MarkdownEditor")
{
    return QCoreApplication::translate(context, text);
}

QStringList words(const char *text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

struct Row
{
    const char *id;
    const char *label;
    const char *syntax;
    const char *keywords;
    const char *icon;
    int kind;
    bool opensDialog;
};

const Row kRows[] = {
    {"wikilink",
     QT_TRANSLATE_NOOP("MarkdownEditor", "Wikilink [[nota]]"),
     "[[ ]]",
     "wikilink nota note conectar connect",
     "insert-wikilink",
     Inline,
     false},
    {"link",
     QT_TRANSLATE_NOOP("MarkdownEditor", "Link…"),
     "[ ]( )",
     "link url hiperlink hyperlink endereco address",
     "chain",
     Inline,
     true},
    {"image",
     QT_TRANSLATE_NOOP("MarkdownEditor", "Imagem…"),
     "![ ]( )",
     "imagem image foto photo figura figure",
     "image",
     Inline,
     true},
    {"math.inline",
     QT_TRANSLATE_NOOP("MarkdownEditor", "Na linha do texto"),
     "$…$",
     "formula math latex equacao equation matematica",
     "insert-formula",
     Inline,
     false},
    {"footnote",
     QT_TRANSLATE_NOOP("MarkdownEditor", "Nota de rodapé"),
     "[^1]",
     "rodape footnote nota referencia",
     "insert-footnote",
     Inline,
     false},
    {"table",
     QT_TRANSLATE_NOOP("MarkdownEditor", "Tabela"),
     "| |",
     "tabela table grade grid planilha",
     "table",
     Block,
     false},
    {"code",
     QT_TRANSLATE_NOOP("MarkdownEditor", "Bloco de código"),
     "```",
     "codigo code cerca fence programa script",
     "insert-code-block",
     Block,
     false},
    {"hr",
     QT_TRANSLATE_NOOP("MarkdownEditor", "Linha horizontal"),
     "---",
     "linha horizontal regua ruler separador separator divisor hr",
     "insert-rule",
     Block,
     false},
    {"pagebreak",
     QT_TRANSLATE_NOOP("MarkdownEditor", "Quebra de página"),
     "page-break-after",
     "quebra pagina page break folha nova newpage salto pagebreak",
     "insert-page-break",
     Block,
     false},
    {"details",
     QT_TRANSLATE_NOOP("MarkdownEditor", "Bloco recolhível"),
     "<details>",
     "recolhivel details collapse spoiler dobra accordion",
     "ui-accordion",
     Block,
     false},
    {"math.block",
     QT_TRANSLATE_NOOP("MarkdownEditor", "Em bloco"),
     "$$",
     "formula math latex equacao equation matematica bloco block",
     "insert-formula",
     Block,
     false},
    {"smiles",
     QT_TRANSLATE_NOOP("MarkdownEditor", "Estrutura (SMILES)"),
     "```smiles",
     "smiles molecula molecule quimica chemistry estrutura structure",
     "insert-molecule",
     Block,
     false},
    {"calendar",
     QT_TRANSLATE_NOOP("MarkdownEditor", "Mensal"),
     "```calendar",
     "calendario calendar mes month mensal monthly agenda data date",
     "insert-calendar",
     Block,
     false},
    {"calendar.week",
     QT_TRANSLATE_NOOP("MarkdownEditor", "Semanal"),
     "```calendar",
     "calendario calendar semana week semanal weekly agenda horario hours planner",
     "insert-calendar",
     Block,
     false},
    {"calendar.timetable",
     QT_TRANSLATE_NOOP("MarkdownEditor", "Semanal sem datas (grade horária)"),
     "```calendar",
     "calendario calendar semana week horario timetable grade aulas classes escola school rotina "
     "routine",
     "insert-calendar",
     Block,
     false},
    {"toc",
     QT_TRANSLATE_NOOP("MarkdownEditor", "Sumário (índice)"),
     "[TOC]",
     "sumario indice toc contents index",
     "tree-view-mode",
     Block,
     false},
    {"deflist",
     QT_TRANSLATE_NOOP("MarkdownEditor", "Lista de definição"),
     ": ",
     "definicao definition glossario glossary termo term",
     "insert-deflist",
     Block,
     false},
    {"bullet",
     QT_TRANSLATE_NOOP("MarkdownEditor", "Lista com marcadores"),
     "- ",
     "lista list bullet marcadores topicos itens",
     "insert-bullet-list",
     Line,
     false},
    {"ordered",
     QT_TRANSLATE_NOOP("MarkdownEditor", "Lista numerada"),
     "1. ",
     "numerada ordered numbered lista list numeros",
     "edit-list-order",
     Line,
     false},
    {"quote",
     QT_TRANSLATE_NOOP("MarkdownEditor", "Citação"),
     "> ",
     "citacao quote blockquote cita",
     "insert-quote",
     Line,
     false},
};

struct CalloutRow
{
    const char *type;
    const char *label;
    const char *word;
    const char *icon;
};

const CalloutRow kCallouts[] = {
    {"NOTE", QT_TRANSLATE_NOOP("MarkdownEditor", "Nota"), "note", "callout-note"},
    {"TIP", QT_TRANSLATE_NOOP("MarkdownEditor", "Dica"), "tip", "callout-tip"},
    {"IMPORTANT",
     QT_TRANSLATE_NOOP("MarkdownEditor", "Importante"),
     "important",
     "callout-important"},
    {"WARNING", QT_TRANSLATE_NOOP("MarkdownEditor", "Atenção"), "warning", "callout-warning"},
    {"CAUTION", QT_TRANSLATE_NOOP("MarkdownEditor", "Cuidado"), "caution", "callout-caution"},
};

struct FieldRow
{
    const char *name;
    const char *label;
    const char *portuguese;
    const char *english;
    const char *keywords;
};

const FieldRow kFields[] = {
    {"titulo",
     QT_TRANSLATE_NOOP("MarkdownView", "Título da nota"),
     "{{titulo}}",
     "{{title}}",
     "titulo title nome name"},
    {"data",
     QT_TRANSLATE_NOOP("MarkdownView", "Data de hoje"),
     "{{data}}",
     "{{date}}",
     "data date hoje today dia day"},
    {"hora",
     QT_TRANSLATE_NOOP("MarkdownView", "Hora de agora"),
     "{{hora}}",
     "{{time}}",
     "hora time agora now"},
    {"dataformato",
     QT_TRANSLATE_NOOP("MarkdownView", "Data com formato"),
     "{{data:dd/MM/yyyy}}",
     "{{date:dd/MM/yyyy}}",
     "data date formato format"},
    {"pergunta",
     QT_TRANSLATE_NOOP("MarkdownView", "Pergunta (campo livre)"),
     "{{pergunta:Assunto}}",
     "{{ask:Subject}}",
     "pergunta ask question campo livre"},
    {"escolha",
     QT_TRANSLATE_NOOP("MarkdownView", "Escolha entre opções"),
     "{{escolha:rascunho|revisão|final}}",
     "{{choice:draft|review|final}}",
     "escolha choice opcao option lista list"},
};

Item fromRow(const Row &row)
{
    Item item;
    item.id = QString::fromLatin1(row.id);
    item.label = tr(row.label);
    if (item.id.startsWith(QLatin1String("math."))) {
        item.menuLabel = item.label;
        item.label = tr("Fórmula: %1").arg(item.menuLabel);
    } else if (item.id == QLatin1String("calendar")
               || item.id.startsWith(QLatin1String("calendar."))) {
        item.menuLabel = item.label;
        item.label = tr("Calendário: %1").arg(item.menuLabel);
    }
    item.syntax = QString::fromUtf8(row.syntax);
    item.icon = QString::fromLatin1(row.icon);
    item.keywords = words(row.keywords);
    item.kind = row.kind;
    item.opensDialog = row.opensDialog;
    return item;
}

QList<Item> callouts()
{
    QList<Item> items;
    for (const CalloutRow &row : kCallouts) {
        Item item;
        const QString type = QString::fromLatin1(row.type);
        item.id = QStringLiteral("callout.") + type;
        item.menuLabel = tr(row.label);
        item.label = tr("Destaque: %1").arg(item.menuLabel);
        item.syntax = QStringLiteral("> [!%1]").arg(type);
        item.icon = QString::fromLatin1(row.icon);
        item.keywords = words("destaque callout admonicao admonition caixa box");
        item.keywords << QString::fromLatin1(row.word) << type.toLower();
        item.kind = Block;
        items.append(item);
    }
    return items;
}

QList<Item> diagrams()
{
    QList<Item> items;
    const QString fence = QStringLiteral("```mermaid");
    for (const mermaidpaint::GalleryEntry &entry : mermaidpaint::templateGallery()) {
        if (!entry.featured)
            continue;
        Item item;
        item.id = QStringLiteral("mermaid.%1").arg(entry.kind);
        item.menuLabel = entry.title;
        item.label = tr("Diagrama: %1").arg(entry.title);
        item.description = entry.description;
        item.syntax = fence;
        item.icon = QStringLiteral("insert-diagram");
        item.keywords = words("diagrama diagram mermaid desenho drawing");
        item.kind = Block;
        items.append(item);
    }
    Item allItem;
    allItem.id = QStringLiteral("mermaid.all");
    allItem.label = tr("Todos os diagramas…");
    allItem.syntax = fence;
    allItem.icon = QStringLiteral("insert-diagram");
    allItem.keywords = words("diagrama diagram mermaid todos all");
    allItem.kind = Block;
    allItem.opensDialog = true;
    items.append(allItem);
    return items;
}

} // namespace

QList<Item> templateFields()
{
    const bool portuguese = MarkdownHost::instance()
                                .config(QStringLiteral("language"))
                                .toString()
                                .startsWith(QLatin1String("pt"));
    QList<Item> items;
    for (const FieldRow &row : kFields) {
        Item item;
        item.id = QStringLiteral("tplfield.") + QString::fromLatin1(row.name);
        item.menuLabel = tr(row.label, "MarkdownView");
        item.label = tr("Campo: %1").arg(item.menuLabel);
        item.syntax = QString::fromUtf8(portuguese ? row.portuguese : row.english);
        item.icon = QStringLiteral("template-field");
        item.keywords = words("campo field modelo template variavel variable");
        item.keywords += words(row.keywords);
        item.kind = TemplateField;
        items.append(item);
    }
    return items;
}

QList<Item> all(bool withTemplateFields)
{
    QList<Item> items;
    if (withTemplateFields)
        items += templateFields();
    for (const Row &row : kRows) {
        if (row.kind == Inline)
            items.append(fromRow(row));
    }
    for (const Row &row : kRows) {
        if (row.kind != Block)
            continue;
        items.append(fromRow(row));
        if (qstrcmp(row.id, "hr") == 0) {
            items += callouts();
            items += diagrams();
        }
    }
    for (int level = 1; level <= 3; ++level) {
        Item item;
        item.id = QStringLiteral("heading.%1").arg(level);
        item.label = QCoreApplication::translate("MarkdownView", "Cabeçalho %1").arg(level);
        item.syntax = QString(level, QLatin1Char('#'));
        item.icon = QStringLiteral("edit-heading-%1").arg(level);
        item.keywords = words("titulo title heading cabecalho");
        item.keywords << QStringLiteral("h%1").arg(level);
        item.kind = Line;
        items.append(item);
    }
    for (const Row &row : kRows) {
        if (row.kind == Line)
            items.append(fromRow(row));
    }
    Item task;
    task.id = QStringLiteral("task");
    task.label = tr("Caixa de tarefa", "WysiwygEditor");
    task.syntax = QStringLiteral("- [ ]");
    task.icon = QStringLiteral("clipboard-task");
    task.keywords = words("tarefa task todo checkbox caixa pendencia");
    task.kind = Line;
    items.append(task);
    return items;
}

Item find(const QList<Item> &items, const QString &id)
{
    for (const Item &item : items) {
        if (item.id == id)
            return item;
    }
    return Item();
}

} // namespace insertcatalog
