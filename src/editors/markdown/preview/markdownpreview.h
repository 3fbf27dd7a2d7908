#pragma once

#include "app/themes/markdowncolors.h"
#include "editors/markdown/preview/mdpreview.h"

#include <QFont>
#include <QList>
#include <QTextBrowser>

class QTimer;
struct ContentTheme;

// The read-only view of Markdown as formatted text. It handles every link click itself and never
// navigates; it loads no remote resource.
class MarkdownPreview : public QTextBrowser
{
    Q_OBJECT

public:
    using Source = mdpreview::Source;

    explicit MarkdownPreview(QWidget *parent = nullptr);
    ~MarkdownPreview() override;

    void setZoomFactor(double factor);
    double zoom() const { return m_zoomFactor; }
    void applyContentTheme(const ContentTheme &theme);
    void setContentThemeMode(int mode);
    void setCustomStyle(bool enabled, const MarkdownColors &colors, const QFont &font);
    MarkdownColors effectiveColors() const;
    QList<QColor> effectiveCodeColors() const;
    int contentWidth() const;
    QString markdownSource() const { return m_source; }

signals:
    void tagActivated(const QString &tag);
    void zoomChanged(double factor);

public slots:
    void setMarkdown(const QString &text, mdpreview::Source src = mdpreview::Source::Note);

private slots:
    void onAnchorClicked(const QUrl &url);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    QVariant loadResource(int type, const QUrl &name) override;

private:
    void applyStyle();
    void renderInBackground(const QString &text, mdpreview::Source src);
    void adoptDocument(QTextDocument *doc);
    void checkSyntaxColors();
    QString documentStyleSheet(const MarkdownColors &colors,
                               const QFont &font,
                               int pointSize,
                               const QColor &page) const;

    double m_zoomFactor = 1.0;
    int m_wheelRemainder = 0;
    QString m_source;
    Source m_sourceKind = Source::Note;
    bool m_darkContentTheme = false;
    bool m_customStyle = false;
    MarkdownColors m_customColors;
    QFont m_customFont;
    bool m_customCodeColors = false;
    QList<QColor> m_codeColors;
    QList<QColor> m_renderedCodeColors;
    int m_renderedWidth = 0;
    QTimer *m_resizeTimer = nullptr;
    // Each call of setMarkdown takes a new number; a document built off the GUI thread is shown
    // only while its number is still the newest.
    quint64 m_renderGeneration = 0;
    QTextDocument *m_ownDocument = nullptr;
};
