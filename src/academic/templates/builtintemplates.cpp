#include "academic/templates/builtintemplates.h"

#include "academic/templates/notetemplate.h"
#include "app/files/fileio.h"
#include "app/text/frontmatter.h"
#include "documents/sections/sectionnames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace notetemplate {

namespace {

struct Source
{
    const char *name;
    const char *body;
};

QString tr(const char *text)
{
    return QCoreApplication::translate("NoteTemplate", text);
}

QList<Builtin> translated(const Source *sources, int count)
{
    QList<Builtin> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i)
        out.append({tr(sources[i].name), tr(sources[i].body)});
    return out;
}

const Source kGeneral[] = {
    {QT_TRANSLATE_NOOP("NoteTemplate", "Capítulo de livro"),
     QT_TRANSLATE_NOOP("NoteTemplate", "---\nstatus: rascunho\n---\n\n# {{titulo}}\n\n")},
    {QT_TRANSLATE_NOOP("NoteTemplate", "Capítulo de TCC"),
     QT_TRANSLATE_NOOP("NoteTemplate",
                       "---\nstatus: rascunho\n---\n\n# {{titulo}}\n\n## Do que trata este "
                       "capítulo\n\n## Desenvolvimento\n\n## Síntese do capítulo\n\n")},
    {QT_TRANSLATE_NOOP("NoteTemplate", "Aula"),
     QT_TRANSLATE_NOOP("NoteTemplate",
                       "# {{titulo}}\n\n## Objetivos\n\n## Conteúdo\n\n## Exercícios\n\n## Para a "
                       "próxima aula\n\n")},
    {QT_TRANSLATE_NOOP("NoteTemplate", "Passo de procedimento"),
     QT_TRANSLATE_NOOP("NoteTemplate",
                       "# {{titulo}}\n\n## Quando usar\n\n## Antes de começar\n\n## Passos\n\n1. "
                       "\n\n## Como saber que deu certo\n\n")},
    {QT_TRANSLATE_NOOP("NoteTemplate", "Entrada de diário"),
     QT_TRANSLATE_NOOP("NoteTemplate",
                       "---\ndate: {{data}}\n---\n\n# {{titulo}}\n\n## O que aconteceu\n\n## O "
                       "que decidi\n\n## Próximo passo\n\n")},
};

const Source kAcademic[] = {
    {QT_TRANSLATE_NOOP("NoteTemplate", "Artigo acadêmico"),
     QT_TRANSLATE_NOOP("NoteTemplate",
                       "# {{titulo}}\n\n## Resumo\n\n**Palavras-chave:** \n\n## 1 Introdução\n\n## "
                       "2 Referencial teórico\n\n## 3 Metodologia\n\n## 4 Resultados e "
                       "discussão\n\n## 5 Conclusão\n\n[referências]\n")},
    {QT_TRANSLATE_NOOP("NoteTemplate", "Ficha de leitura"),
     QT_TRANSLATE_NOOP("NoteTemplate",
                       "# {{titulo}}\n\n- **Obra:** [@chave]\n- **Lido em:** {{data}}\n\n## Do que "
                       "trata\n\n## Argumento central\n\n## Método e evidências\n\n## "
                       "Citações\n\n> \n> [@chave, p. ]\n\n## Comentário\n\n## Conexões\n\n- "
                       "[[]]\n")},
    {QT_TRANSLATE_NOOP("NoteTemplate", "Caderno de laboratório"),
     QT_TRANSLATE_NOOP(
         "NoteTemplate",
         "# {{titulo}}\n\n- **Data:** {{data}} {{hora}}\n- **Responsável:** \n\n## "
         "Objetivo\n\n## Materiais e equipamentos\n\n## Procedimento\n\n## "
         "Observações\n\n## Dados\n\n| Amostra | Medida | Unidade |\n|---|---|---|\n| "
         " |  |  |\n\n## Resultados\n\n## Próximos passos\n")},
    {QT_TRANSLATE_NOOP("NoteTemplate", "Protocolo de experimento"),
     QT_TRANSLATE_NOOP("NoteTemplate",
                       "# {{titulo}}\n\n- **Pergunta:** \n- **Hipótese:** \n\n## Variáveis\n\n- "
                       "**Independente:** \n- **Dependente:** \n- **Controladas:** \n\n## Amostra "
                       "e tamanho\n\n## Materiais\n\n## Passos\n\n1. \n\n## Análise "
                       "planejada\n\n%% Qual teste, qual nível de significância, e o que conta "
                       "como resultado. %%\n\n## Riscos e segurança\n")},
};

