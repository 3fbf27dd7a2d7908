#include "app/config/featureprofiledialog.h"

#include "app/config/appconfig.h"
#include "app/themes/themeservice.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

const QList<FeatureProfileDialog::Group> &FeatureProfileDialog::groups()
{
    static const QList<Group> rows = {
        {QT_TRANSLATE_NOOP("FeatureProfileDialog", "Código e terminal"),
         QT_TRANSLATE_NOOP("FeatureProfileDialog",
                           "O terminal integrado, para rodar comandos e as CLIs de IA ao lado do "
                           "código."),
         {Feature::Terminal}},
        {QT_TRANSLATE_NOOP("FeatureProfileDialog", "Dados: bancos, testes de API e SSH"),
         QT_TRANSLATE_NOOP("FeatureProfileDialog",
                           "Conexões de banco de dados, testes de requisição HTTP e servidores "
                           "SSH/SFTP."),
         {Feature::Databases, Feature::HttpTester, Feature::Ssh}},
        {QT_TRANSLATE_NOOP("FeatureProfileDialog", "Caderno de Blocos e Tabelas Personalizadas"),
         QT_TRANSLATE_NOOP("FeatureProfileDialog",
                           "Células executáveis, estilo notebook, e tabelas com colunas que você "
                           "define."),
         {Feature::Blocks, Feature::CustomTables}},
        {QT_TRANSLATE_NOOP("FeatureProfileDialog", "Quadros de Tarefas e Bases"),
         QT_TRANSLATE_NOOP("FeatureProfileDialog",
                           "Kanban e Gantt, e visões salvas sobre as propriedades das notas."),
         {Feature::Tasks, Feature::Bases}},
        {QT_TRANSLATE_NOOP("FeatureProfileDialog", "Canvas: mapas de notas e diagramas"),
         QT_TRANSLATE_NOOP("FeatureProfileDialog",
                           "Cartões, notas e setas num espaço livre, no formato do Obsidian: mapa "
                           "de ideias, fluxograma, rede."),
         {Feature::Canvas}},
    };
    return rows;
}

FeatureProfileDialog::FeatureProfileDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Orvelle"));
    setModal(true);
    ThemeService::instance().attachGeneralChrome(this);

    auto *title = new QLabel(tr("O que você vai usar?"), this);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    titleFont.setBold(true);
    title->setFont(titleFont);

    auto *text = new QLabel(tr("As notas estão sempre ligadas. Desmarque o que você não pretende "
                               "usar: o item some dos menus, e você liga de novo quando quiser."),
                            this);
    text->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addSpacing(6);

    auto *notes = new QCheckBox(tr("Notas e segundo cérebro"), this);
    notes->setObjectName(QStringLiteral("featureGroupNotes"));
    notes->setChecked(true);
    notes->setEnabled(false);
    layout->addWidget(notes);

    const QList<Group> &rows = groups();
    for (int i = 0; i < rows.size(); ++i) {
        const Group &row = rows.at(i);
        auto *box
            = new QCheckBox(QCoreApplication::translate("FeatureProfileDialog", row.label), this);
        box->setObjectName(QStringLiteral("featureGroup%1").arg(i));
        box->setToolTip(QCoreApplication::translate("FeatureProfileDialog", row.tooltip));
        bool on = false;
        for (Feature f : row.features) {
            if (features::isEnabled(f)) {
                on = true;
                break;
            }
        }
        box->setChecked(on);
        m_boxes << box;
        layout->addWidget(box);
    }

    layout->addSpacing(6);
    auto *hint = new QLabel(
        tr("Para ajustar um a um depois: Configurações → Recursos → Tipos de arquivo e telas."),
        this);
    hint->setObjectName(QStringLiteral("hintLabel"));
    hint->setWordWrap(true);
    layout->addWidget(hint);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Começar"));
    connect(buttons, &QDialogButtonBox::accepted, this, &FeatureProfileDialog::applyAndAccept);
    layout->addWidget(buttons);

    setMinimumWidth(440);
}

void FeatureProfileDialog::applyAndAccept()
{
    AppConfig &config = AppConfig::instance();
    config.beginUpdate();
    const QList<Group> &rows = groups();
    for (int i = 0; i < rows.size() && i < m_boxes.size(); ++i) {
        for (Feature f : rows.at(i).features)
            config.setFeatureEnabled(f, m_boxes.at(i)->isChecked());
    }
    config.endUpdate();
    accept();
}
