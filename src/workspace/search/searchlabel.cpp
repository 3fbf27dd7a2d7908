#include "workspace/search/searchlabel.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString trLabel(const char *text)
{
    return QCoreApplication::translate("SearchLabel", text);
}

QJsonObject objectOf(const QString &line)
{
    const QJsonDocument doc = QJsonDocument::fromJson(line.trimmed().toUtf8());
    return doc.isObject() ? doc.object() : QJsonObject();
}

} // namespace

int SearchLabel::bundleKindOf(const QString &segment)
{
    if (segment.endsWith(QLatin1String(".zut"), Qt::CaseInsensitive))
        return 1;
    if (segment.endsWith(QLatin1String(".zub"), Qt::CaseInsensitive))
        return 2;
    if (segment.endsWith(QLatin1String(".zud"), Qt::CaseInsensitive))
        return 3;
    return 0;
}

SearchLabel SearchLabel::forPath(const QString &path)
{
    SearchLabel result;
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    result.container = p;

    qsizetype pos = 0;
    const qsizetype n = p.size();
    while (pos < n) {
        while (pos < n && p.at(pos) == QLatin1Char('/'))
            ++pos;
        if (pos >= n)
            break;
        qsizetype end = p.indexOf(QLatin1Char('/'), pos);
        if (end < 0)
            end = n;
        const int bundle = bundleKindOf(p.mid(pos, end - pos));
        if (bundle != 0) {
            result.kind = bundle;
            result.container = p.left(end);
            break;
        }
        pos = end;
    }
    if (result.kind == 0) {
        const QString name = p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        const QString suffix = dot < 0 ? QString() : name.mid(dot + 1).toLower();
        if (suffix == QLatin1String("zuc"))
            result.kind = 4;
        else if (suffix == QLatin1String("zuh"))
            result.kind = 5;
        else if (suffix == QLatin1String("zus") || suffix == QLatin1String("zush"))
            result.kind = 6;
        else if (suffix == QLatin1String("zue") || suffix == QLatin1String("zusm"))
            result.kind = 7;
    }
    switch (result.kind) {
    case 1:
        result.label = trLabel("Tarefas");
        result.icon = QStringLiteral("task--plus");
        break;
    case 2:
        result.label = trLabel("Blocos");
        result.icon = QStringLiteral("notebook");
        break;
    case 3:
        result.label = trLabel("Tabela personalizada");
        result.icon = QStringLiteral("table");
        break;
    case 4:
        result.label = trLabel("Banco de dados");
        result.icon = QStringLiteral("database");
        break;
    case 5:
        result.label = trLabel("Teste de API");
        result.icon = QStringLiteral("globe");
        break;
    case 6:
        result.label = trLabel("SSH");
        result.icon = QStringLiteral("application-terminal");
        break;
    case 7:
        result.label = trLabel("Markdown seguro");
        result.icon = QStringLiteral("lock");
        break;
    default:
        result.icon = QStringLiteral("document-text");
        break;
    }
    return result;
}

QString SearchLabel::fieldOf(const QString &line, const QString &key)
{
    return objectOf(line).value(key).toString();
}

QString SearchLabel::firstRowValue(const QString &line)
{
    const QJsonObject cells = objectOf(line).value(QLatin1String("v")).toObject();
    for (auto it = cells.constBegin(); it != cells.constEnd(); ++it) {
        if (it.value().isString() && !it.value().toString().isEmpty())
            return it.value().toString();
    }
    return {};
}

QString SearchLabel::plainHitText(const QString &rel, const QString &line)
{
    const QString trimmed = line.trimmed();
    return rel.isEmpty() ? trimmed : QStringLiteral("%1: %2").arg(rel, trimmed);
}

QString SearchLabel::hitText(const SearchLabel &label, const QString &rel, const QString &line)
{
    switch (label.kind) {
    case 1: {
        if (rel == QLatin1String("tasks.ndjson")) {
            const QString title = fieldOf(line, QStringLiteral("title"));
            if (!title.isEmpty())
                return trLabel("Tarefa: %1").arg(title);
        } else if (rel == QLatin1String("statuses.ndjson")) {
            const QString name = fieldOf(line, QStringLiteral("name"));
            if (!name.isEmpty())
                return trLabel("Status: %1").arg(name);
        } else if (rel == QLatin1String("tags.ndjson")) {
            const QString name = fieldOf(line, QStringLiteral("name"));
            if (!name.isEmpty())
                return trLabel("Etiqueta: %1").arg(name);
        }
        return plainHitText(rel, line);
    }
    case 3: {
        if (rel == QLatin1String("columns.ndjson")) {
            const QString name = fieldOf(line, QStringLiteral("name"));
            if (!name.isEmpty())
                return trLabel("Coluna: %1").arg(name);
        } else if (rel == QLatin1String("rows.ndjson")) {
            const QString first = firstRowValue(line);
            if (!first.isEmpty())
                return trLabel("Linha: %1").arg(first);
        }
        return plainHitText(rel, line);
    }
    case 2:
        return plainHitText(rel, line);
    default:
        return line.trimmed();
    }
}
