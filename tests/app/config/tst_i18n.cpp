#include "app/config/i18n.h"

#include <QDialogButtonBox>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include <Qsci/qsciscintilla.h>

// Qt's own texts (standard buttons, the file dialog, the code editor's context menu) follow
// the interface language.
class TestI18n : public QObject
{
    Q_OBJECT

private slots:
    void qtTextsFollowTheInterfaceLanguage()
    {
        i18n::installTranslators(QStringLiteral("pt_BR"));
        QDialogButtonBox box(QDialogButtonBox::Save | QDialogButtonBox::Discard
                             | QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Save)->text().remove('&'), QString("Salvar"));
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text().remove('&'), QString("Cancelar"));
        QVERIFY(!box.button(QDialogButtonBox::Discard)->text().contains("Discard"));

        QsciScintilla editor;
        std::unique_ptr<QMenu> menu(editor.createStandardContextMenu());
        QStringList texts;
        for (QAction *a : menu->actions())
            texts << a->text().remove('&');
        QVERIFY2(texts.contains("Desfazer"), qPrintable(texts.join(", ")));
    }

    void switchingLanguageReplacesTheTranslators()
    {
        i18n::installTranslators(QStringLiteral("pt_BR"));
        i18n::installTranslators(QStringLiteral("en"));
        QDialogButtonBox box(QDialogButtonBox::Save);
        QCOMPARE(box.button(QDialogButtonBox::Save)->text().remove('&'), QString("Save"));
    }
};

QTEST_MAIN(TestI18n)
#include "tst_i18n.moc"
