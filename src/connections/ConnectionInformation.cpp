#include "ConnectionInformation.h"

#include "CMServer.h"
#include "Localization.h"
#include "ZelmoraRoutines_ServerTypes.h"

#include <QLabel>

using namespace libkorInterface;

QString ValueOrDash(const QString &AValue) { return AValue.isEmpty() ? QStringLiteral("--") : AValue; }

void ShowConnectionInformation(const TConnectionInformationLabels &ALabels, TCMServer *AServer,
                               const QString &ATypeName)
{
    const QString dash = QStringLiteral("--");
    const TCCConnType type = AServer->ConnType();
    ALabels.typeValue->setText(ValueOrDash(ATypeName));
    AServer->beginReadAccess();
    ALabels.nameValue->setText(ValueOrDash(AServer->Name()));
    AServer->endAccess();
    ALabels.versionValue->setText(ValueOrDash(AServer->FServerVersionStr_Cache));
    ALabels.hostCaption->setText((type == ccODBC ? Localization::rsConnEdDataSource : Localization::rsConnEdHost) +
                                 QLatin1Char(':'));
    if (type == ccODBC) {
        ALabels.portValue->setText(dash);
        ALabels.hostValue->setText(ValueOrDash(AServer->FDataSourceName_Cache));
        ALabels.userValue->setText(ValueOrDash(AServer->FUsername_Cache));
    } else if (type == ccSQLITE) {
        ALabels.portValue->setText(dash);
        ALabels.hostValue->setText(dash);
        ALabels.userValue->setText(dash);
    } else {
        ALabels.portValue->setText(QString::number(AServer->FPort_Cache));
        ALabels.hostValue->setText(ValueOrDash(AServer->FHostname_Cache));
        ALabels.userValue->setText(ValueOrDash(AServer->FUsername_Cache));
    }
    ALabels.encodingValue->setText(type == ccMYSQL || type == ccMARIADB
                                       ? ValueOrDash(GetCodePageDisplayName(qint32(AServer->FEncoding_Cache)))
                                       : dash);
    ALabels.sshHostValue->setText(AServer->FUseSSH_Cache ? ValueOrDash(AServer->FSSHHost_Cache) : dash);
    ALabels.httpTunnelValue->setText(AServer->FUseHTTP_Cache ? ValueOrDash(AServer->FHTTPURL_Cache) : dash);
    const bool cloudObject = AServer->IsCloudObject();
    ALabels.uuidCaption->setVisible(cloudObject);
    ALabels.uuidValue->setVisible(cloudObject);
    ALabels.uuidValue->setText(cloudObject ? ValueOrDash(AServer->FCloudObjectUUID_Cache) : dash);
}
