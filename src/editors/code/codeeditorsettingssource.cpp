#include "editors/code/codeeditorsettingssource.h"

#include <QFontDatabase>

CodeEditorSettingsSource::CodeEditorSettingsSource()
{
    m_settings.font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_settings.font.setPointSize(10);
}

CodeEditorSettingsSource &CodeEditorSettingsSource::instance()
{
    static CodeEditorSettingsSource source;
    return source;
}

void CodeEditorSettingsSource::setSettings(const CodeEditorSettings &settings)
{
    const bool configDiffers = !(settings.config == m_settings.config);
    const bool lookDiffers = !settings.sameLook(m_settings);
    m_settings = settings;
    if (configDiffers)
        emit configChanged();
    if (lookDiffers)
        emit fontChanged();
}
