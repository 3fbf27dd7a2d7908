#include "tasks/activityhooks.h"
#include "tasks/activityservices.h"

#include <QtTest>

// With the hooks installed, the activity widgets draw the program's own icons.
class TestActivityHooks : public QObject
{
    Q_OBJECT

private slots:
    void iconsComeFromTheIconSet()
    {
        QTemporaryDir profile;
        qputenv("ORVELLE_PROFILE_DIR", profile.path().toUtf8());
        activityhooks::install();
        for (const char *name :
             {"activity-bell", "message-info", "message-warning", "message-error"}) {
            const QIcon icon = activityservices::tinted(QString::fromLatin1(name), QColor(Qt::red));
            QVERIFY2(!icon.isNull(), name);
            QVERIFY(!icon.pixmap(16, 16).isNull());
        }
        QVERIFY(!activityservices::icon(QStringLiteral("activity-bell")).isNull());
    }
};

QTEST_MAIN(TestActivityHooks)
#include "tst_activityhooks.moc"
