#include "editors/markdown/dialect/emoji.h"

#include <initializer_list>

namespace emoji {

namespace {

QString fromCodePoints(std::initializer_list<char32_t> points)
{
    QString out;
    for (char32_t p : points)
        out += QString::fromUcs4(&p, 1);
    return out;
}

} // namespace

const QHash<QString, QString> &shortcodes()
{
    static const QHash<QString, QString> table = {
        {QStringLiteral("smile"), fromCodePoints({0x1F604})},
        {QStringLiteral("grin"), fromCodePoints({0x1F601})},
        {QStringLiteral("joy"), fromCodePoints({0x1F602})},
        {QStringLiteral("wink"), fromCodePoints({0x1F609})},
        {QStringLiteral("thinking"), fromCodePoints({0x1F914})},
        {QStringLiteral("cry"), fromCodePoints({0x1F622})},
        {QStringLiteral("heart"), fromCodePoints({0x2764, 0xFE0F})},
        {QStringLiteral("+1"), fromCodePoints({0x1F44D})},
        {QStringLiteral("thumbsup"), fromCodePoints({0x1F44D})},
        {QStringLiteral("-1"), fromCodePoints({0x1F44E})},
        {QStringLiteral("thumbsdown"), fromCodePoints({0x1F44E})},
        {QStringLiteral("ok_hand"), fromCodePoints({0x1F44C})},
        {QStringLiteral("clap"), fromCodePoints({0x1F44F})},
        {QStringLiteral("pray"), fromCodePoints({0x1F64F})},
        {QStringLiteral("fire"), fromCodePoints({0x1F525})},
        {QStringLiteral("tada"), fromCodePoints({0x1F389})},
        {QStringLiteral("rocket"), fromCodePoints({0x1F680})},
        {QStringLiteral("star"), fromCodePoints({0x2B50})},
        {QStringLiteral("sparkles"), fromCodePoints({0x2728})},
        {QStringLiteral("zap"), fromCodePoints({0x26A1})},
        {QStringLiteral("bulb"), fromCodePoints({0x1F4A1})},
        {QStringLiteral("bug"), fromCodePoints({0x1F41B})},
        {QStringLiteral("warning"), fromCodePoints({0x26A0, 0xFE0F})},
        {QStringLiteral("white_check_mark"), fromCodePoints({0x2705})},
        {QStringLiteral("heavy_check_mark"), fromCodePoints({0x2714, 0xFE0F})},
        {QStringLiteral("check"), fromCodePoints({0x2714, 0xFE0F})},
        {QStringLiteral("x"), fromCodePoints({0x274C})},
        {QStringLiteral("100"), fromCodePoints({0x1F4AF})},
        {QStringLiteral("eyes"), fromCodePoints({0x1F440})},
        {QStringLiteral("question"), fromCodePoints({0x2753})},
        {QStringLiteral("exclamation"), fromCodePoints({0x2757})},
        {QStringLiteral("point_right"), fromCodePoints({0x1F449})},
        {QStringLiteral("pushpin"), fromCodePoints({0x1F4CC})},
        {QStringLiteral("memo"), fromCodePoints({0x1F4DD})},
        {QStringLiteral("book"), fromCodePoints({0x1F4D6})},
        {QStringLiteral("calendar"), fromCodePoints({0x1F4C5})},
        {QStringLiteral("clock"), fromCodePoints({0x1F553})},
        {QStringLiteral("lock"), fromCodePoints({0x1F512})},
        {QStringLiteral("key"), fromCodePoints({0x1F511})},
        {QStringLiteral("mag"), fromCodePoints({0x1F50D})},
        {QStringLiteral("wrench"), fromCodePoints({0x1F527})},
        {QStringLiteral("hammer"), fromCodePoints({0x1F528})},
        {QStringLiteral("gear"), fromCodePoints({0x2699, 0xFE0F})},
        {QStringLiteral("package"), fromCodePoints({0x1F4E6})},
        {QStringLiteral("email"), fromCodePoints({0x2709, 0xFE0F})},
        {QStringLiteral("bell"), fromCodePoints({0x1F514})},
        {QStringLiteral("coffee"), fromCodePoints({0x2615})},
        {QStringLiteral("sos"), fromCodePoints({0x1F198})},
    };
    return table;
}

} // namespace emoji
