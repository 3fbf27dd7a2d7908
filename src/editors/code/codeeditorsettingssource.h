#pragma once

#include "editors/code/codeeditorsettings.h"

#include <QObject>

// The process-wide source of code editor settings. The application fills it from
// its configuration; editors read it and follow its signals.
class CodeEditorSettingsSource : public QObject
{
    Q_OBJECT

public:
    static CodeEditorSettingsSource &instance();

    const CodeEditorSettings &settings() const { return m_settings; }
    // Emits configChanged and/or fontChanged for the parts that differ.
    void setSettings(const CodeEditorSettings &settings);

signals:
    void configChanged();
    void fontChanged();

private:
    CodeEditorSettingsSource();

    CodeEditorSettings m_settings;
};
