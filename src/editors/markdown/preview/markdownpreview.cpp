#include "editors/markdown/preview/markdownpreview.h"

#include "app/config/fonts.h"
#include "app/files/workspacefiles.h"
#include "app/themes/markdownstyle.h"
#include "diagrams/paint/paintcache.h"
#include "editors/markdown/markdownhost.h"
#include "platform/regularfile.h"
#include "viewers/html/htmlprep.h"
#include "window/viewapi/contenttheme.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

namespace {

// Notes of this many characters or more are rendered off the GUI thread.
constexpr qsizetype BackgroundRenderChars = 1024 * 1024;

// Pictures and style sheets a note names are read up to this size.
constexpr qint64 MaxResourceBytes = 50 * 1024 * 1024;

QColor pageFor(const QColor &text)
{
    const double luma = 0.299 * text.redF() + 0.587 * text.greenF() + 0.114 * text.blueF();
    return luma < 0.5 ? QColor(253, 253, 251) : QColor(30, 30, 30);
}

bool sameFactor(double a, double b)
{
    return std::abs(a - b) * 1000000000000. <= qMin(std::abs(a), std::abs(b));
}

// The content of a data URL ("data:[type][;base64],payload"); empty when it is malformed or
// larger than a picture of a note has any reason to be.
QVariant dataUrlResource(int type, const QUrl &url)
{
    constexpr qsizetype kMaxEncoded = 32 * 1024 * 1024;
    const QByteArray encoded = url.toEncoded();
    const qsizetype comma = encoded.indexOf(',');
    QByteArray payload;
    if (comma > 0 && encoded.size() <= kMaxEncoded) {
        payload = QByteArray::fromPercentEncoding(encoded.mid(comma + 1));
        if (encoded.left(comma).toLower().endsWith(";base64"))
            payload = QByteArray::fromBase64(payload);
    }
    if (type != QTextDocument::ImageResource)
        return payload;
    QImage image;
    image.loadFromData(payload);
    return image;
}

QString decodedLinkText(const QUrl &url)
{
    const QByteArray raw = url.path(QUrl::FullyDecoded).toLatin1();
    const QByteArray bytes = QByteArray::fromBase64(raw, QByteArray::Base64UrlEncoding);
    return QString::fromUtf8(bytes);
}

} // namespace

MarkdownPreview::MarkdownPreview(QWidget *parent)
    : QTextBrowser(parent)
{
    paintcache::retainUser();
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &MarkdownPreview::onAnchorClicked);
    applyStyle();
    connect(
        &MarkdownStyle::instance(), &MarkdownStyle::changed, this, &MarkdownPreview::applyStyle);
    connect(&MarkdownHost::instance(),
            &MarkdownHost::fontConfigChanged,
            this,
            &MarkdownPreview::checkSyntaxColors);
}

MarkdownPreview::~MarkdownPreview()
{
    paintcache::releaseUser();
}

MarkdownColors MarkdownPreview::effectiveColors() const
{
    return m_customStyle ? m_customColors : MarkdownStyle::instance().colors(2);
}

QList<QColor> MarkdownPreview::effectiveCodeColors() const
{
    return m_customCodeColors ? m_codeColors : MarkdownHost::instance().syntaxColors(2);
}

void MarkdownPreview::setMarkdown(const QString &text, mdpreview::Source src)
{
    m_source = text;
    m_sourceKind = src;
    m_renderedCodeColors = effectiveCodeColors();
    m_renderedWidth = contentWidth();
    ++m_renderGeneration;
    if (text.size() >= BackgroundRenderChars) {
        renderInBackground(text, src);
        return;
    }
    const MarkdownColors colors = effectiveColors();
    // The rich-text engine draws no inline SVG; as images the drawings show.
    const QString html = htmlprep::inlineSvgToImages(mdpreview::render(
        text, src, colors.codeBg, m_renderedCodeColors, m_renderedWidth, colors.text));
    QScrollBar *bar = verticalScrollBar();
    const int value = bar->value();
    setHtml(html);
    bar->setValue(qMin(value, bar->maximum()));
}

// Rendering and laying out the HTML of a huge note takes seconds: both run on a worker while
// the old page stays, and the finished document replaces it in one step.
void MarkdownPreview::renderInBackground(const QString &text, mdpreview::Source src)
{
    const MarkdownColors colors = effectiveColors();
    const QList<QColor> codeColors = m_renderedCodeColors;
    const int width = m_renderedWidth;
    const QString css = document()->defaultStyleSheet();
    const QFont font = document()->defaultFont();
    const quint64 generation = m_renderGeneration;
    QThread *gui = thread();
    const QPointer<MarkdownPreview> self(this);
    QThreadPool::globalInstance()->start([=] {
        auto *doc = new QTextDocument;
        doc->setDefaultStyleSheet(css);
        doc->setDefaultFont(font);
        doc->setHtml(htmlprep::inlineSvgToImages(
            mdpreview::render(text, src, colors.codeBg, codeColors, width, colors.text)));
        doc->moveToThread(gui);
        QMetaObject::invokeMethod(
            qApp,
            [self, doc, generation] {
                if (!self || generation != self->m_renderGeneration) {
                    delete doc;
                    return;
                }
                self->adoptDocument(doc);
            },
            Qt::QueuedConnection);
    });
}

