#pragma once

#include "app/catalogs/codethemecatalog.h"
#include "app/config/fontconfig.h"

#include <QObject>

class RemoteCatalog;

// Code editor colour themes: the built-in catalogue, its remote copy and the user's presets.
class CodeThemeService : public QObject
{
    Q_OBJECT

public:
    static CodeThemeService &instance();

    RemoteCatalog *remote() const { return m_remote; }
    codethemecatalog::Catalog catalog() const;
    QList<codethemecatalog::Theme> userPresets() const;
    void saveUserPreset(const codethemecatalog::Theme &theme);
    QString selectedName() const;
    void select(const QString &key);
    bool colorsFor(const QString &key, SyntaxColors *syntax, QColor *paper, QColor *text) const;

signals:
    void catalogUpdated();

private:
    CodeThemeService();

    RemoteCatalog *m_remote = nullptr;
};
