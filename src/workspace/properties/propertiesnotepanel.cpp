#include "workspace/properties/propertiesnotepanel.h"

#include "app/text/frontmatter.h"
#include "documents/export/exporttheme.h"
#include "window/icons/icons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

PropertiesNotePanel::PropertiesNotePanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("notePropsPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);

    auto *typeRow = new QHBoxLayout;
    typeRow->addWidget(new QLabel(tr("Tipo:"), this));
    m_typeCombo = new QComboBox(this);
    m_typeCombo->setObjectName(QStringLiteral("propsTypeCombo"));
    m_typeCombo->setEditable(true);
    m_typeCombo->setInsertPolicy(QComboBox::NoInsert);
    connect(m_typeCombo->lineEdit(),
            &QLineEdit::editingFinished,
            this,
            &PropertiesNotePanel::commitType);
    typeRow->addWidget(m_typeCombo, 1);
    m_manageTypes = new QToolButton(this);
    m_manageTypes->setObjectName(QStringLiteral("propsManageTypesBtn"));
    m_manageTypes->setAutoRaise(true);
    m_manageTypes->setIcon(icons::icon(QStringLiteral("gear")));
    m_manageTypes->setToolTip(tr("Gerenciar tipos de nota (campos e modelo padrão)"));
    m_manageTypes->hide();
    connect(m_manageTypes, &QToolButton::clicked, this, &PropertiesNotePanel::manageTypesRequested);
    typeRow->addWidget(m_manageTypes);
    layout->addLayout(typeRow);

    auto *themeRow = new QHBoxLayout;
    themeRow->addWidget(new QLabel(tr("Tema:"), this));
    m_themeCombo = new QComboBox(this);
    m_themeCombo->setObjectName(QStringLiteral("propsThemeCombo"));
    m_themeCombo->setToolTip(
        tr("Tema desta nota. Viaja no arquivo, então vale em qualquer máquina."));
    connect(m_themeCombo, &QComboBox::activated, this, [this](int index) {
        if (m_updating || index < 0)
            return;
        const QVariant data = m_themeCombo->itemData(index);
        if (data.isValid())
            emit setThemeRequested(data.toString());
    });
    themeRow->addWidget(m_themeCombo, 1);
    m_themeButton = new QToolButton(this);
    m_themeButton->setObjectName(QStringLiteral("propsThemeCustomBtn"));
    m_themeButton->setAutoRaise(true);
    m_themeButton->setIcon(icons::icon(QStringLiteral("color")));
    m_themeButton->setToolTip(tr("Gravar as cores na própria nota, para ela ficar igual em "
                                 "quem não tem este tema."));
    connect(
        m_themeButton, &QToolButton::clicked, this, &PropertiesNotePanel::customizeThemeRequested);
    themeRow->addWidget(m_themeButton);
    layout->addLayout(themeRow);

    m_themeHint = new QLabel(this);
    m_themeHint->setObjectName(QStringLiteral("propsThemeHint"));
    m_themeHint->setWordWrap(true);
    m_themeHint->setOpenExternalLinks(false);
    m_themeHint->hide();
    connect(
        m_themeHint, &QLabel::linkActivated, this, &PropertiesNotePanel::openThemeListRequested);
    layout->addWidget(m_themeHint);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_formWidget = new QWidget(scroll);
    m_form = new QFormLayout(m_formWidget);
    m_form->setContentsMargins(0, 0, 0, 0);
    m_form->setLabelAlignment(Qt::AlignLeft);
    scroll->setWidget(m_formWidget);
    layout->addWidget(scroll, 1);

    auto *add = new QPushButton(icons::icon(QStringLiteral("plus")), tr("Propriedade"), this);
    add->setObjectName(QStringLiteral("propsAddBtn"));
    connect(add, &QPushButton::clicked, this, &PropertiesNotePanel::addProperty);
    layout->addWidget(add);
    m_templateButton = new QPushButton(
        icons::icon(QStringLiteral("document-text")), tr("Aplicar modelo do tipo"), this);
    m_templateButton->setObjectName(QStringLiteral("propsApplyTemplateBtn"));
    m_templateButton->hide();
    connect(m_templateButton, &QPushButton::clicked, this, [this] {
        emit applyTemplateRequested(m_templatePath);
    });
    layout->addWidget(m_templateButton);
    rebuild();
}

