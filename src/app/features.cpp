#include "app/features.h"

#include "app/appconfig.h"

namespace features {

namespace {
const Info kTable[kCount] = {
    {Feature::HttpTester, "featureHttpTester"},
    {Feature::Ssh, "featureSsh"},
    {Feature::Databases, "featureDatabases"},
    {Feature::Blocks, "featureBlocks"},
    {Feature::CustomTables, "featureCustomTables"},
    {Feature::Tasks, "featureTasks"},
    {Feature::Bases, "featureBases"},
    {Feature::Terminal, "featureTerminal"},
    {Feature::Canvas, "featureCanvas"},
    {Feature::Sync, "featureSync"},
};
} // namespace

const Info &info(int index)
{
    return kTable[index];
}

bool isEnabled(Feature feature)
{
    return AppConfig::instance().features[static_cast<int>(feature)];
}

} // namespace features
