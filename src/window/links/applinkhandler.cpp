#include "window/links/applinkhandler.h"

#include "app/files/workspacepath.h"
#include "window/mainwindow.h"

#include <QCoreApplication>
#include <QUrl>
#include <QUrlQuery>

namespace applinkhandler {

namespace {

QString windowText(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

QString notCreatable(const QString &type)
{
    return windowText("Este tipo de arquivo não se cria por link: %1").arg(type);
}

QString outsideFolder(const QString &file)
{
    return windowText("O link aponta para fora da pasta ou para um arquivo que não existe: %1")
        .arg(file);
}

QString queryItem(const QString &text, const QString &key)
{
    return QUrlQuery(QUrl(text.trimmed(), QUrl::TolerantMode))
        .queryItemValue(key, QUrl::FullyDecoded)
        .trimmed();
}

QString lastSegment(const QString &text)
{
    QString path = QUrl(text.trimmed(), QUrl::TolerantMode).path(QUrl::FullyDecoded);
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString runIfOffered(MainWindow *window, WindowCommand command)
{
    if (window->hasCommand(command))
        window->runCommand(command);
    return QString();
}

} // namespace

const QList<CreatableType> &creatableTypes()
{
    static const QList<CreatableType> table = {
        {QStringLiteral("md"), std::nullopt, WindowCommand::NewNote},
        {QStringLiteral("zuh"), Feature::HttpTester, WindowCommand::NewHttpTest},
        {QStringLiteral("zus"), Feature::Ssh, WindowCommand::NewSshConnection},
        {QStringLiteral("zuc"), Feature::Databases, WindowCommand::NewSqlWorkspace},
        {QStringLiteral("zut"), Feature::Tasks, WindowCommand::NewTask},
        {QStringLiteral("zub"), Feature::Blocks, WindowCommand::NewBlocks},
        {QStringLiteral("canvas"), Feature::Canvas, WindowCommand::NewCanvas},
    };
    return table;
}

QString handle(MainWindow *window, const applinks::Link &link)
{
    if (!window)
        return QString();
    switch (link.action) {
    case applinks::Action::Settings:
        if (!window->hasCommand(WindowCommand::ShowSettingsDialog))
            return windowText("As Configurações não estão disponíveis nesta versão.");
        window->runCommand(WindowCommand::ShowSettingsDialog);
        return QString();
    case applinks::Action::Help:
        // The help index has no sections in this build, so no topic can be shown.
        return windowText("A Ajuda não tem a seção “%1”.").arg(link.argument);
    case applinks::Action::Wizard:
        if (link.argument == QLatin1String("clone"))
            return runIfOffered(window, WindowCommand::CloneRepository);
        if (link.argument == QLatin1String("import"))
            return runIfOffered(window, WindowCommand::ImportFromOtherApp);
        return QString();
    case applinks::Action::Open: {
        const QString root = window->rootPath();
        if (root.isEmpty())
            return windowText("Esta janela não tem uma pasta aberta.");
        const QString resolved = workspacepath::resolveInside(root, link.argument, true);
        if (resolved.isEmpty())
            return outsideFolder(link.argument);
        window->openInTab(resolved, false);
        return QString();
    }
    case applinks::Action::New:
        for (const CreatableType &row : creatableTypes()) {
            if (row.type != link.argument)
                continue;
            if (row.feature && !features::isEnabled(*row.feature))
                return windowText("O recurso “%1” está desligado em Configurações → Recursos.")
                    .arg(features::label(*row.feature));
            // A type whose editor this build lacks cannot be made either.
            if (!window->hasCommand(row.command))
                return notCreatable(link.argument);
            window->runCommand(row.command);
            return QString();
        }
        return notCreatable(link.argument);
    case applinks::Action::None:
        break;
    }
    return windowText("Link do Orvelle inválido.");
}

QString follow(MainWindow *window, const QString &text)
{
    const applinks::Link link = applinks::parse(text);
    switch (link.error) {
    case applinks::Error::Ok:
        return handle(window, link);
    case applinks::Error::UnknownSettingsPage:
        return windowText("Seção das Configurações desconhecida: %1").arg(lastSegment(text));
    case applinks::Error::UnknownWizard:
        return QString(); // a wizard this program does not have: nothing to do
    case applinks::Error::UnknownType:
        return notCreatable(queryItem(text, QStringLiteral("type")));
    case applinks::Error::BadFilePath:
        return outsideFolder(queryItem(text, QStringLiteral("file")));
    default:
        return windowText("Link do Orvelle inválido, ignorado: %1").arg(text.trimmed());
    }
}

} // namespace applinkhandler
