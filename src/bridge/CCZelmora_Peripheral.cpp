// SQL runs on objects and borrowed sessions, database files, field guesses,
// Redis sentinel discovery, GridFS lists, the misc lists of tool forms and
// the forward-compatible state of model objects.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "libkor.h"

#include <optional>

using namespace ccmarshal;
using namespace libkorInterface;

namespace {

// The initial commands of a run: a string vector of the items in order, or
// nil when the list is nil or empty (not an empty vector).
class InitCommandsIn : public Marshaller {
public:
    explicit InitCommandsIn(const QStringList *commands)
    {
        if (commands && !commands->isEmpty())
            m_vector.emplace(*commands);
    }
    void *pass() const { return m_vector ? m_vector->pass() : nullptr; }

private:
    std::optional<StringVectorIn> m_vector;
};

// A list of texts for an entry that works on every item; a nil list skips
// the call (the member answers 0), an empty one still calls.
class PresentListIn : public Marshaller {
public:
    explicit PresentListIn(const QStringList *list) : m_vector(list), m_skip(list == nullptr) {}
    void *pass() const { return m_vector.pass(); }
    bool skipsCall() const { return m_skip; }

private:
    StringVectorIn m_vector;
    bool m_skip;
};

} // namespace

// ---- SQL runs ----------------------------------------------------------------------------------------

void *TCCZelmora::runSQLAndGetFirstDatasetResult(void *hCMBase, const QString &sql, const QStringList *initCommands,
                                                 bool requireLogging)
{
    return call(kor::runSQLAndGetFirstDatasetResult, FCCHandle, hCMBase, TextIn(sql), InitCommandsIn(initCommands),
                ZBool(requireLogging));
}

void *TCCZelmora::runSQLAndGetLastDatasetResult(void *hCMBase, const QString &sql, const QStringList *initCommands,
                                                bool requireLogging, bool muteError)
{
    return call(kor::runSQLAndGetLastDatasetResult, FCCHandle, hCMBase, TextIn(sql), InitCommandsIn(initCommands),
                ZBool(requireLogging), ZBool(muteError));
}

bool TCCZelmora::runSQL(void *hCMBase, const QString &sql, const QStringList *initCommands, bool requireLogging,
                        bool shouldPopErr, QString &errMsg)
{
    return callBool(kor::runSQL, FCCHandle, hCMBase, TextIn(sql), InitCommandsIn(initCommands), ZBool(requireLogging),
                    ZBool(shouldPopErr), GuardedTextOut(errMsg));
}

bool TCCZelmora::runSQLWithSession(void *hCMSession, const QByteArray &sql, const QStringList *initCommands,
                                   bool requireLogging, bool shouldPopErr, QString &errMsg)
{
    return callBool(kor::runSQLWithSession, FCCHandle, hCMSession, ByteTextIn(sql), InitCommandsIn(initCommands),
                    ZBool(requireLogging), ZBool(shouldPopErr), GuardedTextOut(errMsg));
}

bool TCCZelmora::runSQLWithSession(void *hCMSession, const QString &sql, const QStringList *initCommands,
                                   bool requireLogging, bool shouldPopErr, QString &errMsg)
{
    return runSQLWithSession(hCMSession, toUtf8(sql), initCommands, requireLogging, shouldPopErr, errMsg);
}

void TCCZelmora::freeDatasetResult(void *hSQLResult) { call(kor::freeDatasetResult, FCCHandle, hSQLResult); }

void *TCCZelmora::obtainDatasetForResult(void *hSQLResult)
{
    return call(kor::obtainDatasetForResult, FCCHandle, hSQLResult);
}

void *TCCZelmora::acquireConnectedSession(void *hCMBase)
{
    return call(kor::acquireConnectedSession, FCCHandle, hCMBase);
}

void TCCZelmora::releaseConnectedSession(void *hCMBase, void *hConnSession, bool isDirtySession)
{
    call(kor::releaseConnectedSession, FCCHandle, hCMBase, hConnSession, ZBool(isDirtySession));
}

void TCCZelmora::stopQuery(void *hCMFormService) { call(kor::stopQuery, FCCHandle, hCMFormService); }

// ---- Database files ----------------------------------------------------------------------------------

bool TCCZelmora::attachDatabase(void *hCMObject, const QString &fileName, const QString &databaseName,
                                bool isEncrypted, const QString &password)
{
    return callBool(kor::attachDatabase, FCCHandle, hCMObject, TextIn(fileName), TextIn(databaseName),
                    ZBool(isEncrypted), TextIn(password));
}

bool TCCZelmora::encryptDatabase(void *hCMObject, const QString &password)
{
    return callBool(kor::encryptDatabase, FCCHandle, hCMObject, TextIn(password));
}

bool TCCZelmora::decryptDatabase(void *hCMObject) { return callBool(kor::decryptDatabase, FCCHandle, hCMObject); }

// ---- Field guesses -----------------------------------------------------------------------------------

QString TCCZelmora::guessFieldType(const QString &fieldName, TCCConnType connType)
{
    return guardedText(kor::guessFieldType, FCCHandle, TextIn(fieldName), std::uint32_t(connType), result);
}

