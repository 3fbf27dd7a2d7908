// The completion list of the code editor: building it from the document, symbols, snippets and
// keywords, showing it in Scintilla's list with type images, and expanding snippets.
#include "editors/code/codeeditor.h"

#include "codeintel/snippets/snippets.h"
#include "editors/code/codeeditorsettingssource.h"
#include "editors/code/codelang.h"
#include "editors/code/sci.h"
#include "window/icons/icons.h"

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>

#include <algorithm>

namespace {

using Sci = QsciScintillaBase;

constexpr long kCompletionMaxBytes = 4194304;
constexpr int kCompletionMaxEntries = 2000;
// Scintilla 3.10 does not know this message; newer ones scale the list's images with it.
constexpr unsigned int kAutoCSetImageScale = 2815;
constexpr unsigned int kAutoCGetImageScale = 2816;

const char *const kImageNames[9] = {"completion-word",
                                    "completion-keyword",
                                    "completion-snippet",
                                    "completion-symbol",
                                    "completion-function",
                                    "completion-variable",
                                    "completion-class",
                                    "completion-module",
                                    "completion-other"};

bool lessIgnoringCase(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

bool extends(const QString &candidate, const QString &prefix)
{
    return candidate.size() > prefix.size() && candidate.startsWith(prefix, Qt::CaseInsensitive);
}

// Whether this Scintilla reads the image-scale message: older ones (3.10) answer the unknown
// query with 0 and draw images at their pixel size.
bool hasImageScale(const QsciScintillaBase *editor)
{
    return sci::send(editor, kAutoCGetImageScale) > 0;
}

} // namespace

void CodeEditor::setHostMenus(QMenu *first, QMenu *second, QMenu *third)
{
    m_hostMenus[0] = first;
    m_hostMenus[1] = second;
    m_hostMenus[2] = third;
}

int CodeEditor::completionKindForLsp(int lspKind)
{
    switch (lspKind) {
    case 1:
        return WordKind;
    case 2:
    case 3:
    case 4:
        return FunctionKind;
    case 5:
    case 6:
    case 10:
    case 12:
    case 20:
    case 21:
        return VariableKind;
    case 7:
    case 8:
    case 13:
    case 22:
    case 25:
        return ClassKind;
    case 9:
        return ModuleKind;
    case 14:
        return KeywordKind;
    case 15:
        return SnippetKind;
    default:
        return OtherKind;
    }
}

void CodeEditor::showWordCompletions()
{
    m_skipCompletionProvider = true;
    showCompletions();
    m_skipCompletionProvider = false;
}

void CodeEditor::showCompletions()
{
    const long length = sci::length(this);
    if (length == 0 || length > kCompletionMaxBytes)
        return;
    if (m_completionProvider && !m_skipCompletionProvider) {
        CompletionRequest request;
        if (m_completionProvider(request)) {
            if (!request.handled)
                updateCompletionList(request.items, request.prefix, request.kinds);
            return;
        }
    }
    const long caret = sci::currentPos(this);
    const long start = send(SCI_WORDSTARTPOSITION, caret, 1);
    if (start >= caret)
        return;
    const QString prefix = QString::fromUtf8(sci::textRange(this, start, caret));
    if (prefix.isEmpty())
        return;

    QHash<QString, int> table;
    static const QRegularExpression words(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
    const QString text = allText();
    for (auto it = words.globalMatch(text); it.hasNext();) {
        const QString word = it.next().captured();
        if (extends(word, prefix) && !table.contains(word))
            table.insert(word, WordKind);
    }
    QStringList symbols = m_completionSymbols;
    if (m_symbolSource)
        symbols += m_symbolSource();
    for (const QString &symbol : std::as_const(symbols)) {
        if (extends(symbol, prefix) && !table.contains(symbol))
            table.insert(symbol, SymbolKind);
    }
    m_completionSnippets.clear();
    for (const snippets::Snippet &snippet : snippets::complete(prefix, languageName())) {
        if (table.contains(snippet.prefix))
            continue;
        table.insert(snippet.prefix, SnippetKind);
        m_completionSnippets.insert(snippet.prefix, snippet);
    }
    QStringList list = table.keys();
    std::sort(list.begin(), list.end(), lessIgnoringCase);

    if (CodeEditorSettingsSource::instance().settings().completeKeywords
        && !m_languageName.isEmpty()) {
        QStringList onlyKeywords;
        for (const codelang::KeywordSet &set : codelang::keywordSets(m_languageName)) {
            const QList<QByteArray> parts = set.words.simplified().split(' ');
            for (const QByteArray &part : parts) {
                const QString keyword = QString::fromUtf8(part);
                if (!extends(keyword, prefix))
                    continue;
                auto found = table.find(keyword);
                if (found == table.end()) {
                    table.insert(keyword, KeywordKind);
                    onlyKeywords.append(keyword);
                } else if (found.value() == WordKind) {
                    found.value() = KeywordKind;
                }
            }
        }
        std::sort(onlyKeywords.begin(), onlyKeywords.end(), lessIgnoringCase);
        list += onlyKeywords;
    }
    if (list.isEmpty())
        return;
    if (list.size() > kCompletionMaxEntries)
        list = list.mid(0, kCompletionMaxEntries);
    QList<int> kinds;
    kinds.reserve(list.size());
    for (const QString &entry : std::as_const(list))
        kinds.append(table.value(entry, WordKind));
    showCompletionList(list, kinds, prefix);
}

void CodeEditor::updateCompletionList(const QStringList &items,
                                      const QString &prefix,
                                      const QList<int> &types)
{
    QStringList shown = items;
    QList<int> kinds = types;
    if (kinds.size() != shown.size())
        kinds = QList<int>(shown.size(), -1);
    m_completionSnippets.clear();
    for (const snippets::Snippet &snippet : snippets::complete(prefix, languageName())) {
        const bool present = std::any_of(shown.cbegin(), shown.cend(), [&](const QString &item) {
            return item.compare(snippet.prefix, Qt::CaseInsensitive) == 0;
        });
        if (present)
            continue;
        shown.append(snippet.prefix);
        kinds.append(SnippetKind);
        m_completionSnippets.insert(snippet.prefix, snippet);
    }
    if (!shown.isEmpty()) {
        showCompletionList(shown, kinds, prefix);
        return;
    }
    m_completionItems.clear();
    m_completionTypes.clear();
    send(SCI_AUTOCCANCEL);
}

void CodeEditor::showCompletionList(const QStringList &items,
                                    const QList<int> &types,
                                    const QString &prefix)
{
    m_completionItems = items;
    m_completionTypes = types;
    if (std::any_of(types.cbegin(), types.cend(), [](int type) { return type != -1; }))
        registerCompletionImages();
    QByteArray bytes;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            bytes.append('\n');
        QByteArray item = items.at(i).toUtf8();
        item.replace(char(30), ' ');
        bytes.append(item);
        const int type = i < types.size() ? types.at(i) : -1;
        if (type != -1) {
            bytes.append(char(30));
            bytes.append(QByteArray::number(type));
        }
    }
    m_completionListBytes = bytes;
    send(SCI_AUTOCSETSEPARATOR, 10);
    send(SCI_AUTOCSETTYPESEPARATOR, 30);
    send(SCI_AUTOCSETORDER, SC_ORDER_CUSTOM);
    send(SCI_AUTOCSETIGNORECASE, 1);
    sci::sendText(this, SCI_AUTOCSHOW, prefix.toUtf8().size(), bytes.constData());
    styleCompletionPopup();
}

void CodeEditor::registerCompletionImages()
{
    const QColor colour = icons::tintColor(this, false);
    const qreal ratio = devicePixelRatioF();
    const int size = qBound(12, qRound(send(SCI_TEXTHEIGHT, 0) * 0.8), 64);
    const QString key = colour.name(QColor::HexArgb) + u'|' + QString::number(size) + u'|'
                        + QString::number(ratio, 'g', 6);
    if (key == m_completionImageKey)
        return;
    m_completionImageKey = key;
    const int side = qMax(1, qRound(size * ratio));
    send(SCI_RGBAIMAGESETWIDTH, side);
    send(SCI_RGBAIMAGESETHEIGHT, side);
    // Without the scale message (Scintilla 3.10) the image carries its pixel ratio, which the
    // Qt layer keeps when it turns it into a pixmap.
    const bool scaled = hasImageScale(this);
    if (scaled)
        send(kAutoCSetImageScale, qRound(ratio * 100));
    for (int type = 1; type <= 9; ++type) {
        const QIcon icon = icons::tinted(QLatin1String(kImageNames[type - 1]), colour);
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        const QPixmap pixmap = icon.pixmap(QSize(size, size), ratio);
        if (!pixmap.isNull()) {
            QPainter painter(&image);
            const QSize device = pixmap.deviceIndependentSize().toSize() * ratio;
            painter.drawPixmap(
                QRect(QPoint((side - device.width()) / 2, (side - device.height()) / 2), device),
                pixmap);
        }
        if (!scaled)
            image.setDevicePixelRatio(ratio);
        // The Qt layer takes a QImage where other ports take raw RGBA bytes.
        SendScintilla(SCI_REGISTERRGBAIMAGE, static_cast<unsigned long>(type), image);
    }
}

void CodeEditor::styleCompletionPopup()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *list = qobject_cast<QListWidget *>(widget);
        if (!list || !list->isVisible()
            || list->objectName() == QLatin1String("codeCompletionPopup"))
            continue;
        // Scintilla's list window: marked with "ScintillaScale" by builds that set it, else
        // known by its class.
        if (!list->property("ScintillaScale").isValid() && !list->inherits("QsciSciListBox"))
            continue;
        const int before = list->frameWidth();
        list->setObjectName(QStringLiteral("codeCompletionPopup"));
        list->style()->unpolish(list);
        list->style()->polish(list);
        const int growth = list->frameWidth() - before;
        if (growth > 0 && 2 * growth > 1)
            list->resize(list->width() + 2 * growth, list->height() + 2 * growth);
    }
}

