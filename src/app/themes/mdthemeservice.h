#pragma once

#include "app/catalogs/mdthemecatalog.h"

#include <QObject>
#include <QSet>

class RemoteCatalog;

// Markdown colour and font themes: the built-in catalogue, its remote copy and user presets.
class MdThemeService : public QObject
{
    Q_OBJECT

public:
    static MdThemeService &instance();

    RemoteCatalog *remote() const { return m_remote; }
    mdthemecatalog::Catalog catalog() const;
    QList<mdthemecatalog::Theme> userPresets() const;
    void saveUserPreset(const mdthemecatalog::Theme &theme);
    QString selectedName() const;
    void select(const QString &key);
    static QString builtinDisplayName(const QString &key, const QString &fallback);
    bool themeFor(const QString &key, MarkdownColors *colors, QFont *font) const;
    // Applies a theme named by key (kind 1) or written inline (kind 2).
    bool applyTo(int kind,
                 const QString &key,
                 const mdthemecatalog::Theme &inlineTheme,
                 MarkdownColors *colors,
                 QFont *font) const;
    bool requestTheme(const QString &key);

signals:
    void catalogUpdated();

private:
    MdThemeService();

    RemoteCatalog *m_remote = nullptr;

    QSet<QString> m_requested;
    bool m_requestMade = false;
};
