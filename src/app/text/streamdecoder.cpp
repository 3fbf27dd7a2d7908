#include "app/text/streamdecoder.h"

#include "app/text/textcodec.h"

#include <algorithm>

namespace textcodec {

QString StreamDecoder::decode(QByteArrayView chunk)
{
    if (!m_fixed) {
        const bool ascii
            = std::all_of(chunk.begin(), chunk.end(), [](char c) { return uchar(c) < 0x80; });
        if (ascii)
            return QString::fromLatin1(chunk.data(), chunk.size());
        m_decoder = makeDecoder(detectEncoding(chunk.toByteArray()));
        m_fixed = true;
    }
    return m_decoder.decode(chunk);
}

} // namespace textcodec
