#include "capture/stickynotes/stickynotes.h"

#include "window/icons/colorlabels.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <cmath>
#include <limits>

namespace stickynotes {

namespace {

// A whole number in the int range, else the fallback.
int wholeNumber(const QJsonValue &value, int fallback)
{
    if (!value.isDouble())
        return fallback;
    const double d = value.toDouble();
    if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int>::min()
        || d > std::numeric_limits<int>::max())
        return fallback;
    return int(d);
}

Note readNote(const QJsonObject &o)
{
    Note note;
    const QJsonValue id = o.value(QLatin1String("id"));
    note.id = id.isString() ? id.toString() : QString();
    if (note.id.isEmpty())
        note.id = newId();
    const QJsonValue text = o.value(QLatin1String("text"));
    note.text = text.isString() ? text.toString() : QString();
    note.x = wholeNumber(o.value(QLatin1String("x")), 80);
    note.y = wholeNumber(o.value(QLatin1String("y")), 80);
    note.w = qMax(kMinSide, wholeNumber(o.value(QLatin1String("w")), 260));
    note.h = qMax(kMinSide, wholeNumber(o.value(QLatin1String("h")), 260));
    const QJsonValue color = o.value(QLatin1String("color"));
    note.color = color.isString() && !color.toString().isEmpty() ? color.toString()
                                                                 : QStringLiteral("yellow");
    const QJsonValue collapsed = o.value(QLatin1String("collapsed"));
    note.collapsed = collapsed.isBool() && collapsed.toBool();
    return note;
}

int hexChannel(const QString &color, int start)
{
    bool ok = false;
    const int v = color.mid(start, 2).toInt(&ok, 16);
    return ok ? v : 0;
}

} // namespace

Snapshot parse(const QByteArray &json)
{
    Snapshot snapshot;
    if (json.trimmed().isEmpty())
        return snapshot;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return snapshot;
    const QJsonObject root = doc.object();
    if (root.contains(QLatin1String("version")))
        snapshot.version = wholeNumber(root.value(QLatin1String("version")), 1);
    if (root.contains(QLatin1String("visible"))) {
        const QJsonValue visible = root.value(QLatin1String("visible"));
        snapshot.visible = visible.isBool() ? visible.toBool() : true;
    }
    const QJsonArray notes = root.value(QLatin1String("notes")).toArray();
    for (const QJsonValue &v : notes) {
        if (v.isObject())
            snapshot.notes.append(readNote(v.toObject()));
    }
    return snapshot;
}

QByteArray serialize(const Snapshot &snapshot)
{
    QJsonArray notes;
    for (const Note &n : snapshot.notes) {
        QJsonObject o;
        o.insert(QLatin1String("id"), n.id);
        o.insert(QLatin1String("text"), n.text);
        o.insert(QLatin1String("x"), n.x);
        o.insert(QLatin1String("y"), n.y);
        o.insert(QLatin1String("w"), n.w);
        o.insert(QLatin1String("h"), n.h);
        o.insert(QLatin1String("color"), n.color);
        o.insert(QLatin1String("collapsed"), n.collapsed);
        notes.append(o);
    }
    QJsonObject root;
    root.insert(QLatin1String("version"), snapshot.version);
    root.insert(QLatin1String("visible"), snapshot.visible);
    root.insert(QLatin1String("notes"), notes);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString checklistLine(bool checked, const QString &text)
{
    QString line = checked ? QStringLiteral("- [x]") : QStringLiteral("- [ ]");
    if (!text.isEmpty())
        line += QLatin1Char(' ') + text;
    return line;
}

bool parseCheckBox(const QString &line, int position, bool *checked)
{
    if (position < 0 || line.size() < position + 3)
        return false;
    if (line.at(position) != QLatin1Char('[') || line.at(position + 2) != QLatin1Char(']'))
        return false;
    const QChar mark = line.at(position + 1);
    bool on = false;
    if (mark == QLatin1Char(' '))
        on = false;
    else if (mark == QLatin1Char('x') || mark == QLatin1Char('X'))
        on = true;
    else
        return false;
    if (checked)
        *checked = on;
    return true;
}

bool parseChecklistLine(const QString &line, bool *checked, QString *text)
{
    if (!line.startsWith(QLatin1String("- ")))
        return false;
    bool on = false;
    if (!parseCheckBox(line, 2, &on))
        return false;
    if (line.size() != 5 && line.at(5) != QLatin1Char(' '))
        return false;
    if (checked)
        *checked = on;
    if (text)
        *text = line.mid(6);
    return true;
}

bool isChecklistTrigger(const QString &beforeCursor, bool *checked)
{
    QString box = beforeCursor;
    if (box.startsWith(QLatin1String("- ")))
        box = box.mid(2);
    bool on = false;
    if (box == QLatin1String("[]") || box == QLatin1String("[ ]"))
        on = false;
    else if (box == QLatin1String("[x]") || box == QLatin1String("[X]"))
        on = true;
    else
        return false;
    if (checked)
        *checked = on;
    return true;
}

QString lighten(const QString &color, double factor)
{
    if (color.size() != 7 || !color.startsWith(QLatin1Char('#')))
        return color;
    QString out = QStringLiteral("#");
    for (int start : {1, 3, 5}) {
        const int c = hexChannel(color, start);
        const int v = int((255 - c) * factor + c + 0.5);
        out += QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0'));
    }
    return out;
}

Theme themeFromHex(const QString &name, const QString &color)
{
    if (color.size() == 7 && color.startsWith(QLatin1Char('#')))
        return {name, lighten(color, 0.7), lighten(color, 0.45), QStringLiteral("#2B2B2B")};
    return {name, QStringLiteral("#FFF8C4"), QStringLiteral("#FCEE8C"), QStringLiteral("#2B2B2B")};
}

QList<Theme> themes()
{
    QList<Theme> out;
    for (const auto &[name, hex] : colorlabels::palette())
        out.append(themeFromHex(name, hex));
    return out;
}

Theme themeFor(const QString &color)
{
    if (color.startsWith(QLatin1Char('#')))
        return themeFromHex(color, color);
    const QList<Theme> all = themes();
    for (const Theme &t : all) {
        if (t.name == color)
            return t;
    }
    return all.first();
}

} // namespace stickynotes
