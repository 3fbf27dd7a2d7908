#include "app/config/appconfig.h"
#include "app/core/editorservices.h"
#include "editors/code/codeeditorsettingssource.h"
#include "editors/markdown/markdownhost.h"

#include <QtTest>

// The editors' settings seams follow the configuration document.
class TestEditorServices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qputenv("ORVELLE_PROFILE_DIR", m_profile.path().toUtf8());
        QCoreApplication::setApplicationName(QStringLiteral("Orvelle"));
        editorservices::install();
    }

    void followsConfiguration()
    {
        QSignalSpy mdChanged(&MarkdownHost::instance(), &MarkdownHost::configChanged);
        AppConfig::instance().setIndentation(false, 7);
        QCOMPARE(CodeEditorSettingsSource::instance().settings().config.indentWidth, 7);
        QVERIFY(mdChanged.count() >= 1);
        AppConfig::instance().setStickyScroll(false);
        QCOMPARE(MarkdownHost::instance().config(QStringLiteral("stickyScroll"), true).toBool(),
                 false);
        AppConfig::instance().setStickyScroll(true);
        QCOMPARE(MarkdownHost::instance().config(QStringLiteral("stickyScroll"), false).toBool(),
                 true);
    }

private:
    QTemporaryDir m_profile;
};

QTEST_MAIN(TestEditorServices)
#include "tst_editorservices.moc"
