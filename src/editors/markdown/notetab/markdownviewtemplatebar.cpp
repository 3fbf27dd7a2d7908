// The template bar of a note kept in the workspace's templates folder: the banner, the field
// menu, the switch that shows fields as their "{{…}}" syntax in the formatted editor, and the
// preview of the note the template creates now.

#include "academic/templates/templateplaceholders.h"
#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/formatted/wysiwygeditor.h"
#include "editors/markdown/insert/insertcatalog.h"
#include "editors/markdown/notetab/markdownview.h"
#include "editors/markdown/preview/markdownpreview.h"

#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

void MarkdownView::buildTemplateBar()
{
    m_templateBar = new QWidget(this);
    m_templateBar->setObjectName(QStringLiteral("templateBar"));
    m_templateBar->setAttribute(Qt::WA_StyledBackground, true);
    auto *row = new QHBoxLayout(m_templateBar);
    row->setContentsMargins(8, 3, 4, 3);
    row->setSpacing(6);
    auto *label
        = new QLabel(tr("<b>Modelo</b> — as notas criadas a partir dele nascem com este conteúdo."),
                     m_templateBar);
    label->setTextFormat(Qt::RichText);
    row->addWidget(label, 1);

    m_templateField = new QToolButton(m_templateBar);
    m_templateField->setObjectName(QStringLiteral("templateInsertField"));
    m_templateField->setText(tr("Inserir campo"));
    m_templateField->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_templateField->setPopupMode(QToolButton::InstantPopup);
    auto *fields = new QMenu(m_templateField);
    insertcatalog::fillTemplateFieldMenu(
        fields, [this](const insertcatalog::Item &item) { insertTemplateField(item.syntax); });
    m_templateField->setMenu(fields);
    row->addWidget(m_templateField);

    m_templateSyntax = new QToolButton(m_templateBar);
    m_templateSyntax->setObjectName(QStringLiteral("templateShowSyntax"));
    m_templateSyntax->setText(tr("Ver sintaxe"));
    m_templateSyntax->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_templateSyntax->setCheckable(true);
    m_templateSyntax->setChecked(m_showTemplateFields);
    connect(m_templateSyntax, &QToolButton::toggled, this, [this](bool on) {
        if (on == m_showTemplateFields)
            return;
        m_showTemplateFields = on;
        pushFormattedText();
        if (applyTemplateMode())
            loadFormattedEditor();
    });
    row->addWidget(m_templateSyntax);

    auto *preview = new QToolButton(m_templateBar);
    preview->setObjectName(QStringLiteral("templatePreview"));
    preview->setText(tr("Prévia"));
    preview->setToolTip(tr("Como a nota nasce deste modelo agora"));
    preview->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(preview, &QToolButton::clicked, this, &MarkdownView::showTemplatePreview);
    row->addWidget(preview);
    m_templateBar->hide();
}

void MarkdownView::setShowTemplateFields(bool on)
{
    m_showTemplateFields = on;
    if (m_templateSyntax) {
        const QSignalBlocker blocker(m_templateSyntax);
        m_templateSyntax->setChecked(on);
    }
}

void MarkdownView::insertTemplateField(const QString &snippet)
{
    if (m_mode == ReadingMode || snippet.isEmpty())
        return;
    if (m_mode == FormattedMode && m_formatted) {
        m_formatted->insertMarkdown(snippet);
        m_formatted->setFocus();
        return;
    }
    m_source->textCursor().insertText(snippet);
    m_source->setFocus();
}

void MarkdownView::updateTemplateBar()
{
    if (!m_templateBar)
        return;
    if (applyTemplateMode()) {
        pushFormattedText();
        loadFormattedEditor();
    }
    m_templateBar->setVisible(m_inTemplatesFolder);
    if (!m_inTemplatesFolder)
        return;

    const QColor link = palette().color(QPalette::Link);
    QColor soft = link;
    soft.setAlpha(34);
    QColor disabled = link;
    disabled.setAlpha(90);
    const QColor onLink = link.lightnessF() < 0.55 ? QColor(Qt::white) : QColor(26, 26, 26);
    m_templateBar->setStyleSheet(
        QStringLiteral("#templateBar { background:%1; border-bottom:1px solid %2; }"
                       "#templateBar QLabel { background:transparent; }"
                       "#templateBar QToolButton:checked { background:%2; color:%3; "
                       "border-radius:4px; }"
                       "#templateBar QToolButton:checked:disabled { background:%4; }")
            .arg(soft.name(QColor::HexArgb),
                 link.name(QColor::HexRgb),
                 onLink.name(QColor::HexRgb),
                 disabled.name(QColor::HexArgb)));

    const bool canInsert = m_mode != ReadingMode;
    m_templateField->setEnabled(canInsert);
    m_templateField->setToolTip(
        canInsert ? tr("Escreve um campo no cursor; ele é preenchido quando a nota é criada")
                  : tr("Troque para um modo de edição para inserir campos"));
    const bool formatted = m_mode == FormattedMode;
    m_templateSyntax->setEnabled(formatted);
    m_templateSyntax->setToolTip(
        formatted ? tr("Mostra os campos como {{…}} para editar a pergunta e as opções; "
                       "desligado, o modelo aparece como a nota que nasce dele")
                  : tr("Vale no editor formatado: no editor de texto os campos já aparecem "
                       "como {{…}}, e a leitura mostra a nota como nasce"));
}

QDialog *MarkdownView::createTemplatePreviewDialog()
{
    auto *dialog = new QDialog(this);
    dialog->setWindowTitle(tr("Prévia do modelo"));
    auto *layout = new QVBoxLayout(dialog);
    auto *intro = new QLabel(tr("Assim nasce uma nota criada deste modelo agora. O título de "
                                "exemplo entra no lugar do campo de título."),
                             dialog);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    const QString text
        = notetemplate::render(markdownText(), tr("Título da nota"), QDateTime::currentDateTime());
    auto *body = new MarkdownPreview(dialog);
    body->setObjectName(QStringLiteral("templatePreviewBody"));
    body->setMarkdown(text);
    layout->addWidget(body, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog->resize(640, 560);
    return dialog;
}

void MarkdownView::showTemplatePreview()
{
    QDialog *dialog = createTemplatePreviewDialog();
    dialog->exec();
    dialog->deleteLater();
}