const Source kBinders[] = {
    {QT_TRANSLATE_NOOP("NoteTemplate", "Fichário de TCC"),
     QT_TRANSLATE_NOOP("NoteTemplate",
                       "---\nchapters:\n  - 01 Introdução.md\n  - 02 Revisão de literatura.md\n  - "
                       "03 Metodologia.md\n  - 04 Resultados.md\n  - 05 Discussão.md\n  - 06 "
                       "Conclusão.md\ntemplate: Capítulo de TCC\n---\n\n# {{titulo}}\n\nCapa da "
                       "obra: o que está escrito aqui não entra nos capítulos.\n")},
    {QT_TRANSLATE_NOOP("NoteTemplate", "Fichário de livro"),
     QT_TRANSLATE_NOOP("NoteTemplate",
                       "---\nchapters:\n  - 01 Capítulo um.md\n  - 02 Capítulo dois.md\n  - 03 "
                       "Capítulo três.md\ntemplate: Capítulo de livro\n---\n\n# {{titulo}}\n\nCapa "
                       "da obra: o que está escrito aqui não entra nos capítulos.\n")},
};

const Source kNormWork[] = {
    {QT_TRANSLATE_NOOP("NoteTemplate", "Trabalho acadêmico (com norma)"),
     QT_TRANSLATE_NOOP(
         "NoteTemplate",
         "---\ntitulo: {{titulo}}\nsubtitulo:\nautor:\ninstituicao:\ncurso:\norientador:\n"
         "coorientador:\ncidade:\nano: {{data:yyyy}}\nidioma: pt-BR\ntipo-trabalho: tcc\n"
         "titulo-academico:\nchapters:\n  - 00 Capa e folha de rosto.md\n  - 00a Resumo.md\n  - "
         "00b Abstract.md\n  - 00c Sumário.md\n  - 01 Introdução.md\n  - 02 Revisão de "
         "literatura.md\n  - 03 Metodologia.md\n  - 04 Resultados.md\n  - 05 Discussão.md\n  - 06 "
         "Conclusão.md\n  - 90 Referências.md\n  - 91 Apêndice A.md\n  - 92 Anexo A.md\ntemplate: "
         "Capítulo de TCC\n---\n\n%%Capa da obra: os dados acima (instituição, curso, "
         "orientador, cidade) montam a capa e a folha de rosto. A norma da página se escolhe em "
         "Ferramentas → Norma do trabalho acadêmico.%%\n")},
};

const char kExampleName[] = QT_TRANSLATE_NOOP("NoteTemplate", "Exemplo de TCC (completo)");
const char kExampleRoot[] = ":/examples/tcc/";

