#include "app/config/appconfig.h"
#include "app/runtime/askaction.h"
#include "app/config/featureprofiledialog.h"
#include "app/config/features.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QtTest>

class TestFeatures : public QObject
{
    Q_OBJECT

    QTemporaryDir m_profile;

    static void setAll(bool on)
    {
        AppConfig &c = AppConfig::instance();
        c.beginUpdate();
        for (int i = 0; i < features::kCount; ++i)
            c.setFeatureEnabled(static_cast<Feature>(i), on);
        c.endUpdate();
    }

private slots:
    void initTestCase()
    {
        qputenv("ORVELLE_PROFILE_DIR", m_profile.path().toUtf8());
        QCoreApplication::setApplicationName(QStringLiteral("Orvelle"));
        QCoreApplication::setOrganizationName(QStringLiteral("Orvelle"));
    }

    void groups()
    {
        QCOMPARE(features::groupForFile(QStringLiteral("Relatório.ZUC")), Feature::Databases);
        QCOMPARE(features::groupForFile(QStringLiteral("servidor.zush")), Feature::Ssh);
        QCOMPARE(features::groupForFile(QStringLiteral("Quadro.zut")), Feature::Tasks);
        QCOMPARE(features::groupForFile(QStringLiteral("orvelle://dbobject?x=1")),
                 Feature::Databases);
        QVERIFY(!features::groupForFile(QStringLiteral("ORVELLE://dbobject?x=1")).has_value());
        QVERIFY(!features::groupForFile(QStringLiteral("nota.md")).has_value());
        setAll(false);
        QVERIFY(features::isEnabledByName(QStringLiteral("script.sql")));
        QVERIFY(!features::isEnabledByName(QStringLiteral("a.canvas")));
        setAll(true);
        QCOMPARE(features::label(Feature::Sync), QStringLiteral("Sincronização (Orvelle Sync)"));
        QCOMPARE(QLatin1String(features::all()[9].key), QLatin1String("featureSync"));
    }

    void bindVisible()
    {
        features::bindVisible(static_cast<QAction *>(nullptr), Feature::Tasks);
        auto *action = new QAction;
        features::bindVisible(action, Feature::Tasks);
        QVERIFY(action->isVisible());
        AppConfig::instance().setFeatureEnabled(Feature::Tasks, false);
        QVERIFY(!action->isVisible());
        delete action; // a destroyed action is no longer updated
        AppConfig::instance().setFeatureEnabled(Feature::Tasks, true);
    }

    void profileDialog()
    {
        setAll(true);
        AppConfig::instance().setFeatureEnabled(Feature::Bases, false);
        AppConfig::instance().setFeatureEnabled(Feature::Sync, false);
        QSignalSpy changed(&AppConfig::instance(), &AppConfig::changed);
        {
            FeatureProfileDialog dialog;
            auto *data = dialog.findChild<QCheckBox *>(QStringLiteral("featureGroup1"));
            auto *tasks = dialog.findChild<QCheckBox *>(QStringLiteral("featureGroup3"));
            QVERIFY(tasks->isChecked()); // partly on shows as ticked
            data->setChecked(false);
            dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        }
        QCOMPARE(changed.count(), 1);
        QVERIFY(!features::isEnabled(Feature::Databases));
        QVERIFY(!features::isEnabled(Feature::HttpTester));
        QVERIFY(!features::isEnabled(Feature::Ssh));
        QVERIFY(features::isEnabled(Feature::Bases));
        QVERIFY(!features::isEnabled(Feature::Sync));
        changed.clear();
        {
            FeatureProfileDialog dialog;
            dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        }
        QCOMPARE(changed.count(), 0); // nothing touched, nothing written
    }

    void askActionKeys_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("destructive enter") << 1 << int(Qt::Key_Return) << false;
        QTest::newRow("ordinary enter") << 0 << int(Qt::Key_Return) << true;
        QTest::newRow("ordinary escape") << 0 << int(Qt::Key_Escape) << false;
        QTest::newRow("destructive escape") << 1 << int(Qt::Key_Escape) << false;
    }

    void askActionKeys()
    {
        QFETCH(int, kind);
        QFETCH(int, key);
        QFETCH(bool, confirmed);
        QMessageBox *box = askaction::makeBox(nullptr,
                                              QStringLiteral("Remover"),
                                              QStringLiteral("Remover a nota?"),
                                              QStringLiteral("Remover"),
                                              kind,
                                              QMessageBox::Question);
        QTimer::singleShot(0, box, [box, key] {
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key(key));
        });
        QCOMPARE(askaction::exec(box), confirmed);
    }

    void askActionBoxDestroyedWhileRunning()
    {
        auto *parent = new QWidget;
        QMessageBox *box = askaction::makeBox(parent,
                                              QStringLiteral("t"),
                                              QStringLiteral("x"),
                                              QStringLiteral("Fazer"),
                                              askaction::Ordinary,
                                              QMessageBox::Question);
        QTimer::singleShot(0, parent, [parent] { delete parent; });
        QVERIFY(!askaction::exec(box));
    }
};

QTEST_MAIN(TestFeatures)
#include "tst_features.moc"
