#pragma once

#include "window/viewapi/iplainfindtarget.h"

#include <QList>
#include <QWidget>

class ITextTarget;
class QComboBox;
class QLabel;
class QToolButton;

// The incremental find-and-replace strip of a main window. It works on the editor of the current
// tab only through that editor's ITextTarget, which the window sets before every use and on every
// tab change. A page that only searches plain text (IPlainFindTarget) gets the bar without the
// options, the counter, the replace row and the advanced dialog it cannot serve.
class FindBar : public QWidget
{
    Q_OBJECT

public:
    explicit FindBar(QWidget *parent = nullptr);

    // Remembers the target (null allowed) and applies its read-only state to the replace row;
    // neither searches nor refreshes the counter.
    void setTarget(ITextTarget *target);
    ITextTarget *target() const { return m_target; }
    // Points the bar at a plain-text page instead (null allowed); clears the text target.
    void setPlainTarget(IPlainFindTarget *target);
    IPlainFindTarget *plainTarget() const { return m_plainTarget; }
    // Shows the bar, with or without the replace row, seeded from the target's selection.
    void open(bool showReplace);
    bool hasFindText() const;
    bool isReplaceRowVisible() const;

    QComboBox *findCombo() const { return m_findCombo; }
    QComboBox *replaceCombo() const { return m_replaceCombo; }
    QLabel *countLabel() const { return m_countLabel; }

signals:
    void advancedRequested(const QString &text, bool caseSensitive, bool wholeWord, bool regex);

public slots:
    void findNext();
    void findPrev();
    void replaceOne();
    void replaceAll();
    void incrementalFind();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void rememberHistory();
    bool search(bool forward);
    void updateCount();
    void closeBar();
    void applyReadOnly();
    void applyTargetKind();
    void showPlainResult(IPlainFindTarget::FindResult result);
    void updateCloseGlyph();
    QString findText() const;
    bool regex() const;
    bool caseSensitive() const;
    bool wholeWord() const;

    ITextTarget *m_target = nullptr;
    IPlainFindTarget *m_plainTarget = nullptr;
    bool m_replaceWanted = false;
    QComboBox *m_findCombo = nullptr;
    QComboBox *m_replaceCombo = nullptr;
    QLabel *m_countLabel = nullptr;
    QToolButton *m_caseToggle = nullptr;
    QToolButton *m_wordToggle = nullptr;
    QToolButton *m_regexToggle = nullptr;
    QToolButton *m_closeButton = nullptr;
    QToolButton *m_prevButton = nullptr;
    QToolButton *m_nextButton = nullptr;
    QToolButton *m_moreButton = nullptr;
    QList<QWidget *> m_replaceRow;
};
