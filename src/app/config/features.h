#pragma once

#include <QString>

#include <optional>

class QAction;
class QWidget;

// The ten switchable feature groups; the values index the switches and never change.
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

// One row of the feature table: the only place where keys, labels and descriptions live.
struct Info
{
    Feature feature;
    const char *key;
    const char *label;       // untranslated, context "Features"
    const char *description; // untranslated, context "Features"
};

// The ten rows in enum order.
const Info *all();
const Info &info(int index);

bool isEnabled(Feature feature);
QString label(Feature feature);
QString description(Feature feature);

// Shows the action or widget while the group is on, now and after every configuration
// change, for as long as the object lives. A null pointer does nothing.
void bindVisible(QAction *action, Feature feature);
void bindVisible(QWidget *widget, Feature feature);

// The group a path (or an in-app link) belongs to, by its name only.
std::optional<Feature> groupForFile(const QString &path);
// False only when the path belongs to a group that is switched off.
bool isEnabledByName(const QString &path);
// A task board, notebook or custom table folder whose feature group is on.
bool isEnabledBundle(const QString &path);
bool isConnectionFile(const QString &path);
bool isSshFile(const QString &path);

} // namespace features
