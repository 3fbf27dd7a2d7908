#pragma once

#include "window/status/writingstats.h"

#include <QColor>
#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class IWindowCommands;
class QAbstractItemView;
class QAction;
class QLabel;
class QMenu;
class MemoryLabel;
class QModelIndex;
class QStatusBar;
class QTimer;
class QToolButton;
class QWidget;

// A group of the language menu: a title ("A" or "B – C") and its names.
struct LanguageGroup
{
    QString title;
    QStringList names;
};

// Fills the window's status bar with permanent segments, keeps them in step with the current
// tab and opens the menus behind them: caret and selection, occurrences, words and the daily
// writing goal, table row counts and selection sums, the document format buttons, the zoom and
// the application indicators.
class StatusBarController : public QObject
{
    Q_OBJECT

public:
    StatusBarController(QWidget *window, IWindowCommands *commands);
    ~StatusBarController() override;

    void build(QStatusBar *bar);
    // The window's zoom actions, which the zoom buttons and the zoom menu use.
    void useZoomActions(QAction *zoomIn, QAction *zoomOut);
    void refresh();
    void refreshZoomBindings();
    void updateCaret();
    void updateOccurrences(int count, bool capped);
    void showSnippetField(int step, int steps);
    void goToLine();
    void updateZoom();
    void addAppIndicator(QWidget *widget);
    void updateIndentButton();
    void updateWordCount();
    void flushWritingStats();

    // Image tabs: size, pixel and colour under the pointer, selection; the copy request.
    void refreshImageBindings();
    void updatePointer(const QPoint &imagePixel, const QColor &color, bool valid);
    QString formatColour(const QColor &color) const;
    Q_SLOT void copyFromImage();
    void setColourFormat(const QString &format);
    QString colourFormat() const { return m_colourFormat; }
    static QString formatColour(const QColor &color, const QString &format);

    // Memory of the process and the local model servers; run every 2000 ms by the window.
    void updateMemory();
    void updateLocalAi();
    void fillLocalAiMenu();

    static QList<LanguageGroup> groupByInitial(const QStringList &names);
    static QString selectionSummary(QAbstractItemView *view);
    static bool cellNumber(const QModelIndex &index, double *value);

    // The questions the controller asks; tests replace them.
    std::function<bool(const QString &title, const QString &text, const QString &verb)> confirm;
    std::function<bool(const QString &title,
                       const QString &label,
                       int value,
                       int minimum,
                       int maximum,
                       int step,
                       int *result)>
        askInteger;
    std::function<bool(const QString &title, const QString &label, QString *result)> askText;

    QLabel *tableInfoLabel = nullptr;
    QToolButton *lineButton = nullptr;
    QLabel *selectionLabel = nullptr;
    QLabel *occurrencesLabel = nullptr;
    QLabel *wordCountLabel = nullptr;
    QToolButton *viewTypeButton = nullptr;
    QToolButton *encodingButton = nullptr;
    QToolButton *indentButton = nullptr;
    QToolButton *lineEndingButton = nullptr;
    QToolButton *zoomOutButton = nullptr;
    QToolButton *zoomButton = nullptr;
    QToolButton *zoomInButton = nullptr;
    QMenu *zoomMenu = nullptr;
    QWidget *appIndicatorArea = nullptr;
    QLabel *imageSizeLabel = nullptr;
    QLabel *pointerLabel = nullptr;
    QToolButton *colourButton = nullptr;
    QLabel *imageSelectionLabel = nullptr;
    QLabel *memoryIcon = nullptr;
    MemoryLabel *memoryLabel = nullptr;
    QToolButton *localAiButton = nullptr;
    QList<QAction *> convertEncodingActions;
    QList<QAction *> reopenEncodingActions;
    QList<QAction *> languageActions;
    QList<QAction *> lineEndingActions;
    QAction *bomAction = nullptr;
    QAction *indentSpacesAction = nullptr;
    QAction *indentTabsAction = nullptr;
    QList<QAction *> indentWidthActions;

private slots:
    void onImagePointer(const QPoint &imagePixel, const QColor &color, bool valid);
    void onImageSelection(const QRect &rect);
    void onImageSize(const QSize &size);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QMenu *createLanguageMenu();
    QMenu *createEncodingMenu();
    QMenu *createIndentMenu();
    QMenu *createLineEndingMenu();
    void addHighlightEntry(QMenu *menu, const QString &name);
    void addFileTypeEntry(QMenu *menu, const QString &name);
    void convertEncoding(int encoding);
    void reopenWithEncoding(int encoding);
    void updateDocumentButtons();
    void updateTableInfo();
    void fillZoomMenu();
    void askCustomZoom();
    void updateAppIndicatorArea();
    void disconnectEditor();
    QWidget *currentCodeEditor();
    void buildImageSegments(QStatusBar *bar);
    void buildMemorySegments(QStatusBar *bar);
    void buildLocalAiButton();

    QWidget *m_window = nullptr;
    IWindowCommands *m_commands = nullptr;
    QStatusBar *m_bar = nullptr;
    QTimer *m_wordCountTimer = nullptr;
    QTimer *m_writingFlushTimer = nullptr;
    int m_lineButtonPadding = -1;
    QString m_lineButtonFontKey;
    writingstats::Stats m_writingStats;
    bool m_writingStatsLoaded = false;
    int m_savedWordsToday = -1;
    bool m_writingStatsDirty = false;
    QList<QMetaObject::Connection> m_editorConnections;
    QMetaObject::Connection m_zoomConnection;
    QPointer<QAction> m_zoomInAction;
    QPointer<QAction> m_zoomOutAction;
    QString m_colourFormat = QStringLiteral("HEX");
    QColor m_pointerColour;
    QList<QMetaObject::Connection> m_imageConnections;
    QHash<QString, QString> m_modelNameCache;
};
