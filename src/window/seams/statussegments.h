#pragma once

#include <QString>

#include <functional>
#include <vector>

class ISeamHost;
class QWidget;

// Segments of the status bar that subsystems add from their own folders. Each window places
// them among its application indicators at the right end, in the order of `order`; the area
// shows while one of its segments is visible.
namespace statussegments {

struct Segment
{
    QString id;
    int order = 0;
    // The segment's widget for one window, a child of `window`; null leaves the window without
    // it.
    std::function<QWidget *(QWidget *window, ISeamHost &host)> create;
};

// Registers a segment; a later segment with the same id replaces it.
void add(Segment segment);
// Every registered segment, ordered by `order`.
const std::vector<Segment> &segments();

} // namespace statussegments
