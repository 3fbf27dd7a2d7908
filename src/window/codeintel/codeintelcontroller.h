#pragma once

#include "codeintel/symbols/projectsymbolindex.h"

#include <QList>
#include <QObject>
#include <QString>

class CodeEditor;
class MainWindow;

// Joins the window's code editors to the code-intelligence services: go to definition, find
// usages, the workspace words and definition hints of completion, saving a selection as a new
// file, and the back and forward history of code locations. Without a language server every
// request takes the lexical way: the window's symbol index and its search panel.
class CodeIntelController : public QObject
{
    Q_OBJECT

public:
    explicit CodeIntelController(MainWindow *window);

    void wireCodeIntelligence(CodeEditor *editor);
    void goToDefinition(const QString &word, int bytePosition);
    // The editor's find usages: a whole-word search of the word in the search panel.
    void findUsages(const QString &word);
    // The editor's rename of a word: over the workspace's files while no language server
    // serves the editor.
    void renameOccurrences(const QString &word);
    QList<ProjectSymbolIndex::Hit> definitionsOf(const QString &word);
    void openSymbol(const ProjectSymbolIndex::Hit &definition);
    void saveSelectionAsNewFile(const QString &path, const QString &text);
    // A hint for the word: the line of its first definition and where it stands.
    QString definitionHint(const QString &word);

    void recordLocation();
    void navigateBack();
    void navigateForward();

    // Sorts definitions: the current file's first, then by folder distance from it.
    static void sortDefinitions(QList<ProjectSymbolIndex::Hit> &definitions,
                                const QString &currentFile,
                                const QString &root);

private:
    void renameOccurrencesLexical(const QString &word);
    // Stand-in until the language-server controller exists: no session serves an editor.
    bool serverServes(CodeEditor *editor) const;
    void goToDefinitionLexical(const QString &word);
    void findUsagesLexical(const QString &word);
    void step(bool forward);
    void updateActions();

    MainWindow *m_window = nullptr;
};
