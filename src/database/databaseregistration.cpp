#include "database/databaseregistration.h"

#include "window/seams/sidebarpages.h"

#include <QCoreApplication>

namespace databaseregistration {

void registerAll()
{
    sidebarpages::Page page;
    page.id = QStringLiteral("connections");
    page.order = 70;
    page.context = "ConnectionsPage";
    page.tip = QT_TRANSLATE_NOOP("ConnectionsPage", "Conexões de banco de dados");
    page.title = QT_TRANSLATE_NOOP("ConnectionsPage", "CONEXÕES");
    page.icon = QStringLiteral("database");
    page.feature = Feature::Databases;
    page.inExplorerWindow = true;
    sidebarpages::add(page);
}

} // namespace databaseregistration
