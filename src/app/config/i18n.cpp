#include "app/config/i18n.h"

#include "app/config/pluraltranslator.h"
#include "app/store/apppaths.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace i18n {

QList<Language> languages()
{
    return {
        {QStringLiteral("pt_BR"), QStringLiteral("Português (Brasil)")},
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("es"), QStringLiteral("Español")},
        {QStringLiteral("de"), QStringLiteral("Deutsch")},
        {QStringLiteral("fr"), QStringLiteral("Français")},
        {QStringLiteral("ja"), QStringLiteral("日本語")},
        {QStringLiteral("zh"), QStringLiteral("简体中文")},
        {QStringLiteral("it"), QStringLiteral("Italiano")},
        {QStringLiteral("ko"), QStringLiteral("한국어")},
        {QStringLiteral("ru"), QStringLiteral("Русский")},
    };
}

namespace {

// QScintilla's own files do not translate its context menu; its entries are the same
// texts as those of Qt's text widgets, which Qt's files translate.
class EditorMenuTranslator : public QTranslator
{
public:
    QString translate(const char *context,
                      const char *sourceText,
                      const char *disambiguation,
                      int n) const override
    {
        if (qstrcmp(context, "QsciScintilla") != 0)
            return QString();
        const QString text
            = QCoreApplication::translate("QWidgetTextControl", sourceText, disambiguation, n);
        return text == QLatin1String(sourceText) ? QString() : text;
    }
    bool isEmpty() const override { return false; }
};

// Beside the program first (a portable copy may carry its own), then Qt's folder.
bool loadBeside(QTranslator &translator, const QString &name, const QString &i18nDir)
{
    return translator.load(name, i18nDir)
           || translator.load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

} // namespace

void installTranslators(const QString &language)
{
    static QTranslator qtTranslator;
    static QTranslator editorTranslator;
    static PluralTranslator appTranslator;
    static EditorMenuTranslator editorMenuTranslator;
    for (QTranslator *t : {static_cast<QTranslator *>(&qtTranslator), &editorTranslator,
                           static_cast<QTranslator *>(&appTranslator),
                           static_cast<QTranslator *>(&editorMenuTranslator)})
        QCoreApplication::removeTranslator(t);
    const QString i18nDir = apppaths::appDir() + QStringLiteral("/i18n");
    const QString localeName = language == QLatin1String("zh") ? QStringLiteral("zh_CN") : language;
    if (loadBeside(qtTranslator, QStringLiteral("qtbase_") + localeName, i18nDir))
        QCoreApplication::installTranslator(&qtTranslator);
    // The code editor's context menu comes from QScintilla, whose files are named in lower case.
    if (loadBeside(editorTranslator, QStringLiteral("qscintilla_") + localeName.toLower(), i18nDir))
        QCoreApplication::installTranslator(&editorTranslator);
    QCoreApplication::installTranslator(&editorMenuTranslator);
    if (appTranslator.load(QStringLiteral("orvelle_") + language, i18nDir))
        QCoreApplication::installTranslator(&appTranslator);
}

} // namespace i18n