bool CodeEditor::expandSnippetAtCaret()
{
    if (!send(SCI_GETSELECTIONEMPTY))
        return false;
    const long caret = sci::currentPos(this);
    const long start = send(SCI_WORDSTARTPOSITION, caret, 1);
    if (start >= caret)
        return false;
    const QString word = QString::fromUtf8(sci::textRange(this, start, caret));
    snippets::Snippet snippet;
    if (!snippets::find(word, languageName(), &snippet))
        return false;
    const long lineStart = send(SCI_POSITIONFROMLINE, send(SCI_LINEFROMPOSITION, start));
    const QByteArray before = sci::textRange(this, lineStart, start);
    qsizetype blanks = 0;
    while (blanks < before.size() && (before.at(blanks) == ' ' || before.at(blanks) == '\t'))
        ++blanks;
    const QString indent = QString::fromUtf8(before.left(blanks));
    const snippets::Expansion expansion
        = snippets::expand(snippet.body, indent, sci::indentUnit(this));
    endSnippet();
    const QByteArray bytes = expansion.text.toUtf8();
    send(SCI_BEGINUNDOACTION);
    sci::replaceRange(this, start, caret, bytes);
    send(SCI_ENDUNDOACTION);
    if (!expansion.stops.isEmpty() && !expansion.order.isEmpty()) {
        m_activeSnippet.start(int(start), expansion);
        selectCurrentField();
    } else {
        send(SCI_GOTOPOS, start + bytes.size());
    }
    return true;
}

void CodeEditor::endSnippet()
{
    if (!m_activeSnippet.active)
        return;
    m_activeSnippet.active = false;
    paintSnippetFields();
    emit snippetFieldChanged(0, 0);
}