void PropertiesNotePanel::setNoteText(const QString &text)
{
    m_text = text;
    rebuild();
}

void PropertiesNotePanel::setTypeNames(const QStringList &names)
{
    m_typeNames = names;
    rebuild();
}

void PropertiesNotePanel::setTypeFields(const QList<notetypes::Field> &fields)
{
    m_typeFields = fields;
    rebuild();
}

void PropertiesNotePanel::setTemplatePath(const QString &relPath)
{
    m_templatePath = relPath;
    m_templateButton->setVisible(!relPath.isEmpty());
}

void PropertiesNotePanel::setThemes(const QList<QPair<QString, QString>> &themes)
{
    m_themes = themes;
    refreshTheme();
}

void PropertiesNotePanel::setMissingTheme(const QString &name)
{
    m_missingTheme = name;
    refreshTheme();
}

void PropertiesNotePanel::setManageTypesAvailable(bool on)
{
    m_manageTypes->setVisible(on);
}

void PropertiesNotePanel::rebuild()
{
    m_updating = true;
    QString type = frontmatter::typeOf(m_text);
    m_typeCombo->clear();
    QStringList items = m_typeNames;
    if (!type.isEmpty() && !items.contains(type))
        items.append(type);
    m_typeCombo->addItems(items);
    m_typeCombo->setCurrentText(type);
    refreshTheme();

    while (m_form->rowCount() > 0) {
        const QFormLayout::TakeRowResult row = m_form->takeRow(0);
        for (QLayoutItem *item : {row.labelItem, row.fieldItem}) {
            if (!item)
                continue;
            if (QWidget *widget = item->widget()) {
                widget->hide();
                widget->setParent(nullptr);
                widget->deleteLater();
            }
            delete item;
        }
    }
    const QList<frontmatter::Property> properties = frontmatter::parse(m_text).properties;
    for (const frontmatter::Property &property : properties) {
        if (property.key == QLatin1String("type") || property.key == QLatin1String("theme")
            || property.key == QLatin1String("tema"))
            continue;
        auto *row = new QWidget(m_formWidget);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        QWidget *editor = makeEditor(property);
        editor->setParent(row);
        editor->setObjectName(QStringLiteral("prop:") + property.key);
        rowLayout->addWidget(editor, 1);
        auto *remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("propDel:") + property.key);
        remove->setAutoRaise(true);
        remove->setIcon(icons::icon(QStringLiteral("remove-item")));
        remove->setToolTip(tr("Remover a propriedade \"%1\"").arg(property.key));
        const QString key = property.key;
        connect(remove, &QToolButton::clicked, this, [this, key] {
            emit removePropertyRequested(key);
        });
        rowLayout->addWidget(remove);
        m_form->addRow(property.key, row);
    }
    m_updating = false;
}

