#include "workspace/properties/propertiesnotepanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

class TestPropertiesNotePanel : public QObject
{
    Q_OBJECT

private slots:
    void rowsFollowTheFrontMatter()
    {
        PropertiesNotePanel panel;
        panel.setNoteText(QStringLiteral("---\ntype: aula\ntheme: x\ntema: y\nType: t\ndone: "
                                         "TRUE\nwhen: 2024-05-01 14:30\ntitle: Olá\n---\nbody\n"));
        QVERIFY(!panel.findChild<QWidget *>(QStringLiteral("prop:type")));
        QVERIFY(!panel.findChild<QWidget *>(QStringLiteral("prop:theme")));
        QVERIFY(!panel.findChild<QWidget *>(QStringLiteral("prop:tema")));
        QVERIFY(panel.findChild<QWidget *>(QStringLiteral("prop:Type")));
        auto *type = panel.findChild<QComboBox *>(QStringLiteral("propsTypeCombo"));
        QCOMPARE(type->currentText(), QStringLiteral("aula"));

        QSignalSpy set(&panel, &PropertiesNotePanel::setPropertyRequested);
        auto *done = panel.findChild<QCheckBox *>(QStringLiteral("prop:done"));
        QVERIFY(done && done->isChecked());
        done->setChecked(false);
        QCOMPARE(set.last().at(1).toString(), QStringLiteral("false"));

        auto *when = panel.findChild<QDateEdit *>(QStringLiteral("prop:when"));
        QVERIFY(when);
        QCOMPARE(when->date(), QDate(2024, 5, 1));
        const int before = set.size();
        emit when->editingFinished();
        QCOMPARE(set.size(), before);
        when->setDate(QDate(2024, 5, 2));
        emit when->editingFinished();
        QCOMPARE(set.last().at(1).toString(), QStringLiteral("2024-05-02 14:30"));

        auto *title = panel.findChild<QLineEdit *>(QStringLiteral("prop:title"));
        QVERIFY(title);
        title->setText(QStringLiteral("Novo"));
        emit title->editingFinished();
        QCOMPARE(set.last().at(0).toString(), QStringLiteral("title"));
        QCOMPARE(set.last().at(1).toString(), QStringLiteral("Novo"));

        QSignalSpy removed(&panel, &PropertiesNotePanel::removePropertyRequested);
        panel.findChild<QToolButton *>(QStringLiteral("propDel:title"))->click();
        QCOMPARE(removed.last().first().toString(), QStringLiteral("title"));

        // Emptying the type removes it; retyping the same type asks nothing.
        type->setEditText(QStringLiteral("aula"));
        const int count = set.size();
        emit type->lineEdit()->editingFinished();
        QCOMPARE(set.size(), count);
        type->setEditText(QString());
        emit type->lineEdit()->editingFinished();
        QCOMPARE(removed.last().first().toString(), QStringLiteral("type"));
    }

    void declaredSelectField()
    {
        PropertiesNotePanel panel;
        notetypes::Field status;
        status.name = QStringLiteral("Status");
        status.kind = proptype::Select;
        status.options = {QStringLiteral("a"), QStringLiteral("b")};
        panel.setTypeFields({status});
        panel.setNoteText(QStringLiteral("---\nstatus: b\n---\n"));
        auto *combo = panel.findChild<QComboBox *>(QStringLiteral("prop:status"));
        QVERIFY(combo && !combo->isEditable());
        QCOMPARE(combo->itemText(0), QString());
        QCOMPARE(combo->currentText(), QStringLiteral("b"));
        QSignalSpy set(&panel, &PropertiesNotePanel::setPropertyRequested);
        combo->setCurrentIndex(0);
        QCOMPARE(set.last().at(1).toString(), QString());

        auto *apply = panel.findChild<QPushButton *>(QStringLiteral("propsApplyTemplateBtn"));
        QVERIFY(apply->isHidden());
        panel.setTemplatePath(QStringLiteral("Modelos/t.md"));
        QVERIFY(!apply->isHidden());
        panel.setTemplatePath(QString());
        QVERIFY(apply->isHidden());
    }

    void themeRow()
    {
        PropertiesNotePanel panel;
        panel.setThemes({{QStringLiteral("serif-book"), QStringLiteral("Serifado (Livro)")}});
        panel.setNoteText(QStringLiteral("body only\n"));
        auto *combo = panel.findChild<QComboBox *>(QStringLiteral("propsThemeCombo"));
        auto *custom = panel.findChild<QToolButton *>(QStringLiteral("propsThemeCustomBtn"));
        QCOMPARE(combo->currentText(), QStringLiteral("(segue o aplicativo)"));
        QVERIFY(!custom->isEnabled());
        QSignalSpy theme(&panel, &PropertiesNotePanel::setThemeRequested);
        emit combo->activated(0);
        QCOMPARE(theme.size(), 1);
        QCOMPARE(theme.last().first().toString(), QString());

        panel.setNoteText(QStringLiteral("---\ntheme: nowhere\n---\n"));
        QCOMPARE(combo->currentText(), QStringLiteral("nowhere"));
        QVERIFY(custom->isEnabled());
        auto *hint = panel.findChild<QLabel *>(QStringLiteral("propsThemeHint"));
        QVERIFY(hint->isHidden());
        panel.setMissingTheme(QStringLiteral("nowhere"));
        QVERIFY(!hint->isHidden());
        QVERIFY(hint->text().contains(QStringLiteral("\"nowhere\" não encontrado")));
        QSignalSpy list(&panel, &PropertiesNotePanel::openThemeListRequested);
        emit hint->linkActivated(QStringLiteral("#temas"));
        QCOMPARE(list.size(), 1);
    }
};

QTEST_MAIN(TestPropertiesNotePanel)
#include "tst_propertiesnotepanel.moc"
