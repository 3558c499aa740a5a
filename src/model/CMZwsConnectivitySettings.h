// TCMZwsConnectivitySettings: the proxy and certificate settings of a
// connection to the maker's web service, over a settings object the core
// library supplies when it tests connectivity. The proxy password goes to
// the core library only through its encrypting writer; the wrapper keeps no
// copy. The caller holds a bracket (read-write for the changes).
#pragma once

#include "CMObject.h"

class TCMZwsConnectivitySettings : public TCMObject {
public:
    enum : qint32 {
        UseProxyProperty = 0,
        ProxyTypeProperty = 1,
        ProxyHostProperty = 2,
        ProxyPortProperty = 3,
        ProxyUserNameProperty = 4,
        ProxyPasswordProperty = 5,
        VerifyCAProperty = 6,
    };

    bool UseProxy() { return GetBoolProp(UseProxyProperty); }
    void setUseProxy(bool value) { SetBoolProp(UseProxyProperty, value); }
    qint32 ProxyType() { return GetIntProp(ProxyTypeProperty); }
    void setProxyType(qint32 value) { SetIntProp(ProxyTypeProperty, value); }
    QString ProxyHost() { return GetStringProp(ProxyHostProperty); }
    void setProxyHost(const QString &value) { SetStringProp(ProxyHostProperty, value); }
    quint32 ProxyPort() { return GetUIntProp(ProxyPortProperty); }
    void setProxyPort(quint32 value) { SetUIntProp(ProxyPortProperty, value); }
    QString ProxyUserName() { return GetStringProp(ProxyUserNameProperty); }
    void setProxyUserName(const QString &value) { SetStringProp(ProxyUserNameProperty, value); }
    // Read back as plain text; written only encrypted.
    QString ProxyPassword() { return GetStringProp(ProxyPasswordProperty); }
    void SetProxyPassword(const QString &value) { writeEncryptedString(ProxyPasswordProperty, value, -1); }
    bool VerifyCA() { return GetBoolProp(VerifyCAProperty); }
    void setVerifyCA(bool value) { SetBoolProp(VerifyCAProperty, value); }
};
