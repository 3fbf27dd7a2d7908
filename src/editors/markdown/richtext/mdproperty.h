#pragma once

#include <QTextFormat>

// The vocabulary that carries a note's Markdown through a QTextDocument and back: the format
// properties that remember how the source was written, the kinds of raw spans and the names of
// the document's own properties. Readers and writers of the formatted document share these
// numbers; a number never changes meaning.
namespace wysiwyg {

enum MdProperty : int {
    RawSource = QTextFormat::UserProperty + 100,
    SpanKind = QTextFormat::UserProperty + 101,
    ColumnAlign = QTextFormat::UserProperty + 102,
    DisplayOnlyWidth = QTextFormat::UserProperty + 103,
    DisplayText = QTextFormat::UserProperty + 104,
    QuoteStart = QTextFormat::UserProperty + 105,
    FenceSource = QTextFormat::UserProperty + 106,
    RawBlockSource = QTextFormat::UserProperty + 107,
    MathSource = QTextFormat::UserProperty + 108,
    RawBlockId = QTextFormat::UserProperty + 109,
    SourceLine = QTextFormat::UserProperty + 110,
    ListDepth = QTextFormat::UserProperty + 111,
    FenceKind = QTextFormat::UserProperty + 112,
    BulletChar = QTextFormat::UserProperty + 113,
    SetextHeading = QTextFormat::UserProperty + 114,
    ClosingHashes = QTextFormat::UserProperty + 115,
    RuleSource = QTextFormat::UserProperty + 116,
    TaskUpperX = QTextFormat::UserProperty + 117,
    ImageSizeSuffix = QTextFormat::UserProperty + 118,
    SeparatorDepth = QTextFormat::UserProperty + 119,
    EmphasisChar = QTextFormat::UserProperty + 120,
    HardBreakChar = QTextFormat::UserProperty + 121,
    NoBlankBefore = QTextFormat::UserProperty + 122,
    IndentedCode = QTextFormat::UserProperty + 123,
    ListIndent = QTextFormat::UserProperty + 124,
    SoftBreakSpace = QTextFormat::UserProperty + 125,
    QuoteInItem = QTextFormat::UserProperty + 126,
    ItemLeadBlock = QTextFormat::UserProperty + 127,
    Autolink = QTextFormat::UserProperty + 128,
    SpanToggle = QTextFormat::UserProperty + 129,
    // 130 to 133 belong to calendar tables (calendartable.h).
    EmptyCode = QTextFormat::UserProperty + 136, // a fenced code block without lines
    // On a character: a container marker without a partner (the same number, another carrier).
    UnmatchedContainer = QTextFormat::UserProperty + 136,
    RawQuoteDepth = QTextFormat::UserProperty + 134,
    ListIndentText = QTextFormat::UserProperty + 135,
    SameNumber = QTextFormat::UserProperty + 137,
    SetextUnderline = QTextFormat::UserProperty + 138,
    QuotePrefix = QTextFormat::UserProperty + 139,
    CodeIndentTab = QTextFormat::UserProperty + 140,
    RenderNote = QTextFormat::UserProperty + 141,
    LinkTitle = QTextFormat::UserProperty + 142, // the title of a link, written back after it
    FrontPageLine = QTextFormat::UserProperty + 20032,
    FrontPageJustified = QTextFormat::UserProperty + 20033,
    FrontPageLast = QTextFormat::UserProperty + 20034,
};

// On an image, a drawn formula or fenced block centred in its own block: its width is only
// for display and no size suffix is ever written for it.
constexpr int BlockImage = DisplayOnlyWidth;

// The number of an ordered list's first item, under the property number that Qt's own list
// format uses for it from Qt 6.6 on, so that later Qt versions number the items themselves.
constexpr int ListStart = 0x3004;

// Values of SpanKind: what a raw span stands for in the source.
enum class RunKind : int {
    Raw = 0,
    Wikilink = 1,
    Embed = 2,
    Highlight = 3,
    Superscript = 4,
    Subscript = 5,
    Emoji = 6,
    Comment = 7,
    CalloutHeader = 8,
    Tag = 9,
    Url = 10,
    Math = 11,
    FootnoteRef = 12,
    FootnoteDef = 13,
    Citation = 14,
    Admonition = 15,
    ContainerOpen = 16,
    ContainerClose = 17,
    DefinitionMarker = 18,
    HtmlTag = 19,
    Escape = 20,
    TemplateQuestion = 21,
};

// Dynamic properties of the QTextDocument object.
inline constexpr char kFrontMatterProperty[] = "zu_frontmatter";
inline constexpr char kFrontMatterSeparatorProperty[] = "zu_fm_sep";
inline constexpr char kTrailingNewlinesProperty[] = "zu_trailing_nl";

// The line separator that stands for a soft or hard break inside a block's text.
inline constexpr QChar kLineBreak = QChar(0x2028);

} // namespace wysiwyg
