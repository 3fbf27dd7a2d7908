#include "editors/markdown/notetags.h"

namespace notetags {

QString tagPattern()
{
    // "{#id: ...}" is an attribute, not a tag; a name needs one word character that is no digit.
    return QStringLiteral(R"((?:^|(?<=[\s(\[>])|(?<=\{)(?!#[\w/-]+:))#([\w/-]*[^\W\d][\w/-]*))");
}

} // namespace notetags
