// The connection editor's rules that depend on values only: the window's
// title, the masking of stored secrets, the SQL Server "host,port" text, the
// checks before saving and the value a drop-down writes back. The window
// applies them to its controls; kept apart so that each rule is one place.
#pragma once

#include "KorInterface.h"

#include <QString>

#include <algorithm>
#include <initializer_list>
#include <optional>

class QComboBox;

enum TConnectionFormMode : quint8 { cfNewConnection = 0, cfEditConnection = 1, cfDuplicateConnection = 2 };

// A row caption with its colon.
inline QString Colon(const QString &AText) { return AText + QLatin1Char(':'); }

// Whether a connection type is one of those given.
inline bool In(libkorInterface::TCCConnType type, std::initializer_list<libkorInterface::TCCConnType> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

// The text a password edit shows for a secret that stays as stored.
inline const QString PasswordMaskText = QStringLiteral("********");
inline constexpr quint32 DefaultPort_MSSQL = 1433;
inline constexpr quint32 DefaultPort_SSH = 22;

// "New Connection (<type display>)" or "<name> - Edit Connection (<type display>)";
// a duplicate keeps the new-connection title.
QString ConnectionFormTitle(TConnectionFormMode mode, const QString &serverName, const QString &typeDisplayName);

// Whether a password edit shows the mask at load: the secret is kept
// (saveFlag) and there is something stored to keep, which outside a new
// connection is always assumed.
bool ShouldMaskSecret(TConnectionFormMode mode, bool saveFlag, const QString &storedSecret);
// The value to store for a secret edit, or nullopt when the edit still shows
// the mask and the stored secret stays as it is. A mask the user typed
// (edited) is a real password and is stored.
std::optional<QString> SecretToStore(const QString &editText, bool edited = false);

// SQL Server keeps the port inside the host text after a comma.
struct THostPort {
    QString hostname;
    quint32 port = 0;
    bool portSpecified = false;
};
QString HostTextForLoad_MSSQL(const QString &hostname, quint32 port, bool portSpecified);
THostPort HostPortForSave_MSSQL(const QString &hostText, const QString &portText);
// A whole decimal number, else fallback.
quint32 NumberOrDefault(const QString &text, quint32 fallback);

// The fields the checks before saving look at.
struct TConnectionValidationInput {
    // The server's port, checked when its row is shown.
    bool checkPort = false;
    QString port;
    bool sqliteEncrypted = false;
    bool sqlite3NewFile = false;
    QString encryptedPassword;
    QString encryptedPasswordConfirm;
    bool useSSH = false;
    QString sshHost, sshPort, sshUser;
    bool useHTTP = false;
    QString tunnelURL;
    bool useHTTPProxy = false;
    QString proxyHost, proxyPort;
    bool useCertAuth = false;
    QString clientKey, clientCert;
};
// The warning of the first check that fails, in the editor's order; empty
// when everything may be saved.
QString ValidateConnectionSettings(const TConnectionValidationInput &input);

// What a drop-down writes on save: the value of the chosen item, or the
// stored value when its option list could not be loaded (no item chosen), so
// that a failed list never overwrites the setting with 0.
qint32 DropDownValueToStore(int itemIndex, const QList<qint32> &itemValues, qint32 storedValue);
// The same for a box filled from an option list: the chosen entry's item
// data, or the stored value when nothing is chosen (a failed list).
qint32 OptionToStore(const QComboBox *ABox, qint32 AStored);

// The example texts shown in the empty connection-parameters and
// initial-queries editors: "e.g." and two example lines, joined by CR LF;
// empty where a system has no initial queries.
QString ConnectionParametersHint(libkorInterface::TCCConnType connType);
QString InitialQueriesHint(libkorInterface::TCCConnType connType);
