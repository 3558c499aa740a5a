// The connection editor's texts of its Advanced and compatibility rows and
// its status diagram, kept exactly as shown.
#pragma once

#include <QString>

namespace Localization {
inline const QString rsConnEdCompatibility = QStringLiteral("Compatibility");
inline const QString rsConnEdCompatibilityMode = QStringLiteral("Use compatibility mode");
inline const QString rsConnEdClientDriverVersion = QStringLiteral("Client Driver Version");
inline const QString rsConnEdClientCharacterSet = QStringLiteral("Client Character Set");
inline const QString rsConnEdClientDriverEncoding = QStringLiteral("Client Driver Encoding");
inline const QString rsConnEdCharacterSet = QStringLiteral("Character Set");
inline const QString rsConnEdEncoding = QStringLiteral("Encoding");
inline const QString rsConnEdKeepAliveInterval = QStringLiteral("Keep-Alive Interval (sec)");
inline const QString rsConnEdConnectionTimeoutSec = QStringLiteral("Connection Timeout (sec)");
inline const QString rsConnEdConnectionTimeoutMs = QStringLiteral("Connection Timeout (ms)");
inline const QString rsConnEdReadTimeout = QStringLiteral("Read Timeout (sec)");
inline const QString rsConnEdWriteTimeout = QStringLiteral("Write Timeout (sec)");
inline const QString rsConnEdExecutionTimeout = QStringLiteral("Execution Timeout (sec)");
inline const QString rsConnEdServerSelectionTimeout = QStringLiteral("Server Selection Timeout (ms)");
inline const QString rsConnEdSocketTimeout = QStringLiteral("Socket Timeout (ms)");
inline const QString rsConnEdTrustServerCertificate = QStringLiteral("Trust server certificate");
inline const QString rsConnEdUseEncryption = QStringLiteral("Use encryption");
inline const QString rsConnEdUseCompression = QStringLiteral("Use compression");
inline const QString rsConnEdOSAuthentication = QStringLiteral("OS authentication");
inline const QString rsConnEdUseSocketFile = QStringLiteral("Use socket file");
inline const QString rsConnEdNativeClientDriver = QStringLiteral("Native Client Driver");
inline const QString rsConnEdRetryReads = QStringLiteral("Retry reads");
inline const QString rsConnEdRetryWrites = QStringLiteral("Retry writes");
inline const QString rsConnEdCipher = QStringLiteral("Cipher");
inline const QString rsConnEdLegacyPageSize = QStringLiteral("Legacy Page Size");
inline const QString rsConnEdSingleHost = QStringLiteral("Single Host");
inline const QString rsConnEdMultipleHosts = QStringLiteral("Multiple Hosts");
inline const QString rsConnEdHostTypePreference = QStringLiteral("Host Type Preference");
inline const QString rsConnEdOverrideLowerCaseTableNames = QStringLiteral("Override lower_case_table_names");
inline const QString rsConnEdLowerCaseTableNamesDesc = QStringLiteral("Takes this value instead of the one the server reports.");
inline const QString rsConnEdOverrideSQLMode = QStringLiteral("Override sql_mode");
inline const QString rsConnEdOverrideIsSupportNDB = QStringLiteral("Override NDB support");
inline const QString rsConnEdOverrideDatabaseListingMethod = QStringLiteral("Override database listing method");
inline const QString rsConnEdOverrideViewListingMethod = QStringLiteral("Override view listing method");
inline const QString rsConnEdOverrideServerVersion = QStringLiteral("Override server version");
inline const QString rsConnEdPortNotNumber = QStringLiteral("The port must be a whole number.");
inline const QString rsConnEdSSHServer = QStringLiteral("SSH Server");
inline const QString rsConnEdHTTPServer = QStringLiteral("HTTP Server");
} // namespace Localization
