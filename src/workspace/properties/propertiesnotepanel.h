#pragma once

#include "workspace/properties/notetypefield.h"

#include <QList>
#include <QPair>
#include <QWidget>

class QComboBox;
class QFormLayout;
class QLabel;
class QPushButton;
class QToolButton;

namespace frontmatter {
struct Property;
}

// The side panel of a note tab that shows and edits the note's front matter: its type, its
// content theme and one editor row per property. It never writes the note: each change leaves
// as a request signal, and the tab hands back the new text, from which the panel rebuilds.
class PropertiesNotePanel : public QWidget
{
    Q_OBJECT

public:
    explicit PropertiesNotePanel(QWidget *parent = nullptr);

    void setNoteText(const QString &text);
    void setTypeNames(const QStringList &names);
    void setTypeFields(const QList<notetypes::Field> &fields);
    void setTemplatePath(const QString &relPath);
    // (key, display name) of the content themes offered.
    void setThemes(const QList<QPair<QString, QString>> &themes);
    void setMissingTheme(const QString &name);
    // Whether the owner can edit the note types; the manage button shows only then.
    void setManageTypesAvailable(bool on);

signals:
    void setPropertyRequested(const QString &key, const QString &value);
    void removePropertyRequested(const QString &key);
    void manageTypesRequested();
    void applyTemplateRequested(const QString &relPath);
    void setThemeRequested(const QString &key);
    void customizeThemeRequested();
    void openThemeListRequested();

private:
    void rebuild();
    void refreshTheme();
    QWidget *makeEditor(const frontmatter::Property &property);
    void commitType();
    void addProperty();

    QString m_text;
    QStringList m_typeNames;
    QList<notetypes::Field> m_typeFields;
    QString m_templatePath;
    QList<QPair<QString, QString>> m_themes;
    QString m_missingTheme;
    QComboBox *m_typeCombo = nullptr;
    QToolButton *m_manageTypes = nullptr;
    QComboBox *m_themeCombo = nullptr;
    QToolButton *m_themeButton = nullptr;
    QLabel *m_themeHint = nullptr;
    QFormLayout *m_form = nullptr;
    QWidget *m_formWidget = nullptr;
    QPushButton *m_templateButton = nullptr;
    bool m_updating = false;
};
