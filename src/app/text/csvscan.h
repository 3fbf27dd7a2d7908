#pragma once

#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <type_traits>

// The one scanner of delimited text, over UTF-16 or UTF-8 code units. It reports each field
// as a span of the buffer and never copies a character; the caller decides what becomes a
// string. Rules: a quote opens a quoted field only at a field's start, a doubled quote inside
// stands for one quote, text after the closing quote belongs to the field, and a quote that
// is never closed is taken literally from where it stood.
namespace csvscan {

template<typename Ch>
quint32 unit(Ch c)
{
    return quint32(std::make_unsigned_t<Ch>(c));
}

// A delimiter, quote or line terminator as code units; empty means "none".
template<typename Ch>
struct Token
{
    const Ch *units = nullptr;
    qsizetype size = 0;

    bool at(const Ch *d, qsizetype n, qsizetype i) const
    {
        return size > 0 && i + size <= n && d[i] == units[0]
               && (size == 1
                   || std::memcmp(d + i + 1, units + 1, size_t(size - 1) * sizeof(Ch)) == 0);
    }
};

// The unquoted text of a field: for a quoted field, the quotes are removed and doubled
// quotes become single; `out(from, length)` receives the pieces in order and `one()` a
// single quote.
template<typename Ch, typename Out, typename One>
void unquote(const Ch *d, qsizetype start, qsizetype end, Token<Ch> quote, Out out, One one)
{
    qsizetype i = start + quote.size;
    qsizetype piece = i;
    while (i < end) {
        if (!quote.at(d, end, i)) {
            ++i;
            continue;
        }
        out(piece, i - piece);
        if (quote.at(d, end, i + quote.size)) {
            one();
            i += 2 * quote.size;
            piece = i;
            continue;
        }
        // The closing quote: what follows is plain text.
        piece = i + quote.size;
        out(piece, end - piece);
        return;
    }
    out(piece, end - piece);
}

// Calls `field(start, end, quoted)` for every field and `row()` after each row. `end` is the
// end of the field's raw text; a quoted field's text still holds its quotes.
template<typename Ch, typename Field, typename Row>
void scan(const Ch *d,
          qsizetype n,
          Token<Ch> delimiter,
          Token<Ch> quote,
          Token<Ch> terminator,
          Field field,
          Row row)
{
    // The first unit of anything that can end a field's raw text.
    bool special[256] = {};
    auto mark = [&](Ch c) {
        if (unit(c) < 256)
            special[unit(c)] = true;
    };
    const bool anyBreak = terminator.size == 0;
    if (delimiter.size)
        mark(delimiter.units[0]);
    if (anyBreak) {
        mark(Ch('\r'));
        mark(Ch('\n'));
    } else {
        mark(terminator.units[0]);
    }
    Ch wide[3] = {};
    int wideCount = 0;
    auto markWide = [&](const Token<Ch> &t) {
        if (t.size && unit(t.units[0]) >= 256)
            wide[wideCount++] = t.units[0];
    };
    markWide(delimiter);
    if (!anyBreak)
        markWide(terminator);
    auto isSpecial = [&](Ch c) {
        if (unit(c) < 256)
            return special[unit(c)];
        for (int k = 0; k < wideCount; ++k)
            if (wide[k] == c)
                return true;
        return false;
    };

    // Past this position no quote follows: an unclosed quote searches the rest only once.
    qsizetype noQuoteFrom = n;
    auto findQuote = [&](qsizetype from) -> qsizetype {
        for (qsizetype k = from; k < noQuoteFrom; ++k) {
            if (d[k] == quote.units[0] && quote.at(d, n, k))
                return k;
        }
        noQuoteFrom = std::min(noQuoteFrom, from);
        return -1;
    };

    qsizetype i = 0;
    qsizetype start = 0;
    bool quoted = false;
    bool rowHasFields = false;
    while (i < n) {
        if (i == start && quote.at(d, n, i) && i + quote.size < n) {
            qsizetype k = i + quote.size;
            qsizetype close = -1;
            while (true) {
                const qsizetype q = findQuote(k);
                if (q < 0)
                    break;
                if (quote.at(d, n, q + quote.size)) {
                    k = q + 2 * quote.size;
                    continue;
                }
                close = q;
                break;
            }
            if (close >= 0) {
                quoted = true;
                i = close + quote.size;
            } else {
                i += quote.size; // unclosed: the quote is plain text
            }
            continue;
        }
        if (i == start && quote.at(d, n, i))
            i += quote.size; // a quote that ends the text is plain text
        while (i < n && !isSpecial(d[i]))
            ++i;
        if (i >= n)
            break;
        if (delimiter.at(d, n, i)) {
            field(start, i, quoted);
            rowHasFields = true;
            i += delimiter.size;
        } else if (anyBreak && (d[i] == Ch('\r') || d[i] == Ch('\n'))) {
            field(start, i, quoted);
            row();
            rowHasFields = false;
            i += (d[i] == Ch('\r') && i + 1 < n && d[i + 1] == Ch('\n')) ? 2 : 1;
        } else if (terminator.at(d, n, i)) {
            field(start, i, quoted);
            row();
            rowHasFields = false;
            i += terminator.size;
        } else {
            ++i;
            continue;
        }
        start = i;
        quoted = false;
    }
    // A last row without a line break counts unless it is a single empty field.
    const qsizetype length = n - start;
    if (rowHasFields || (quoted ? length > 2 * quote.size : length > 0)) {
        field(start, n, quoted);
        row();
    }
}

} // namespace csvscan