bool TCCZelmora::guessFieldIsPrimaryKey(const QString &fieldName, TCCConnType connType)
{
    return callBool(kor::guessFieldIsPrimaryKey, FCCHandle, TextIn(fieldName), std::uint32_t(connType));
}

qint32 TCCZelmora::guessFieldLength(const QString &fieldType, TCCConnType connType)
{
    return call(kor::guessFieldLength, FCCHandle, TextIn(fieldType), std::uint32_t(connType));
}

qint32 TCCZelmora::guessFieldDecimal(const QString &fieldType, TCCConnType connType)
{
    return call(kor::guessFieldDecimal, FCCHandle, TextIn(fieldType), std::uint32_t(connType));
}

// ---- Redis sentinels ---------------------------------------------------------------------------------

void *TCCZelmora::redisConnFormDiscoverSentinelMasters(void *hCMFormService, void *hProfile,
                                                       KorPopAskConnPasswordDialogFn askPasswordCallback)
{
    return call(kor::redisConnFormDiscoverSentinelMasters, FCCHandle, hCMFormService, hProfile, askPasswordCallback);
}

void *TCCZelmora::redisConnFormDiscoverSentinelsInMaster(void *hCMFormService, void *hProfile, const QString &master,
                                                         KorPopAskConnPasswordDialogFn askPasswordCallback)
{
    return call(kor::redisConnFormDiscoverSentinelsInMaster, FCCHandle, hCMFormService, hProfile, TextIn(master),
                askPasswordCallback);
}

// ---- MongoDB find builder ---------------------------------------------------------------------------

QByteArray TCCZelmora::findBuilderFormObtainFindScript(void *hCMFormService)
{
    return byteText(kor::findBuilderFormObtainFindScript, FCCHandle, hCMFormService, result);
}

TCMFindBuilderAssignStatus TCCZelmora::findBuilderFormAssignFindInfo(void *hCMFormService, const QString &script)
{
    return TCMFindBuilderAssignStatus(
        call(kor::findBuilderFormAssignFindInfo, FCCHandle, hCMFormService, TextIn(script)));
}

TCMFindBuilderAssignStatus TCCZelmora::findBuilderFormAssignFindInfoForCharts(void *hCMFormService,
                                                                             const QString &script)
{
    return TCMFindBuilderAssignStatus(
        call(kor::findBuilderFormAssignFindInfoForCharts, FCCHandle, hCMFormService, TextIn(script)));
}

// ---- GridFS ------------------------------------------------------------------------------------------

qint32 TCCZelmora::gridfsFormDeleteFiles(void *hCMFormService, const QStringList *fileIDList)
{
    return call(kor::gridfsFormDeleteFiles, FCCHandle, hCMFormService, PresentListIn(fileIDList));
}

qint32 TCCZelmora::gridfsFormUploadFiles(void *hCMFormService, const QStringList *filePathList)
{
    return call(kor::gridfsFormUploadFiles, FCCHandle, hCMFormService, PresentListIn(filePathList));
}

// ---- Tool forms --------------------------------------------------------------------------------------

void TCCZelmora::designFormObtainMiscList(void *hCMFormService, TCMMiscInfo miscEnum, bool refresh, void *miscParams,
                                          StringListTarget *optionsStrings)
{
    if (!optionsStrings)
        return;
    optionsStrings->Clear();
    const QString list = text(kor::designFormObtainMiscList, FCCHandle, hCMFormService, std::uint32_t(miscEnum),
                              ZBool(refresh), miscParams, result);
    for (const auto &[caption, number] : splitMiscList(list))
        optionsStrings->AddObject(caption, reinterpret_cast<void *>(static_cast<qintptr>(number)));
}

QList<QPair<QString, qint64>> TCCZelmora::splitMiscList(const QString &list)
{
    QList<QPair<QString, qint64>> items;
    const QStringList parts = list.split(QChar(7));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &item = parts.at(i);
        // The separator ends each item: what follows the last one is no item.
        if (i == parts.size() - 1 && item.isEmpty())
            break;
        const qsizetype colon = item.lastIndexOf(QLatin1Char(':'));
        bool isNumber = false;
        const qint64 number = item.mid(colon + 1).toLongLong(&isNumber);
        items.append({colon < 0 ? QString() : item.left(colon), isNumber ? number : -1});
    }
    return items;
}

// ---- Data modelling ----------------------------------------------------------------------------------

TCMJsonForwardCompatibleState TCCZelmora::modelWorkspaceFormObtainForwardCompatibleState(void *hCMFormService,
                                                                                        void *hModelWorkspaceObject)
{
    return TCMJsonForwardCompatibleState(
        call(kor::modelWorkspaceFormObtainForwardCompatibleState, FCCHandle, hCMFormService, hModelWorkspaceObject));
}

QString TCCZelmora::modelWorkspaceFormObtainIncompatibleObjectErrorMessage(void *hCMFormService, void *hCMObject)
{
    return guardedText(kor::modelWorkspaceFormObtainIncompatibleObjectErrorMessage, FCCHandle, hCMFormService,
                       hCMObject, result);
}
