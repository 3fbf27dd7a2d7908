#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

namespace textcodec {

// Decodes a byte stream chunk by chunk (output of child processes). ASCII passes through until
// the first chunk with a high byte fixes the encoding; from then on one stateful decoder keeps
// characters split across chunks whole.
class StreamDecoder
{
public:
    QString decode(QByteArrayView chunk);

private:
    QStringDecoder m_decoder;
    bool m_fixed = false;
};

} // namespace textcodec
