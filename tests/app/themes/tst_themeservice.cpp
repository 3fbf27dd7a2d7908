#include "app/config/appconfig.h"
#include "app/themes/appstyle.h"
#include "app/config/fontconfig.h"
#include "app/config/fonts.h"
#include "app/store/store.h"
#include "app/themes/themeservice.h"
#include "app/themes/markdownstyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest>

// Runs on the process-wide configuration, on a profile in a temporary folder.
class TestThemeService : public QObject
{
    Q_OBJECT

    QTemporaryDir m_profile;
    QString m_shots;

    QWidget *sampleWindow()
    {
        auto *w = new QWidget;
        w->resize(360, 220);
        auto *layout = new QVBoxLayout(w);
        layout->addWidget(new QLabel(QStringLiteral("Orvelle — tema")));
        auto *edit = new QLineEdit(QStringLiteral("campo de texto"));
        layout->addWidget(edit);
        auto *check = new QCheckBox(QStringLiteral("Opção marcada"));
        check->setChecked(true);
        layout->addWidget(check);
        auto *tree = new QTreeWidget;
        tree->setHeaderLabel(QStringLiteral("Arquivos"));
        tree->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("nota.md")}));
        layout->addWidget(tree);
        auto *button = new QPushButton(QStringLiteral("Salvar"));
        button->setProperty("zuRole", QStringLiteral("primary"));
        layout->addWidget(button);
        return w;
    }

    void shot(QWidget *w, const QString &name)
    {
        if (m_shots.isEmpty())
            return;
        QVERIFY(w->grab().save(m_shots + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

private slots:
    void initTestCase()
    {
        qputenv("ORVELLE_PROFILE_DIR", m_profile.path().toUtf8());
        QCoreApplication::setApplicationName(QStringLiteral("Orvelle"));
        QCoreApplication::setOrganizationName(QStringLiteral("Orvelle"));
        m_shots = qEnvironmentVariable("ORVELLE_SCREENSHOT_DIR");
        if (!m_shots.isEmpty())
            QDir().mkpath(m_shots);
        fonts::loadStartupFonts();
        QApplication::setStyle(appstyle::createStyle());
        ThemeService::instance().installApplicationTheme();
    }

    void modeNames()
    {
        QCOMPARE(ThemeService::modeName(9), QStringLiteral("light"));
        QCOMPARE(ThemeService::modeFromName(QStringLiteral("Dark")), -1);
        QCOMPARE(ThemeService::modeFromName(QStringLiteral("dracula")), 4);
        QVERIFY(ThemeService::isDarkMode(2, 1));
        QVERIFY(!ThemeService::isDarkMode(2, 0));
    }

    void paletteRules()
    {
        QMap<QString, QString> map{{QStringLiteral("accent"), QStringLiteral("#ff0000")},
                                   {QStringLiteral("text"), QStringLiteral("#123456")},
                                   {QStringLiteral("baseBg"), QStringLiteral("#80ffffff")}};
        const ThemePalette p = ThemePalette::fromMap(map, true);
        const ThemePalette dark = ThemePalette::forMode(1, QColor());
        QCOMPARE(p.color(ThemePalette::Accent), QColor(QStringLiteral("#ff0000")));
        QCOMPARE(p.color(ThemePalette::BaseBg), dark.color(ThemePalette::BaseBg));
        QCOMPARE(p.color(ThemePalette::IconTint), QColor(QStringLiteral("#123456")));
        QCOMPARE(p.color(ThemePalette::WindowBg), dark.color(ThemePalette::WindowBg));

        const ThemePalette custom = ThemePalette::forMode(2, QColor());
        const QColor accent(9, 105, 218);
        QCOMPARE(custom.color(ThemePalette::Accent), accent);
        QCOMPARE(custom.color(ThemePalette::SelectionBg), appstyle::mix(Qt::white, accent, 0.25));
        QCOMPARE(custom.color(ThemePalette::SelectionText), appstyle::mix(accent, Qt::black, 0.45));

        // Dark mode: panel equals base, so the disabled field colour is derived.
        QVERIFY(appstyle::disabledFieldBg(dark) != dark.color(ThemePalette::PanelBg));
        QVERIFY(
            appstyle::contrast(appstyle::disabledFieldBg(dark), dark.color(ThemePalette::BaseBg))
            >= 1.25);
    }

    void styleSheetPlaceholders()
    {
        const ThemePalette light = ThemePalette::forMode(0, QColor());
        const QString sheet = appstyle::styleSheet(light);
        QVERIFY(!sheet.isEmpty());
        QVERIFY(!sheet.contains(QLatin1Char('@')));
        QVERIFY(!sheet.contains(QLatin1String("Pressed")));
        QVERIFY(sheet.contains(QLatin1String(":/icons/check-on-accent.svg")));
        const QPalette pal = appstyle::palette(light);
        QCOMPARE(pal.color(QPalette::LinkVisited), light.color(ThemePalette::IconTint));
        QCOMPARE(pal.color(QPalette::Disabled, QPalette::Text), light.color(ThemePalette::DimText));
    }

    void styleHidesDialogButtonIcons()
    {
        QCOMPARE(QApplication::style()->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons), 0);
    }

    void resolvesKeys()
    {
        AppConfig &cfg = AppConfig::instance();
        ThemeService &ts = ThemeService::instance();
        const ThemePalette nord = ts.themeColors(QStringLiteral("nord"));
        QVERIFY(nord.dark);
        QVERIFY(!ts.themeColors(QStringLiteral("one-light")).dark);
        QCOMPARE(ts.themeColors(QStringLiteral("dark")), [] {
            ThemePalette p = ThemePalette::forMode(1, QColor());
            p.dark = true;
            return p;
        }());
        cfg.setTheme(QStringLiteral("nord"), cfg.themeAccent);
        QCOMPARE(ts.themeColors(QStringLiteral("no-such-theme")), nord);
        cfg.setTheme(QStringLiteral("no-such-theme"), QColor(QStringLiteral("#aa0000")));
        const ThemePalette fallback = ts.themeColors(QString());
        QVERIFY(!fallback.dark);
        QCOMPARE(fallback, [] {
            ThemePalette p = ThemePalette::forMode(0, QColor());
            return p;
        }());
        cfg.setTheme(QStringLiteral("light"), QColor());
    }

    void switchingRepaintsOpenWindows()
    {
        AppConfig &cfg = AppConfig::instance();
        std::unique_ptr<QWidget> w(sampleWindow());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const QStringList keys = {QStringLiteral("light"),
                                  QStringLiteral("dark"),
                                  QStringLiteral("dracula"),
                                  QStringLiteral("nord"),
                                  QStringLiteral("rose-pine-dawn")};
        QSignalSpy fontSpy(&FontConfig::instance(), &FontConfig::changed);
        for (const QString &key : keys) {
            cfg.setTheme(key, cfg.themeAccent);
            QCoreApplication::processEvents();
            const ThemePalette expected = ThemeService::instance().themeColors(key);
            QCOMPARE(QApplication::palette().color(QPalette::Window),
                     expected.color(ThemePalette::WindowBg));
            QCOMPARE(w->palette().color(QPalette::Window), expected.color(ThemePalette::WindowBg));
            QCOMPARE(FontConfig::instance().appDark(), expected.dark);
            QCOMPARE(MarkdownStyle::instance().isDark(), expected.dark);
            const QImage img = w->grab().toImage();
            QCOMPARE(QColor(img.pixel(2, 2)), expected.color(ThemePalette::WindowBg));
            shot(w.get(), QStringLiteral("theme-") + key);
        }
        QVERIFY(fontSpy.count() >= 1);
        cfg.setTheme(QStringLiteral("light"), QColor());
    }

    void generalChromeForDialogs()
    {
        std::unique_ptr<QWidget> host(new QWidget);
        host->setStyleSheet(QStringLiteral("QWidget { background: red; }"));
        auto *dialog = new QDialog(host.get());
        ThemeService::instance().attachGeneralChrome(dialog);
        ThemeService::instance().attachGeneralChrome(dialog);
        QVERIFY(dialog->property("zuGeneralChromeSet").toBool());
        const QString sheet = dialog->styleSheet();
        QVERIFY(sheet.contains(QLatin1String("QMenu")));
        AppConfig::instance().setTheme(QStringLiteral("dracula"), QColor());
        QVERIFY(dialog->styleSheet() != sheet);
        AppConfig::instance().setTheme(QStringLiteral("light"), QColor());

        QDialog plain;
        ThemeService::instance().applyGeneralChrome(&plain);
        QVERIFY(plain.styleSheet().isEmpty());
    }

    void shippedFontsAreAvailable()
    {
        QVERIFY(fonts::ensureBundledFont(QStringLiteral("  cascadia mono ")));
        QVERIFY(fonts::ensureBundledFont(QStringLiteral("Inter")));
        QVERIFY(!fonts::ensureBundledFont(QStringLiteral("Comic Sans")));
        const QFontInfo mono(QFont(QStringLiteral("Cascadia Mono")));
        QCOMPARE(mono.family(), QStringLiteral("JetBrains Mono"));
        QVERIFY(QFontInfo(fonts::monospaceFont(10)).fixedPitch());
        QVERIFY(fonts::defaultMonospaceFamily().startsWith(
            QLatin1String("'Cascadia Mono', 'Consolas'")));
        QVERIFY(fonts::defaultMonospaceFamily().endsWith(QLatin1String("monospace")));
        QCOMPARE(FontConfig::instance().font().family(), QStringLiteral("Cascadia Mono"));
        QCOMPARE(MarkdownStyle::instance().font.family(), QStringLiteral("Inter"));
    }

    void editorColoursFollowTheApplication()
    {
        FontConfig &fc = FontConfig::instance();
        QVERIFY(!fc.isCustom());
        fc.setAppDark(false);
        QSignalSpy spy(&fc, &FontConfig::changed);
        fc.setAppDark(true);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(fc.textColor(2), QColor(0xd4, 0xd4, 0xd4));
        fc.setAppDark(false);
        fc.setTextColor(QColor(0, 0, 0)); // equal to the automatic colour: no change
        QVERIFY(!fc.isCustom());
        fc.setTextColor(QColor(0x33, 0x33, 0x33));
        QVERIFY(fc.isCustom());
        spy.clear();
        fc.setAppDark(true);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(fc.textColor(2), QColor(0x33, 0x33, 0x33));
        fc.setTextColor(QColor(0, 0, 0)); // back to the built-in light combination
        QVERIFY(!fc.isCustom());
        fc.setAppDark(false);
    }
};

QTEST_MAIN(TestThemeService)
#include "tst_themeservice.moc"