void MarkdownPreview::adoptDocument(QTextDocument *doc)
{
    QScrollBar *bar = verticalScrollBar();
    const int value = bar->value();
    // Parented here, the document asks this browser for its pictures (loadResource).
    doc->setParent(this);
    QTextDocument *previous = m_ownDocument;
    m_ownDocument = doc;
    setDocument(doc);
    delete previous;
    bar->setValue(qMin(value, bar->maximum()));
}

QString MarkdownPreview::documentStyleSheet(const MarkdownColors &c,
                                            const QFont &font,
                                            int pointSize,
                                            const QColor &page) const
{
    const double pixels = pointSize * 96.0 / 72.0;
    return QStringLiteral(
               "body { color:%1; font-family:'%2'; font-size:%3pt; background-color:%9; }"
               "h1,h2,h3,h4,h5,h6 { color:%4; }a { color:%5; }code,pre { "
               "background-color:%6; color:%7; font-family:%10; }blockquote { color:%8; "
               "}p, li { line-height:%11px; }pre { line-height:%12px; }")
        .arg(c.text.name(), font.family())
        .arg(pointSize)
        .arg(c.heading.name(), c.link.name(), c.codeBg.name(), c.code.name(), c.quote.name())
        .arg(page.name(),
             fonts::defaultMonospaceFamily(),
             QString::number(pixels * 1.5, 'f', 1),
             QString::number(pixels * 1.3, 'f', 1));
}

void MarkdownPreview::applyStyle()
{
    const MarkdownColors colors = effectiveColors();
    QFont font = m_customStyle ? m_customFont : MarkdownStyle::instance().font;
    const QColor page = pageFor(colors.text);
    const double base = font.pointSizeF() > 0 ? font.pointSizeF() : 11.0;
    const int zoomed = qMax(1, int(std::round(base * m_zoomFactor)));
    document()->setDefaultStyleSheet(documentStyleSheet(colors, font, zoomed, page));
    font.setPointSize(zoomed);
    setFont(font);
    document()->setDefaultFont(font);
    setStyleSheet(QStringLiteral("MarkdownPreview{background-color:%1;color:%2;}")
                      .arg(page.name(), colors.text.name()));
    if (!m_source.isEmpty())
        setMarkdown(m_source, m_sourceKind);
}

void MarkdownPreview::applyContentTheme(const ContentTheme &theme)
{
    m_customCodeColors = theme.hasCodeTheme;
    m_codeColors = theme.codeColors;
    if ((theme.group == 1) != m_darkContentTheme) {
        m_darkContentTheme = theme.group == 1;
        applyStyle();
    }
    setCustomStyle(theme.hasMarkdownTheme, theme.markdownColors, theme.markdownFont);
    checkSyntaxColors();
}

void MarkdownPreview::setContentThemeMode(int mode)
{
    if ((mode == 1) != m_darkContentTheme) {
        m_darkContentTheme = mode == 1;
        applyStyle();
    }
}

void MarkdownPreview::setCustomStyle(bool enabled, const MarkdownColors &colors, const QFont &font)
{
    if (enabled == m_customStyle
        && (!enabled || (colors == m_customColors && font == m_customFont)))
        return;
    m_customStyle = enabled;
    m_customColors = colors;
    m_customFont = font;
    applyStyle();
}

void MarkdownPreview::checkSyntaxColors()
{
    if (m_source.isEmpty() || effectiveCodeColors() == m_renderedCodeColors)
        return;
    setMarkdown(m_source, m_sourceKind);
}

void MarkdownPreview::setZoomFactor(double factor)
{
    double z = factor > 3.0 ? 3.0 : factor;
    if (z < 0.5)
        z = 0.5;
    if (sameFactor(z, m_zoomFactor))
        return;
    QScrollBar *bar = verticalScrollBar();
    const int value = bar->value();
    const int maximum = bar->maximum();
    m_zoomFactor = z;
    applyStyle();
    bar->setValue(int(std::round(double(bar->maximum()) * value / (maximum < 2 ? 1 : maximum))));
    emit zoomChanged(z);
}

