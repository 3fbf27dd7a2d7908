#pragma once

#include <QString>
#include <QStringConverter>
#include <QtPlugin>

// What the status bar and the window's editor commands need of a text editor.
// Line ending codes: 0 CR LF, 1 LF, 2 CR.
class TextSurface
{
public:
    virtual ~TextSurface() = default;

    virtual void caretPosition(int *line, int *column) const = 0;
    virtual int lineCount() const = 0;
    virtual void goToLine(int line) = 0;
    virtual bool hasSelection() const = 0;
    virtual void selectionStats(int *characters, int *lines) const = 0;
    virtual QStringConverter::Encoding encoding() const = 0;
    virtual bool hasBom() const = 0;
    virtual bool reloadWithEncoding(QStringConverter::Encoding encoding) = 0;
    virtual bool isModified() const = 0;
    virtual void setEncoding(QStringConverter::Encoding encoding) = 0;
    virtual void setBom(bool bom) = 0;
    virtual int lineEnding() const = 0;
    virtual void setLineEnding(int code) = 0;
    virtual QString languageName() const = 0;
    virtual bool canSetLanguage() const = 0;
    virtual void setLanguage(const QString &key) = 0;
};

#define TextSurface_iid "TextSurface"
Q_DECLARE_INTERFACE(TextSurface, TextSurface_iid)
