#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <functional>

// Where the Markdown editor and preview reach services that are not part of them: the
// configuration document, the editor's syntax colours and the spelling service. Until those
// services exist the defaults below stand in: configuration values take their defaults, the
// built-in syntax colours apply and nothing is spell-checked. GUI thread only.
class MarkdownHost : public QObject
{
    Q_OBJECT

public:
    static MarkdownHost &instance();

    QVariant config(const QString &key, const QVariant &defaultValue = QVariant()) const;
    // Six colours: comment, keyword, string, number, preprocessor, type. Mode 0 light, 1 dark,
    // 2 the application's.
    QList<QColor> syntaxColors(int mode) const;
    bool spellEnabled() const;
    bool isCorrect(const QString &word) const;
    void configureSpelling(const QStringList &languages, bool enabled);

    std::function<QVariant(const QString &key)> configSource;
    std::function<QList<QColor>(int mode)> syntaxColorSource;
    std::function<bool(const QString &word)> spellChecker;
    std::function<void(const QStringList &languages, bool enabled)> spellConfigurer;

signals:
    void configChanged();
    void fontConfigChanged();
    void dictionariesLoaded();

private:
    bool m_spellEnabled = false;
};
