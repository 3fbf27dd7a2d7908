#pragma once

#include <QString>

// The marker lines that stand for generated front pages of an academic work ("[capa]",
// "[folha de rosto]", "[approval page]") and the lines that replace them.
namespace academic {

// 1 cover, 2 title page, 3 approval page, 0 no marker.
int pretextualKind(const QString &line);

// One styled line of a generated front page.
struct FrontLine
{
    QString text;
    bool upperCase = false;
    bool bold = false;
    bool italic = false;
    bool justified = false;
    int role = 0;
};

} // namespace academic
