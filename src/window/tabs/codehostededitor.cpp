#include "window/tabs/codehostededitor.h"

#include "editors/code/codeeditor.h"
#include "editors/code/sci.h"

#include <Qsci/qsciscintillabase.h>

CodeHostedEditor::CodeHostedEditor(CodeEditor *editor)
    : QObject(editor)
    , m_editor(editor)
{}

CodeHostedEditor *CodeHostedEditor::of(CodeEditor *editor)
{
    if (!editor)
        return nullptr;
    if (auto *existing
        = editor->findChild<CodeHostedEditor *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new CodeHostedEditor(editor);
}

QWidget *CodeHostedEditor::editorWidget()
{
    return m_editor;
}

QString CodeHostedEditor::filePath() const
{
    return m_editor->filePath();
}

void CodeHostedEditor::setFilePath(const QString &path)
{
    m_editor->setFilePath(path);
}

QString CodeHostedEditor::workspaceRoot() const
{
    return m_editor->workspaceRoot();
}

QString CodeHostedEditor::displayName() const
{
    return m_editor->displayName();
}

QString CodeHostedEditor::languageLabel() const
{
    const QString name = m_editor->languageName();
    return name.isEmpty() ? tr("Texto") : name;
}

bool CodeHostedEditor::isModified() const
{
    return m_editor->isModified();
}

bool CodeHostedEditor::save()
{
    return m_editor->save();
}

bool CodeHostedEditor::saveAs(const QString &path)
{
    return m_editor->saveAs(path);
}

void CodeHostedEditor::applyLanguageForPath()
{
    m_editor->applyLanguage();
}

void CodeHostedEditor::applyEditorConfig()
{
    m_editor->refreshEditorConfig();
}

QString CodeHostedEditor::allText() const
{
    return m_editor->allText();
}

int CodeHostedEditor::caretLine() const
{
    int line = 0;
    int column = 0;
    m_editor->caretLineColumn(&line, &column);
    return line;
}

void CodeHostedEditor::goToLineColumn(int line, int column)
{
    m_editor->goToLineColumn(line, column);
}

void CodeHostedEditor::ensureLineVisible(int line)
{
    sci::send(m_editor, QsciScintillaBase::SCI_ENSUREVISIBLEENFORCEPOLICY, long(line));
}

void CodeHostedEditor::insertAtCaret(const QString &text)
{
    m_editor->insertAtCaret(text);
}

void CodeHostedEditor::setFocusToEditor()
{
    m_editor->setFocus(Qt::OtherFocusReason);
}

bool CodeHostedEditor::symbolsOverride(QList<codeoutline::Symbol> *symbols) const
{
    return m_editor->symbolsOverride(symbols);
}

qint64 CodeHostedEditor::caretPosition() const
{
    return sci::send(m_editor, QsciScintillaBase::SCI_GETCURRENTPOS);
}

qint64 CodeHostedEditor::anchorPosition() const
{
    return sci::send(m_editor, QsciScintillaBase::SCI_GETANCHOR);
}

qint64 CodeHostedEditor::firstVisibleLine() const
{
    return sci::send(m_editor, QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
}

qint64 CodeHostedEditor::horizontalOffset() const
{
    return sci::send(m_editor, QsciScintillaBase::SCI_GETXOFFSET);
}

void CodeHostedEditor::setSelection(qint64 anchor, qint64 caret)
{
    sci::send(m_editor, QsciScintillaBase::SCI_SETSEL, long(anchor), long(caret));
}

void CodeHostedEditor::setFirstVisibleLine(qint64 line)
{
    sci::send(m_editor, QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, long(line));
}

void CodeHostedEditor::setHorizontalOffset(qint64 offset)
{
    sci::send(m_editor, QsciScintillaBase::SCI_SETXOFFSET, long(offset));
}

IZoomable *CodeHostedEditor::zoomable()
{
    return m_editor;
}

IPrintable *CodeHostedEditor::printable()
{
    return m_editor;
}

IAiEditTarget *CodeHostedEditor::aiEditTarget()
{
    return m_editor;
}

void CodeHostedEditor::connectChanges(QObject *context,
                                      std::function<void()> cursorMoved,
                                      std::function<void()> textChanged,
                                      std::function<void()> symbolsOverrideChanged)
{
    QObject::connect(m_editor, &CodeEditor::cursorPositionChanged, context, [cursorMoved] {
        if (cursorMoved)
            cursorMoved();
    });
    QObject::connect(m_editor, &CodeEditor::textChanged, context, [textChanged] {
        if (textChanged)
            textChanged();
    });
    QObject::connect(
        m_editor, &CodeEditor::symbolsOverrideChanged, context, [symbolsOverrideChanged] {
            if (symbolsOverrideChanged)
                symbolsOverrideChanged();
        });
}

IHostedEditor *CodeHostedEditor::createSplitView(QWidget *parent)
{
    auto *other = new CodeEditor(parent);
    other->setWorkspaceRoot(m_editor->workspaceRoot());
    other->shareDocumentWith(m_editor);
    return of(other);
}
