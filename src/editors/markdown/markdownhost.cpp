#include "editors/markdown/markdownhost.h"

#include <QGuiApplication>
#include <QPalette>

MarkdownHost &MarkdownHost::instance()
{
    static MarkdownHost *host = new MarkdownHost;
    return *host;
}

QVariant MarkdownHost::config(const QString &key, const QVariant &defaultValue) const
{
    if (configSource) {
        const QVariant v = configSource(key);
        if (v.isValid())
            return v;
    }
    return defaultValue;
}

QList<QColor> MarkdownHost::syntaxColors(int mode) const
{
    if (syntaxColorSource)
        return syntaxColorSource(mode);
    bool dark = mode == 1;
    if (mode == 2 && qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        dark = QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
    if (dark)
        return {QColor(106, 153, 85),
                QColor(86, 156, 214),
                QColor(206, 145, 120),
                QColor(181, 206, 168),
                QColor(197, 134, 192),
                QColor(78, 201, 176)};
    return {QColor(0, 128, 0),
            QColor(0, 0, 255),
            QColor(163, 21, 21),
            QColor(179, 84, 0),
            QColor(128, 128, 128),
            QColor(38, 127, 153)};
}

bool MarkdownHost::spellEnabled() const
{
    return m_spellEnabled && spellChecker;
}

bool MarkdownHost::isCorrect(const QString &word) const
{
    return !spellChecker || spellChecker(word);
}

void MarkdownHost::configureSpelling(const QStringList &languages, bool enabled)
{
    m_spellEnabled = enabled;
    if (spellConfigurer)
        spellConfigurer(languages, enabled);
}
