#pragma once

#include <QString>

// The ten switchable feature groups, indexed 0 to 9.
enum class Feature {
    HttpTester = 0,
    Ssh,
    Databases,
    Blocks,
    CustomTables,
    Tasks,
    Bases,
    Terminal,
    Canvas,
    Sync,
};

namespace features {

constexpr int kCount = 10;

struct Info
{
    Feature feature;
    const char *key;
};

// The configuration key of each group, in index order.
const Info &info(int index);
bool isEnabled(Feature feature);

} // namespace features