void MarkdownPreview::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            setZoomFactor(m_zoomFactor + 0.1);
            event->accept();
            return;
        case Qt::Key_Minus:
            setZoomFactor(m_zoomFactor - 0.1);
            event->accept();
            return;
        case Qt::Key_0:
            setZoomFactor(1.0);
            event->accept();
            return;
        default:
            break;
        }
    }
    QTextBrowser::keyPressEvent(event);
}

void MarkdownPreview::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QTextBrowser::wheelEvent(event);
        return;
    }
    const int d = event->angleDelta().y();
    if (d != 0) {
        if ((m_wheelRemainder > 0 && d < 0) || (m_wheelRemainder < 0 && d > 0))
            m_wheelRemainder = 0;
        const int total = d + m_wheelRemainder;
        const int steps = total / 120;
        m_wheelRemainder = total - steps * 120;
        if (steps != 0)
            setZoomFactor(m_zoomFactor + steps * 0.1);
    }
    event->accept();
}

void MarkdownPreview::resizeEvent(QResizeEvent *event)
{
    QTextBrowser::resizeEvent(event);
    if (m_source.isEmpty() || contentWidth() == m_renderedWidth)
        return;
    if (!m_source.contains(QLatin1String("```")) && !m_source.contains(QLatin1String("~~~")))
        return;
    if (!m_resizeTimer) {
        m_resizeTimer = new QTimer(this);
        m_resizeTimer->setSingleShot(true);
        m_resizeTimer->setInterval(120);
        connect(m_resizeTimer, &QTimer::timeout, this, [this] {
            if (contentWidth() != m_renderedWidth)
                setMarkdown(m_source, m_sourceKind);
        });
    }
    m_resizeTimer->start();
}

int MarkdownPreview::contentWidth() const
{
    if (!testAttribute(Qt::WA_Resized) && !isVisible())
        return 0;
    const int width = contentsRect().width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent)
                      - 2 * int(std::ceil(document()->documentMargin())) - 4;
    return qMax(1, width);
}

void MarkdownPreview::onAnchorClicked(const QUrl &url)
{
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("copy")) {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(decodedLinkText(url));
        return;
    }
    if (scheme == QLatin1String("note"))
        return;
    if (scheme == QLatin1String("tag")) {
        const QString tag = decodedLinkText(url);
        if (!tag.isEmpty())
            emit tagActivated(tag);
        return;
    }
    if (scheme.isEmpty() && url.path().isEmpty() && !url.fragment().isEmpty()) {
        scrollToAnchor(url.fragment());
        return;
    }
    const QString lower = scheme.toLower();
    if (lower == QLatin1String("http") || lower == QLatin1String("https")
        || lower == QLatin1String("mailto"))
        QDesktopServices::openUrl(url);
}

QVariant MarkdownPreview::loadResource(int type, const QUrl &name)
{
    const QString scheme = name.scheme().toLower();
    // The preview shows raw HTML of notes: nothing may reach the network, whatever the scheme.
    bool refused = !scheme.isEmpty() && scheme != QLatin1String("file")
                   && scheme != QLatin1String("qrc") && scheme != QLatin1String("data");
    refused = refused || (name.isLocalFile() && !name.host().isEmpty());
    refused = refused || (scheme.isEmpty() && !name.host().isEmpty());
    refused = refused || workspacefiles::isNetworkLocation(name.toString());
    refused = refused
              || workspacefiles::isNetworkLocation(
                  QUrl::fromPercentEncoding(name.toEncoded(QUrl::FullyEncoded)));
    refused
        = refused || (name.isLocalFile() && workspacefiles::isNetworkLocation(name.toLocalFile()));
    const QVariant broken
        = type == QTextDocument::ImageResource ? QVariant(QImage()) : QVariant(QByteArray());
    if (refused)
        return broken;
    // The browser itself reads no data URLs; drawings converted to images arrive as them.
    if (scheme == QLatin1String("data"))
        return dataUrlResource(type, name);
    if (scheme == QLatin1String("qrc"))
        return QTextBrowser::loadResource(type, name);

    // Local files are read here, not by QTextBrowser: only regular files, and only up to a
    // cap, so a picture on /dev/zero or on a FIFO shows as broken instead of eating memory
    // or blocking the window.
    const QString path = name.isLocalFile() ? name.toLocalFile() : name.path();
    if (path.isEmpty())
        return broken;
    QStringList candidates;
    if (QFileInfo(path).isAbsolute()) {
        candidates << path;
    } else {
        for (const QString &folder : searchPaths())
            candidates << folder + QLatin1Char('/') + path;
    }
    for (const QString &candidate : std::as_const(candidates)) {
        if (!QFileInfo::exists(candidate))
            continue;
        QByteArray bytes;
        if (!regularfile::read(candidate, MaxResourceBytes, &bytes))
            return broken;
        if (type == QTextDocument::ImageResource)
            return QImage::fromData(bytes);
        return bytes;
    }
    return broken;
}
