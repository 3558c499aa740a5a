// TCMPrivateCloud: an on-prem server the user added to the cloud list. It
// reads like the public cloud, adds the instance's avatar and server name,
// and sorts after the public cloud, among its kind by name in natural
// order (srv2 before srv10).
#pragma once

#include "CMCloud.h"

class TCMPrivateCloud : public TCMCloud {
public:
    TCMPrivateCloud();

    // The cloud's fetch, then the instance's avatar and server name, the
    // expired sign-in, and the information rows (host, port, counts,
    // status).
    void fetchProperties() override;
    QString GetDisplayName() override;
    qint32 GetImageIndex() override;
    // A warning under maintenance, after an expired sign-in or a failed
    // synchronisation; else the conflict mark, else the pending mark.
    qint32 GetImageOverlayIndex() override;
    QString GetImage64Str() override;
    QString GetImage64OverlayStr() override;
    QString GetImagePaneStr() override;
    QString GetObjectTypeString() override;
    // After the public cloud; by display name in natural order among the
    // others; 0 for anything that is not a cloud.
    qint32 compareWith(TCMBase *AObject, TLvMainColumn ASortColumn) override;
    void getObjectInfo(StringObjectList &AInfo) override;
    // The port as a number; the pending and conflict counts in units.
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
    // avatar path "=" server name, or "=--" without a server name.
    void getImageIconInfo(StringObjectList &AInfo) override;

    QString FCloudInstanceAvatarImagePath_Cache;
    QString FServerName_Cache;
    bool FSignInExpired_Cache = false;

private:
    bool HasWarning() const;
};
