#include "app/config/features.h"

#include "app/config/appconfig.h"
#include "app/files/filekind.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QWidget>

namespace features {

namespace {
const Info kTable[kCount] = {
    {Feature::HttpTester,
     "featureHttpTester",
     QT_TRANSLATE_NOOP("Features", "Testes de API (.zuh)"),
     QT_TRANSLATE_NOOP("Features",
                       "Cliente HTTP salvo como arquivo: requisições, variáveis e verificações da "
                       "resposta. Desligado, o item sai do menu Novo e um .zuh abre como texto.")},
    {Feature::Ssh,
     "featureSsh",
     QT_TRANSLATE_NOOP("Features", "Conexões SSH/SFTP (.zus)"),
     QT_TRANSLATE_NOOP("Features",
                       "Terminal SSH e painel SFTP de um servidor salvo como arquivo. Desligado, o "
                       "item sai do menu Novo e um .zus abre como texto.")},
    {Feature::Databases,
     "featureDatabases",
     QT_TRANSLATE_NOOP("Features", "Bancos de dados (.zuc)"),
     QT_TRANSLATE_NOOP("Features",
                       "Conexões de banco, painel Conexões, grade de resultados e exportação. "
                       "Desligado, somem também a seção Banco de Dados destas Configurações e os "
                       "atalhos do editor SQL; um .sql continua abrindo como código.")},
    {Feature::Blocks,
     "featureBlocks",
     QT_TRANSLATE_NOOP("Features", "Caderno de Blocos (.zub)"),
     QT_TRANSLATE_NOOP("Features",
                       "Células de código e Markdown executáveis, estilo notebook. Desligado, o "
                       "item sai do menu Novo e a pasta .zub vira uma pasta comum.")},
    {Feature::CustomTables,
     "featureCustomTables",
     QT_TRANSLATE_NOOP("Features", "Tabelas Personalizadas (.zud)"),
     QT_TRANSLATE_NOOP("Features",
                       "Tabela com colunas que você define. Desligado, o item sai do menu Novo e a "
                       "pasta .zud vira uma pasta comum.")},
    {Feature::Tasks,
     "featureTasks",
     QT_TRANSLATE_NOOP("Features", "Quadros de Tarefas (.zut)"),
     QT_TRANSLATE_NOOP("Features",
                       "Kanban, tabela e Gantt. Desligado, somem o item do menu Novo e a Tarefa "
                       "rápida; as caixas de marcar nas notas, as Pendências e o Calendário "
                       "continuam.")},
    {Feature::Bases,
     "featureBases",
     QT_TRANSLATE_NOOP("Features", "Bases (.zuq)"),
     QT_TRANSLATE_NOOP("Features",
                       "Visão salva sobre as notas, filtrada por tipo e propriedades. Desligado, o "
                       "item sai do menu Novo e um .zuq abre como texto.")},
    {Feature::Terminal,
     "featureTerminal",
     QT_TRANSLATE_NOOP("Features", "Terminal integrado"),
     QT_TRANSLATE_NOOP("Features",
                       "O painel de terminal (Ctrl+'), o botão da barra lateral e o Enviar ao "
                       "terminal. Uma CLI de IA aberta pelo menu IA continua funcionando.")},
    {Feature::Canvas,
     "featureCanvas",
     QT_TRANSLATE_NOOP("Features", "Canvas (.canvas)"),
     QT_TRANSLATE_NOOP("Features",
                       "Mapa de notas e diagrama livre no formato JSON Canvas, o mesmo do "
                       "Obsidian. Desligado, um .canvas abre como texto (JSON); as notas e os "
                       "links delas continuam.")},
    {Feature::Sync,
     "featureSync",
     QT_TRANSLATE_NOOP("Features", "Sincronização (Orvelle Sync)"),
     QT_TRANSLATE_NOOP("Features",
                       "Conta, pastas na nuvem, sincronização automática e lembretes. Desligado, "
                       "somem a página Conta das Configurações, os itens do menu e as versões da "
                       "sincronização no histórico, e nada sincroniza neste computador; a conta e "
                       "as pastas ligadas ficam como estão. O Git não é afetado.")},
};

QString suffixOf(const QString &path)
{
    return QFileInfo(path).suffix();
}

bool suffixIs(const QString &path, const char *suffix)
{
    return suffixOf(path).compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0;
}
} // namespace

const Info *all()
{
    return kTable;
}

const Info &info(int index)
{
    return kTable[index];
}

bool isEnabled(Feature feature)
{
    return AppConfig::instance().features[static_cast<int>(feature)];
}

QString label(Feature feature)
{
    return QCoreApplication::translate("Features", kTable[static_cast<int>(feature)].label);
}

QString description(Feature feature)
{
    return QCoreApplication::translate("Features", kTable[static_cast<int>(feature)].description);
}

void bindVisible(QAction *action, Feature feature)
{
    if (!action)
        return;
    action->setVisible(isEnabled(feature));
    QObject::connect(&AppConfig::instance(), &AppConfig::changed, action, [action, feature] {
        action->setVisible(isEnabled(feature));
    });
}

void bindVisible(QWidget *widget, Feature feature)
{
    if (!widget)
        return;
    widget->setVisible(isEnabled(feature));
    QObject::connect(&AppConfig::instance(), &AppConfig::changed, widget, [widget, feature] {
        widget->setVisible(isEnabled(feature));
    });
}

std::optional<Feature> groupForFile(const QString &path)
{
    if (path.startsWith(QLatin1String("orvelle://dbobject?")))
        return Feature::Databases;
    if (suffixIs(path, "zuc"))
        return Feature::Databases;
    if (suffixIs(path, "zuh"))
        return Feature::HttpTester;
    if (isSshFile(path))
        return Feature::Ssh;
    if (suffixIs(path, "zuq"))
        return Feature::Bases;
    const QString suffix = suffixOf(path).toLower();
    if (suffix == QLatin1String("zut"))
        return Feature::Tasks;
    if (suffix == QLatin1String("zub"))
        return Feature::Blocks;
    if (suffix == QLatin1String("zud"))
        return Feature::CustomTables;
    if (suffix == QLatin1String("canvas"))
        return Feature::Canvas;
    return std::nullopt;
}

bool isEnabledByName(const QString &path)
{
    const std::optional<Feature> group = groupForFile(path);
    return !group || isEnabled(*group);
}

bool isConnectionFile(const QString &path)
{
    return suffixIs(path, "zuc");
}

bool isSshFile(const QString &path)
{
    const QString suffix = suffixOf(path).toLower();
    return suffix == QLatin1String("zus") || suffix == QLatin1String("zush");
}

bool isEnabledBundle(const QString &path)
{
    if (!filekind::isBundleFolder(path))
        return false;
    const std::optional<Feature> group = groupForFile(path);
    return group && isEnabled(*group);
}

} // namespace features
