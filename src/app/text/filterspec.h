#pragma once

#include <QList>
#include <QString>

// One condition of a table view's filter. It counts only when op is 4 (is empty) or value is set.
struct FilterCond
{
    QString column; // empty: any column
    int op = 0;     // 0 contains, 1 begins, 2 ends, 3 exact, 4 empty, 5 equals, 6 range, 7 one of
    QString value;  // for op 7 the texts separated by line feeds
    QString value2; // upper bound of op 6; empty for an open range
};

// The filter of a table view, passed by value.
struct FilterSpec
{
    QList<FilterCond> conditions;
    int combine = 0;             // 0 joins conditions with AND, anything else with OR
    QList<FilterCond> selection; // each always applies (AND)
};
