#pragma once

#include "editors/code/largefile/lineindexer.h"
#include "editors/code/largefile/mappedfile.h"
#include "window/viewapi/ifiletab.h"
#include "window/viewapi/iplainfindtarget.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QPointer>
#include <QSize>
#include <QTimer>

#include <memory>
#include <vector>

class PieceTable;
class QThread;

// The tab page for text files too large for the code editor: the file is mapped, edits go
// into a piece table, and lines are found through a table of line starts built on a worker
// thread. Positions are byte offsets into the UTF-8 content (the file itself, or a UTF-8
// working copy of a file in another encoding).
class LargeFileEditor : public QAbstractScrollArea, public IFileTab, public IPlainFindTarget
{
    Q_OBJECT

public:
    explicit LargeFileEditor(QWidget *parent = nullptr);
    ~LargeFileEditor() override;

    // IFileTab
    QString filePath() const override { return m_documentPath; }
    QString title() const override;
    bool isModified() const override;
    bool save() override { return saveInPlace(); }
    bool canSaveAs() const override { return true; }
    bool saveTo(const QString &path) override { return saveToPath(path); }
    bool hasFile() const override { return !m_documentPath.isEmpty(); }
    QString kindLabel() const override;

    bool openFile(const QString &path);
    bool saveInPlace();
    bool saveToPath(const QString &path);
    bool writeContent(QIODevice *device);

    void setBannerText(const QString &text);
    QString bannerText() const { return m_bannerText; }
    void setThemeMode(int mode);

    // What tests and the window read back.
    bool isIndexing() const { return m_indexing; }
    bool isIndexTruncated() const { return m_indexTruncated; }
    int indexProgress() const { return m_indexProgress; }
    qint64 lineCount() const { return qint64(m_lineStarts.size()); }
    qint64 contentLength() const;
    QByteArray contentBytes(qint64 offset, qint64 count) const;
    qint64 caretOffset() const { return m_caret; }
    qint64 anchorOffset() const { return m_anchor; }
    QByteArray lineEndingBytes() const { return m_lineEnding; }
    int sourceEncoding() const { return m_sourceEncoding; }
    bool sourceHasBom() const { return m_sourceHasBom; }
    QString workingCopyPath() const { return m_workingCopyPath; }
    QString pendingCopyPath() const { return m_pendingCopyPath; }
    int firstVisibleLine() const;
    int visibleLines() const;

    qint64 lineOf(qint64 offset) const;
    qint64 lineStart(qint64 line) const;
    qint64 lineEnd(qint64 line) const;
    qint64 snapToLine(qint64 line, qint64 column) const;

    void moveCaretTo(qint64 offset, bool resetColumn = true);

    // Plain-text search: the byte offset of the first match at or after `from` (forward), or
    // of the last one ending at or before `from`; -1 when none.
    qint64 find(const QString &text, qint64 from, bool caseSensitive, bool forward) const;
    // Selects the next (or previous) match from the selection, wrapping around at the end.
    bool findNext(const QString &text, bool caseSensitive, bool forward);
    void setSelection(qint64 anchor, qint64 caret);

    // IPlainFindTarget: the window's find bar.
    FindResult findPlain(const QString &text, bool caseSensitive, bool forward) override;
    QString plainFindSeed() const override;

signals:
    void modifiedChanged();
    void statusMessage(const QString &text);

public slots:
    void applyFontFromConfig();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    // Tab is typed into the text rather than moving the focus.
    bool focusNextPrevChild(bool next) override;

private:
    // Indexing and lookups.
    void startIndexing();
    void stopIndexing();
    void finishIndexing(const LineStarts &starts, bool complete, int generation);
    void reindexFrom(qint64 offset);

    // Storage.
    void closeContent();
    void removeWorkingCopy();
    void checkLostPages();

    // Editing and geometry.
    bool hasSelection() const { return m_anchor >= 0 && m_anchor != m_caret; }
    bool isBusy() const { return m_indexing || !m_pieces; }
    void insertBytes(const QByteArray &bytes);
    bool deleteSelection();
    bool copySelection();
    void removeRange(qint64 from, qint64 to);
    void moveLines(qint64 delta, bool keepColumn);
    qint64 prevCharStart(qint64 offset) const;
    qint64 nextCharEnd(qint64 offset) const;
    char byteAt(qint64 offset) const;
    QString decodedLine(qint64 line) const;
    bool isLongLine(qint64 line) const;
    QString lineSlice(qint64 line, int scrollX, int areaWidth, qint64 *skippedBytes) const;
    int gutterWidth() const;
    int bannerHeight() const;
    int paintedRows() const { return qMax(1, visibleLines()) + 1; }
    qint64 offsetAt(const QPoint &point) const;
    void restartCaretBlink();
    void ensureCaretVisible();
    void revealRange(qint64 from, qint64 to);
    void updateScrollRanges();
    void blink();

    QString m_bannerText;
    mutable QSize m_bannerCacheSize;
    mutable int m_bannerCacheFontHeight = 0;
    mutable int m_bannerCacheHeight = 0;
    MappedFile m_mapped;
    std::unique_ptr<PieceTable> m_pieces;
    std::vector<qint64> m_lineStarts;
    bool m_indexTruncated = false;
    QString m_documentPath;
    QString m_pendingCopyPath;
    int m_sourceEncoding = 0;
    bool m_sourceHasBom = false;
    QString m_workingCopyPath;
    QByteArray m_lineEnding = "\n";
    QPointer<QThread> m_indexerThread;
    bool m_indexing = false;
    int m_indexProgress = 0;
    int m_indexGeneration = 0;
    qint64 m_caret = 0;
    qint64 m_anchor = -1;
    qint64 m_preferredColumn = -1;
    QFont m_font;
    int m_themeMode = -1;
    int m_lineHeight = 14;
    int m_charWidth = 8;
    int m_contentWidth = 0;
    QTimer m_blinkTimer;
    bool m_caretVisible = true;
    bool m_lossReported = false;
};