bool equalsAny(const QString &name, std::initializer_list<const char *> candidates)
{
    for (const char *candidate : candidates) {
        if (name.compare(QString::fromUtf8(candidate), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

QList<Builtin> builtins()
{
    return translated(kGeneral, int(std::size(kGeneral)));
}

QList<Builtin> academicBuiltins()
{
    return translated(kAcademic, int(std::size(kAcademic)));
}

QList<Builtin> binderBuiltins()
{
    return translated(kBinders, int(std::size(kBinders)));
}

QList<Builtin> normWorkBuiltin()
{
    return translated(kNormWork, int(std::size(kNormWork)));
}

QString exampleDir(const QString &languageCode)
{
    for (const QString &code : {languageCode, QStringLiteral("en"), QStringLiteral("pt_BR")}) {
        if (code.isEmpty())
            continue;
        const QString folder = QLatin1String(kExampleRoot) + code;
        if (QFileInfo::exists(folder + QStringLiteral("/index.md")))
            return folder;
    }
    return {};
}

QList<Builtin> exampleBuiltin(const QString &languageCode)
{
    const QString folder = exampleDir(languageCode);
    if (folder.isEmpty())
        return {};
    QFile index(folder + QStringLiteral("/index.md"));
    if (!index.open(QIODevice::ReadOnly))
        return {};
    return {{tr(kExampleName), QString::fromUtf8(index.readAll())}};
}

QList<QPair<QString, QByteArray>> exampleFiles(const QString &name, const QString &languageCode)
{
    QList<QPair<QString, QByteArray>> out;
    if (name != tr(kExampleName))
        return out;
    const QString folder = exampleDir(languageCode);
    if (folder.isEmpty())
        return out;
    const QDir dir(folder);
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    for (const QString &file : files) {
        if (file == QLatin1String("index.md"))
            continue;
        QFile in(dir.filePath(file));
        if (!in.open(QIODevice::ReadOnly))
            continue;
        out.append({file, in.readAll()});
    }
    return out;
}

QString installBuiltin(const QString &root, const QString &name)
{
    if (root.isEmpty() || name.isEmpty())
        return {};
    QString body;
    bool found = false;
    const QList<QList<Builtin>> groups
        = {academicBuiltins(), builtins(), binderBuiltins(), normWorkBuiltin()};
    for (const QList<Builtin> &group : groups) {
        for (const Builtin &builtin : group) {
            if (builtin.first == name) {
                body = builtin.second;
                found = true;
                break;
            }
        }
        if (found)
            break;
    }
    if (!found)
        return {};
    const QString folder = ensureTemplatesDir(root);
    if (folder.isEmpty())
        return {};
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".md");
    // A template the user already has under this name wins over the built-in.
    const QFileInfo existing(path);
    if (existing.exists() || existing.isSymLink())
        return existing.isFile() ? path : QString();
    // Written whole or not at all: a partial file would shadow the built-in for good.
    if (!fileio::saveAtomically(path, body.toUtf8()))
        return {};
    return path;
}

QList<GalleryEntry> galleryEntries(const QString &root, const QList<Builtin> &builtinList)
{
    QList<GalleryEntry> out;
    QSet<QString> titles;
    for (const Template &t : listTemplates(root)) {
        GalleryEntry entry;
        entry.name = t.name;
        entry.title = t.title;
        entry.folder = t.folder;
        entry.description = t.description;
        entry.path = t.path;
        out.append(entry);
        titles.insert(t.title.toLower());
    }
    const QStringList keys = descriptionKeys();
    for (const Builtin &builtin : builtinList) {
        if (titles.contains(builtin.first.toLower()))
            continue;
        GalleryEntry entry;
        entry.builtinName = builtin.first;
        entry.body = builtin.second;
        for (const QString &key : keys) {
            const QString value = frontmatter::value(builtin.second, key).trimmed();
            if (!value.isEmpty()) {
                entry.description = value;
                break;
            }
        }
        out.append(entry);
    }
    return out;
}

QString chapterSkeleton(const QString &chapterName)
{
    static const QRegularExpression numbering(QStringLiteral(R"(^\s*\d+[a-z]?\s+)"));
    QString bare = chapterName;
    const QRegularExpressionMatch m = numbering.match(bare);
    if (m.hasMatch())
        bare.remove(m.capturedStart(), m.capturedLength());

    if (equalsAny(bare, {"Capa e folha de rosto"}))
        return QStringLiteral("[capa]\n\n[folha de rosto]\n\n[folha de aprovação]\n");
    if (equalsAny(bare,
                  {"Cover and title page",
                   "Portada y portadilla",
                   "Deckblatt und Titelblatt",
                   "Couverture et page de titre",
                   "Copertina e frontespizio",
                   "表紙と扉",
                   "封面和扉页",
                   "표지와 속표지",
                   "Обложка и титульный лист"}))
        return QStringLiteral("[capa]\n\n[folha de rosto]\n");
    if (equalsAny(bare, {"Abstract"}))
        return QStringLiteral(
            "# Abstract\n\n{{pergunta:the abstract in English}}\n\n**Keywords:** "
            "{{pergunta:keyword}}; {{pergunta:keyword}}; {{pergunta:keyword}}.\n");
    if (academic::isAbstractHeading(bare))
        return tr("# Resumo\n\n{{pergunta:objetivo, método, resultados e conclusão, em um "
                  "parágrafo de 150 a 500 palavras}}\n\n**Palavras-chave:** "
                  "{{pergunta:palavra}}; {{pergunta:palavra}}; {{pergunta:palavra}}.\n");
    if (equalsAny(bare,
                  {"Sumário",
                   "Sumario",
                   "Contents",
                   "Índice",
                   "Inhaltsverzeichnis",
                   "Sommaire",
                   "Indice",
                   "目次",
                   "目录",
                   "목차",
                   "Содержание"}))
        return tr("# Lista de figuras\n\n[lista de figuras]\n\n# Lista de tabelas\n\n[lista de "
                  "tabelas]\n\n# Sumário\n\n[TOC]\n");
    if (docmodel::isReferencesHeading(bare))
        return tr("# Referências\n\n[referências]\n");
    static const QRegularExpression appendix(
        QStringLiteral("^(ap[êe]ndice|ap[ée]ndice|appendix|anexo|annex|annexe|anhang|appendice|"
                       "allegato|приложение|付録|附录|부록)\\s+([A-ZА-Я])$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    if (appendix.match(bare).hasMatch())
        return QStringLiteral("# %1 – {{pergunta:%2}}\n\n").arg(bare, tr("título"));
    return {};
}

} // namespace notetemplate
