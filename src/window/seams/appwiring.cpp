#include "window/seams/appwiring.h"

namespace appwiring {

namespace {

std::vector<StartStep> &starts()
{
    static std::vector<StartStep> steps;
    return steps;
}

std::vector<WindowStep> &perWindow()
{
    static std::vector<WindowStep> steps;
    return steps;
}

} // namespace

void addStartStep(StartStep step)
{
    if (step)
        starts().push_back(std::move(step));
}

void addWindowStep(WindowStep step)
{
    if (step)
        perWindow().push_back(std::move(step));
}

const std::vector<StartStep> &startSteps()
{
    return starts();
}

const std::vector<WindowStep> &windowSteps()
{
    return perWindow();
}

} // namespace appwiring
