#pragma once

#include <QString>

namespace hc::data {

// Sections and keys of 配置.ini.
inline const QString kCompanySection = QStringLiteral("公司信息");
inline const QString kUserSection = QStringLiteral("用户信息");
inline const QString kSettingsSection = QStringLiteral("设置");

inline const QString kCompanyNameKey = QStringLiteral("公司名称");
inline const QString kCompanyPhoneKey = QStringLiteral("公司电话");
inline const QString kPreparerKey = QStringLiteral("制表人");
inline const QString kUserNameKey = QStringLiteral("用户名");
inline const QString kPasswordKey = QStringLiteral("密码");
inline const QString kVoiceKey = QStringLiteral("启用语音");
inline const QString kPasswordLoginKey = QStringLiteral("启用密码");
inline const QString kAutoBackupKey = QStringLiteral("启用备份");
inline const QString kBackupFolderKey = QStringLiteral("备份路径");

inline const QString kYes = QStringLiteral("YES");
inline const QString kNo = QStringLiteral("NO");

// A switch is on only when its text is exactly "YES"; "yes", "" and anything else mean off.
bool isSwitchOn(const QString& text);

// Reads the nine keys of 配置.ini into the settings fields of global state, each with its
// default when missing: company details, user name and password empty, 启用语音 "NO",
// 启用密码 "YES", 启用备份 "YES", 备份路径 the program folder.
void loadSettings();

// Writes one key of 配置.ini (creating the file, section or key), keeping every other line.
// False when the text cannot be written: GBK cannot hold it, it holds a line break, or the
// folder or file is not writable. The file is then left as it was.
bool writeSetting(const QString& section, const QString& key, const QString& value);

// 启用语音 as the order entry window reads it: with the default "YES", so key sounds are on
// while the key is missing.
QString readVoiceSettingForOrders();

}  // namespace hc::data
