#pragma once

#include "app/config/features.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class ISeamHost;
class QWidget;

// Pages of the sidebar that subsystems add from their own folders. Each window shows them after
// its own pages, in the order of `order`, with a tab in the sidebar's strip.
namespace sidebarpages {

struct Page
{
    QString id;
    int order = 0;
    // Texts untranslated, in the translation context `context`: registration runs before the
    // interface language is chosen.
    const char *context = "";
    const char *tip = "";   // the tab's tooltip and accessible name
    const char *title = ""; // the sidebar header while the page shows
    QString icon;           // an icon name of the program's icon set
    // The tab shows while this feature group is on; the sidebar leaves a hidden page.
    std::optional<Feature> feature;
    // Whether the explorer window shows the page too.
    bool inExplorerWindow = false;
    // Builds the page's panel the first time it opens, a child of `parent`. While it is unset
    // the page's tab stays hidden; when it returns null the page stays empty.
    std::function<QWidget *(QWidget *parent, ISeamHost &host)> create;
};

// Registers a page; a later page with the same id replaces it.
void add(Page page);
// Every registered page, ordered by `order`.
const std::vector<Page> &pages();

} // namespace sidebarpages
