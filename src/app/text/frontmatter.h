#pragma once

#include "app/text/proptype.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

// The property block at the head of a note ("---" ... "---"), read and edited line by
// line so that an edit touches only the lines of the property it changes.
// Works on texts only; reading and writing note files is the caller's business.
namespace frontmatter {

struct Property
{
    QString key;
    QString value;
    proptype::Type type = proptype::Text;
};

struct Document
{
    bool present = false;
    QList<Property> properties;
    QStringList lines;
    QString body;
    QString closingLine;
};

Document parse(const QString &text);
QString value(const QString &text, const QString &key);
QString typeOf(const QString &text);
QList<Property> properties(const QString &text);
QStringList keys(const QString &text);
QStringList listValueOf(const QString &text, const QString &key);
QStringList listValue(const QString &text, const QString &key);
QString split(const QString &text, QString *body = nullptr);
int blockLineCount(const QString &text);
proptype::Type guessType(const QString &rawValue);
QString quoteScalar(const QString &value);
// The locale a note is written in: the first of "lang", "language" and "idioma" that names a
// language, else the default locale.
QLocale documentLocale(const QString &text);

// Edits return the new note text, or the text unchanged when the edit is refused.
QString setValue(const QString &text, const QString &key, const QString &value);
QString setValues(const QString &text, const QString &key, const QStringList &values);
QString setList(const QString &text, const QString &key, const QStringList &lines);
QString removeKey(const QString &text, const QString &key);

} // namespace frontmatter
