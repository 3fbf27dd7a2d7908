#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// What the desktop sticky notes keep between runs, as pure functions over values: the note
// and store records, their JSON text in the setting "stickyNotes", the one-line syntax of
// checklist items and the colour theme a note colour stands for.
namespace stickynotes {

// The application setting that holds the whole store.
inline constexpr char kSettingKey[] = "stickyNotes";
inline constexpr int kMinSide = 120;

struct Note
{
    QString id;
    QString text;
    int x = 80;
    int y = 80;
    int w = 260;
    int h = 260; // the expanded height, also while collapsed
    QString color = QStringLiteral("yellow");
    bool collapsed = false;
};

struct Snapshot
{
    int version = 1;
    bool visible = true;
    QList<Note> notes;
};

struct Theme
{
    QString name;
    QString background;
    QString header;
    QString textColor;
};

// Never fails: what is not a JSON object gives the default snapshot.
Snapshot parse(const QByteArray &json);
QByteArray serialize(const Snapshot &snapshot);
QString newId();

QString checklistLine(bool checked, const QString &text);
bool parseChecklistLine(const QString &line, bool *checked = nullptr, QString *text = nullptr);
bool parseCheckBox(const QString &line, int position, bool *checked = nullptr);
// Whether typing a blank after this text (from the line start) makes the line an item.
bool isChecklistTrigger(const QString &beforeCursor, bool *checked = nullptr);

QString lighten(const QString &color, double factor);
Theme themeFromHex(const QString &name, const QString &color);
QList<Theme> themes();
Theme themeFor(const QString &color);

} // namespace stickynotes