QWidget *PropertiesNotePanel::makeEditor(const frontmatter::Property &property)
{
    const QString key = property.key;
    const QString value = property.value;
    const notetypes::Field *field = nullptr;
    for (const notetypes::Field &f : std::as_const(m_typeFields)) {
        if (f.name.compare(key, Qt::CaseInsensitive) == 0) {
            field = &f;
            break;
        }
    }
    if (field && field->kind == proptype::Select && !field->options.isEmpty()) {
        auto *combo = new QComboBox(m_formWidget);
        combo->addItem(QString());
        combo->addItems(field->options);
        combo->setCurrentText(value);
        connect(combo, &QComboBox::currentTextChanged, this, [this, key](const QString &text) {
            if (!m_updating)
                emit setPropertyRequested(key, text);
        });
        return combo;
    }
    const proptype::Type kind = field ? field->kind : property.type;
    switch (kind) {
    case proptype::Date: {
        auto *edit = new QDateEdit(m_formWidget);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        QDate date = QDate::fromString(value.left(10), Qt::ISODate);
        QString suffix;
        if (date.isValid())
            suffix = value.mid(10);
        else
            date = QDate::currentDate();
        edit->setDate(date);
        connect(edit, &QDateEdit::editingFinished, this, [this, edit, key, date, suffix] {
            if (!m_updating && edit->date() != date)
                emit setPropertyRequested(key, edit->date().toString(Qt::ISODate) + suffix);
        });
        return edit;
    }
    case proptype::Checkbox: {
        auto *box = new QCheckBox(m_formWidget);
        box->setChecked(value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
        connect(box, &QCheckBox::toggled, this, [this, key](bool on) {
            if (!m_updating)
                emit setPropertyRequested(key,
                                          on ? QStringLiteral("true") : QStringLiteral("false"));
        });
        return box;
    }
    case proptype::Select: {
        auto *combo = new QComboBox(m_formWidget);
        combo->setEditable(true);
        combo->setCurrentText(value);
        connect(combo->lineEdit(), &QLineEdit::editingFinished, this, [this, combo, key] {
            if (!m_updating)
                emit setPropertyRequested(key, combo->currentText());
        });
        return combo;
    }
    default: {
        auto *edit = new QLineEdit(value, m_formWidget);
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, key] {
            if (!m_updating)
                emit setPropertyRequested(key, edit->text());
        });
        return edit;
    }
    }
}

void PropertiesNotePanel::commitType()
{
    if (m_updating)
        return;
    const QString type = m_typeCombo->currentText().trimmed();
    if (type == frontmatter::typeOf(m_text))
        return;
    if (type.isEmpty())
        emit removePropertyRequested(QStringLiteral("type"));
    else
        emit setPropertyRequested(QStringLiteral("type"), type);
}

void PropertiesNotePanel::addProperty()
{
    const QStringList existing = frontmatter::keys(m_text);
    QStringList suggestions;
    for (const notetypes::Field &field : std::as_const(m_typeFields)) {
        if (!field.name.isEmpty() && !existing.contains(field.name))
            suggestions << field.name;
    }
    bool ok = false;
    QString name;
    if (!suggestions.isEmpty())
        name = QInputDialog::getItem(
            this, tr("Nova propriedade"), tr("Nome:"), suggestions, 0, true, &ok);
    else
        name = QInputDialog::getText(
            this, tr("Nova propriedade"), tr("Nome:"), QLineEdit::Normal, QString(), &ok);
    name = name.trimmed();
    if (ok && !name.isEmpty())
        emit setPropertyRequested(name, QString());
}

void PropertiesNotePanel::refreshTheme()
{
    const bool wasUpdating = m_updating;
    m_updating = true;
    const exporttheme::NoteTheme spec = exporttheme::fromFrontMatter(m_text);
    m_themeCombo->clear();
    m_themeCombo->addItem(tr("(segue o aplicativo)"), QString());
    for (const auto &[key, label] : std::as_const(m_themes))
        m_themeCombo->addItem(label, key);
    if (spec.kind == exporttheme::NoteTheme::Inline) {
        m_themeCombo->addItem(tr("(cores gravadas nesta nota)"));
        m_themeCombo->setCurrentIndex(m_themeCombo->count() - 1);
    } else if (spec.kind == exporttheme::NoteTheme::Named) {
        int index = m_themeCombo->findData(spec.name);
        if (index < 0) {
            m_themeCombo->addItem(spec.name, spec.name);
            index = m_themeCombo->count() - 1;
        }
        m_themeCombo->setCurrentIndex(index);
    } else {
        m_themeCombo->setCurrentIndex(0);
    }
    m_themeButton->setEnabled(spec.kind == exporttheme::NoteTheme::Named);
    if (m_missingTheme.isEmpty()) {
        m_themeHint->hide();
    } else {
        m_themeHint->setText(tr("Tema \"%1\" não encontrado — esta nota está usando o tema do "
                                "espaço. <a href=\"#temas\">Ver os temas</a>")
                                 .arg(m_missingTheme.toHtmlEscaped()));
        m_themeHint->show();
    }
    m_updating = wasUpdating;
}
