// The AI assistant centre's endpoint calls, the connectivity test and the
// log export.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "libkor.h"

using namespace ccmarshal;

// The text is the entry's return value, so adoptText converts it; the other texts in these calls
// come back through output arguments.
QString TCCZelmora::aiAssistantGetChatAPIEndpoint(libkorInterface::TCMAIAssistantProvider provider,
                                                  const QString &host)
{
    return adoptText(call(kor::aiAssistantGetChatAPIEndpoint, FCCHandle, std::int32_t(provider), TextIn(host)));
}

// The model names arrive as one text with one name per line, separate from the error text.
bool TCCZelmora::aiAssistantObtainModels(libkorInterface::TCMAIAssistantProvider provider, const QString &host,
                                         const QString &key, QStringList &models, QString &error)
{
    QString lines;
    const bool ok = callBool(kor::aiAssistantObtainModels, FCCHandle, std::int32_t(provider), TextIn(host),
                             TextIn(key), GuardedTextOut(lines), GuardedTextOut(error));
    // The split runs before ok is returned, so models is replaced on failure too. Blank lines are
    // dropped: "a\n\nb\n" gives a and b, and an empty text gives an empty list, not one empty
    // name.
    models = lines.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return ok;
}

// The entry's integer is returned as it is, not folded into true or false, so the caller has to
// interpret the code.
int TCCZelmora::aiAssistantTestModelConnection(libkorInterface::TCMAIAssistantProvider provider, const QString &host,
                                               const QString &key, const QString &model, QString &error)
{
    return call(kor::aiAssistantTestModelConnection, FCCHandle, std::int32_t(provider), TextIn(host), TextIn(key),
                TextIn(model), GuardedTextOut(error));
}

void TCCZelmora::aiAssistantCancelTestModelConnection() { call(kor::aiAssistantCancelTestModelConnection, FCCHandle); }

// The settings handle is passed to zwsTestConnectivity and has to be given back through
// zwsFreeConnectivitySettings; nothing here releases it.
void *TCCZelmora::zwsCreateConnectivitySettings() { return call(kor::zwsCreateConnectivitySettings, FCCHandle); }

bool TCCZelmora::zwsTestConnectivity(void *connectivitySettings, const QString &url, QString &diagnosis)
{
    return callBool(kor::zwsTestConnectivity, FCCHandle, connectivitySettings, TextIn(url), GuardedTextOut(diagnosis));
}

// Ends the life of the handle, so it must not go to zwsTestConnectivity afterwards.
void TCCZelmora::zwsFreeConnectivitySettings(void *connectivitySettings)
{
    call(kor::zwsFreeConnectivitySettings, FCCHandle, connectivitySettings);
}

bool TCCZelmora::loggingExportLogs(const QString &path, QString &error)
{
    return callBool(kor::loggingExportLogs, FCCHandle, TextIn(path), GuardedTextOut(error));
}
