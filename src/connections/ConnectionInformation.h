// The connection rows of an information pane, as the connection manager
// and the add-data-source dialog both show them: type, name, version, host
// (or data source for ODBC), port, user, encoding, SSH host, HTTP tunnel
// and, for a cloud object, its UUID; an empty value shows "--".
#pragma once

#include <QString>

class QLabel;
class TCMServer;

struct TConnectionInformationLabels {
    QLabel *typeValue = nullptr, *nameValue = nullptr, *versionValue = nullptr, *hostCaption = nullptr,
           *hostValue = nullptr, *portValue = nullptr, *userValue = nullptr, *encodingValue = nullptr,
           *sshHostValue = nullptr, *httpTunnelValue = nullptr, *uuidCaption = nullptr, *uuidValue = nullptr;
};

QString ValueOrDash(const QString &AValue);

// Fills the rows from the connection's cached properties (its name is read
// from the core library); the type row shows ATypeName, the name of its
// database type as the window names it.
void ShowConnectionInformation(const TConnectionInformationLabels &ALabels, TCMServer *AServer,
                               const QString &ATypeName);
