#include "window/links/applinks.h"

#include "settings/settingspages.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace applinks {

namespace {

Link failed(Error error)
{
    Link link;
    link.error = error;
    return link;
}

Link ok(Action action, const QString &argument)
{
    Link link;
    link.action = action;
    link.argument = argument;
    return link;
}

QString trimSlashes(QString path)
{
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

} // namespace

QStringList newTypes()
{
    return {QStringLiteral("md"),
            QStringLiteral("zuh"),
            QStringLiteral("zus"),
            QStringLiteral("zuc"),
            QStringLiteral("zut"),
            QStringLiteral("zub"),
            QStringLiteral("canvas")};
}

bool isAppLink(const QString &text)
{
    return text.trimmed().startsWith(QLatin1String("orvelle:"), Qt::CaseInsensitive);
}

QString canonicalName(const settingspages::NameTable &table, const QString &text)
{
    const QString key = text.trimmed().toLower();
    for (const auto &row : table) {
        if (key == row.first || key == row.second)
            return row.first;
    }
    return QString();
}

Link parse(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (!isAppLink(trimmed))
        return failed(Error::NotAppLink);
    const QUrl url(trimmed, QUrl::TolerantMode);
    const QString host = url.host(QUrl::FullyDecoded).toLower();
    const QString path = trimSlashes(url.path(QUrl::FullyDecoded));
    const QUrlQuery query(url);

    if (host == QLatin1String("settings")) {
        const QString page = canonicalName(settingspages::pageTable(), path);
        return page.isEmpty() ? failed(Error::UnknownSettingsPage) : ok(Action::Settings, page);
    }
    if (host == QLatin1String("help")) {
        QString topic = path.isEmpty() ? url.fragment(QUrl::FullyDecoded) : path;
        topic = topic.trimmed().toLower();
        static const QRegularExpression topicPattern(QStringLiteral("^[a-z0-9-]+$"));
        if (!topicPattern.match(topic).hasMatch())
            return failed(Error::BadHelpTopic);
        return ok(Action::Help, topic);
    }
    if (host == QLatin1String("wizard")) {
        const QString wizard = canonicalName(settingspages::wizardTable(), path);
        return wizard.isEmpty() ? failed(Error::UnknownWizard) : ok(Action::Wizard, wizard);
    }
    if (host == QLatin1String("open")) {
        QString file = query.queryItemValue(QStringLiteral("file"), QUrl::FullyDecoded);
        file.replace(QLatin1Char('\\'), QLatin1Char('/'));
        file = file.trimmed();
        const bool absolute = file.startsWith(QLatin1Char('/'))
                              || (file.size() > 1 && file.at(1) == QLatin1Char(':'));
        if (file.isEmpty() || absolute
            || file.split(QLatin1Char('/')).contains(QStringLiteral("..")))
            return failed(Error::BadFilePath);
        return ok(Action::Open, file);
    }
    if (host == QLatin1String("new")) {
        const QString type
            = query.queryItemValue(QStringLiteral("type"), QUrl::PrettyDecoded).trimmed().toLower();
        if (!newTypes().contains(type))
            return failed(Error::UnknownType);
        return ok(Action::New, type);
    }
    return failed(Error::UnknownTarget);
}

QString promptText()
{
    const QStringList lines = {
        QStringLiteral("App links: when the user needs a Orvelle screen, give a Markdown link to a "
                       "orvelle:// address instead of describing the menu path, for example [AI "
                       "settings](orvelle://settings/ai). Nothing opens until the user clicks it. "
                       "Valid addresses:"),
        QStringLiteral("- orvelle://settings/<%1>"),
        QStringLiteral("- orvelle://help/<anchor> (an anchor from the Help index)"),
        QStringLiteral("- orvelle://wizard/<%2> (set up AI step by step, connect a cloud AI "
                       "provider, clone a Git repository, import from another app)"),
        QStringLiteral("- orvelle://open?file=<path relative to the folder>"),
        QStringLiteral("- orvelle://new?type=<%3> (a new note, HTTP test, SSH connection, database "
                       "connection, task board, notebook or canvas)"),
        QStringLiteral("Any other orvelle:// address is ignored."),
    };
    return lines.join(QLatin1Char('\n'))
        .arg(settingspages::pageNames().join(QLatin1Char('|')),
             settingspages::wizardNames().join(QLatin1Char('|')),
             newTypes().join(QLatin1Char('|')));
}

} // namespace applinks
