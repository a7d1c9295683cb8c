/*
 * Carries the settings between 配置.ini and the global state. loadSettings fills the global fields
 * from the file, while writeSetting changes only the file, so a caller that needs the new value in
 * memory sets the field itself.
 */
#include "Settings.h"

#include "data/Files.h"
#include "platform/text/IniFile.h"
#include "state/GlobalState.h"

namespace hc::data {

bool isSwitchOn(const QString& text)
{
    return text == kYes;
}

void loadSettings()
{
    const QString path = settingsPath();
    const auto read = [&path](const QString& section, const QString& key,
                              const QString& defaultValue) {
        return text::readIniValue(path, section, key, defaultValue);
    };
    GlobalState& state = globalState();
    state.voiceSettingText = read(kSettingsSection, kVoiceKey, kNo);
    state.companyName = read(kCompanySection, kCompanyNameKey, QString());
    state.companyPhone = read(kCompanySection, kCompanyPhoneKey, QString());
    state.preparerName = read(kCompanySection, kPreparerKey, QString());
    state.userName = read(kUserSection, kUserNameKey, QString());
    state.loginPassword = read(kUserSection, kPasswordKey, QString());
    // Kept as text; isSwitchOn turns it into a yes or no.
    state.passwordLoginSetting = read(kSettingsSection, kPasswordLoginKey, kYes);
    state.autoBackupSetting = read(kSettingsSection, kAutoBackupKey, kYes);
    state.backupFolder = read(kSettingsSection, kBackupFolderKey, programFolder());
}

bool writeSetting(const QString& section, const QString& key, const QString& value)
{
    return text::writeIniValue(settingsPath(), section, key, value);
}

QString readVoiceSettingForOrders()
{
    // Differs from loadSettings only in the default: with the key missing, voiceSettingText holds
    // "NO" while this returns "YES".
    return text::readIniValue(settingsPath(), kSettingsSection, kVoiceKey, kYes);
}

}  // namespace hc::data
