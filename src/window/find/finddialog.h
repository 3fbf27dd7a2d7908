#pragma once

#include "editors/code/itexttarget.h"

#include <QDialog>
#include <QList>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QRadioButton;

// Escape sequences of the dialog's extended mode: \0 \\ \n \r \t and \xNN; any other backslash
// stays as written.
namespace findterms {

enum class SearchMode { Normal = 0, Extended = 1, Regex = 2 };

QString unescapeExtended(const QString &text);
QString convertSearchTerm(const QString &text, SearchMode mode);
// The parser's message for an invalid regular expression, empty when it is valid.
QString regexErrorText(const QString &pattern);

} // namespace findterms

// The advanced find window of a main window: direction, wrap, extended escapes, counting, a list
// of every match, replacing inside the selection, marks and copying the matches. Works through
// the ITextTarget that the provider returns at each action.
class FindDialog : public QDialog
{
    Q_OBJECT

public:
    using TargetProvider = std::function<ITextTarget *()>;

    FindDialog(TargetProvider targetProvider, QWidget *parent = nullptr);

    // A non-empty seed becomes the search text; the status is cleared and the dialog shown.
    void showWith(const QString &seed);
    void setOptions(bool caseSensitive, bool wholeWord, bool regex);

    QComboBox *findCombo() const { return m_findCombo; }
    QComboBox *replaceCombo() const { return m_replaceCombo; }
    QLabel *statusLabel() const { return m_statusLabel; }
    QListWidget *resultsList() const { return m_resultsList; }
    QList<FindHit> hits() const { return m_hits; }

public slots:
    void findNextClicked();
    void countClicked();
    void findAllClicked();
    void replaceClicked();
    void replaceAllClicked();
    void markAllClicked();
    void clearMarksClicked();
    void copyMarkedClicked();
    void swapClicked();
    void resultActivated(int row);

private:
    bool prepareSearch(QString *term, QString *replacement, bool *regex);
    void setStatus(const QString &text, bool isError);
    bool searchNext(ITextTarget *target, const QString &term, bool regex);

    TargetProvider m_targetProvider;
    QComboBox *m_findCombo = nullptr;
    QComboBox *m_replaceCombo = nullptr;
    QCheckBox *m_caseBox = nullptr;
    QCheckBox *m_wordBox = nullptr;
    QCheckBox *m_wrapBox = nullptr;
    QCheckBox *m_backwardBox = nullptr;
    QCheckBox *m_inSelectionBox = nullptr;
    QCheckBox *m_purgeBox = nullptr;
    QRadioButton *m_normalMode = nullptr;
    QRadioButton *m_extendedMode = nullptr;
    QRadioButton *m_regexMode = nullptr;
    QListWidget *m_resultsList = nullptr;
    QLabel *m_statusLabel = nullptr;
    QList<FindHit> m_hits;
};
