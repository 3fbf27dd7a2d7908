#pragma once

#include "editors/markdown/dialect/mdext.h"
#include "editors/markdown/mdoutline.h"

#include <QList>
#include <QObject>

class QTextDocument;

// The heading outline of a document kept up to date across edits: it rescans only the lines
// an edit touched, going on past them while the code-fence state differs from before, and
// shifts the headings after them. The result is always that of mdoutline::headings.
class MdOutlineTracker : public QObject
{
public:
    explicit MdOutlineTracker(QTextDocument *document, QObject *parent = nullptr);

    QList<mdoutline::Heading> headings();

private:
    void noteChange(int position, int removed, int added);
    void rebuild();
    bool update();
    int frontMatterLines() const;

    QTextDocument *m_document = nullptr;
    QList<mdoutline::Heading> m_outline;
    QList<int> m_scannedAt;                 // the line whose scan produced each heading
    QList<mdext::FenceState> m_fenceBefore; // per line
    int m_first = 0;
    bool m_valid = false;
    // Lines changed since the last scan, in current numbering, and the change in line count.
    bool m_dirty = false;
    int m_dirtyStart = 0;
    int m_dirtyEnd = 0;
    int m_delta = 0;
    int m_lastCount = 0;
    int m_lastRevision = -1;
};
