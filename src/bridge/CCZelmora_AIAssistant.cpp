// The AI assistant centre's endpoint calls, the connectivity test and the
// log export.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "libkor.h"

using namespace ccmarshal;

QString TCCZelmora::aiAssistantGetChatAPIEndpoint(libkorInterface::TCMAIAssistantProvider provider,
                                                  const QString &host)
{
    return adoptText(call(kor::aiAssistantGetChatAPIEndpoint, FCCHandle, std::int32_t(provider), TextIn(host)));
}

bool TCCZelmora::aiAssistantObtainModels(libkorInterface::TCMAIAssistantProvider provider, const QString &host,
                                         const QString &key, QStringList &models, QString &error)
{
    QString lines;
    const bool ok = callBool(kor::aiAssistantObtainModels, FCCHandle, std::int32_t(provider), TextIn(host),
                             TextIn(key), GuardedTextOut(lines), GuardedTextOut(error));
    models = lines.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return ok;
}

int TCCZelmora::aiAssistantTestModelConnection(libkorInterface::TCMAIAssistantProvider provider, const QString &host,
                                               const QString &key, const QString &model, QString &error)
{
    return call(kor::aiAssistantTestModelConnection, FCCHandle, std::int32_t(provider), TextIn(host), TextIn(key),
                TextIn(model), GuardedTextOut(error));
}

void TCCZelmora::aiAssistantCancelTestModelConnection() { call(kor::aiAssistantCancelTestModelConnection, FCCHandle); }

bool TCCZelmora::zwsTestConnectivity(bool useProxy, qint32 proxyType, const QString &proxyHost, quint32 proxyPort,
                                     const QString &proxyUser, const QString &proxyPassword, bool verifyCA,
                                     const QString &url, QString &diagnosis)
{
    return callBool(kor::zwsTestConnectivity, FCCHandle, ZBool(useProxy ? 1 : 0), proxyType, TextIn(proxyHost),
                    proxyPort, TextIn(proxyUser), TextIn(proxyPassword), ZBool(verifyCA ? 1 : 0), TextIn(url),
                    GuardedTextOut(diagnosis));
}

bool TCCZelmora::loggingExportLogs(const QString &path, QString &error)
{
    return callBool(kor::loggingExportLogs, FCCHandle, TextIn(path), GuardedTextOut(error));
}
