// Cloud accounts and sign-in: instance facts, the sign-in and its
// continuations, sign-out, the signed-in user, error tickets and the groups
// of addresses of the connectivity test.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "libkor.h"

using namespace ccmarshal;
using namespace libkorInterface;

namespace {

// A group: its name (none when nil) and its addresses without the nil items.
STZwsConnectivityTestingURLs testingGroup(char *name, void *urls)
{
    STZwsConnectivityTestingURLs group;
    group.Init();
    if (name)
        group.name = adoptText(name);
    OwnedVector<StringVectorKind> vector;
    *vector.receive() = urls;
    for (std::int32_t i = 0; i < vector.count(); ++i)
        if (const char *item = vector.item(i))
            group.urls->append(fromUtf8(item));
    return group;
}

} // namespace

bool TCCZelmora::zelmoraIDObtainIsValidZelmoraID(const QString &zelmoraID)
{
    return callBool(kor::zelmoraIDObtainIsValidZelmoraID, FCCHandle, TextIn(zelmoraID));
}

bool TCCZelmora::zelmoraIDObtainIsValidUserName(const QString &userName)
{
    return callBool(kor::zelmoraIDObtainIsValidUserName, FCCHandle, TextIn(userName));
}

bool TCCZelmora::zelmoraIDObtainIsValidPassword(const QString &password, void *reserved)
{
    return callBool(kor::zelmoraIDObtainIsValidPassword, FCCHandle, TextIn(password), reserved);
}

void TCCZelmora::zwsFetchCloudInstanceInfoAsync(const QString &cloudInstanceUUID)
{
    call(kor::zwsFetchCloudInstanceInfoAsync, FCCHandle, TextIn(cloudInstanceUUID));
}

QString TCCZelmora::zwsObtainCloudInstanceUUIDOfSignInSession(void *signInSession)
{
    return text(kor::zwsObtainCloudInstanceUUIDOfSignInSession, FCCHandle, signInSession, result);
}

QString TCCZelmora::zwsObtainCloudInstanceAvatarImagePath(const QString &cloudInstanceUUID)
{
    return text(kor::zwsObtainCloudInstanceAvatarImagePath, FCCHandle, TextIn(cloudInstanceUUID), result);
}

void TCCZelmora::zwsObtainCloudInstanceServerInfo(const QString &cloudInstanceUUID, QString &outCompanyName,
                                                  QString &outServerName)
{
    call(kor::zwsObtainCloudInstanceServerInfo, FCCHandle, TextIn(cloudInstanceUUID), TextOut(outCompanyName),
         TextOut(outServerName));
}

QString TCCZelmora::zwsObtainCloudInstanceWebURL(const QString &cloudInstanceUUID)
{
    return text(kor::zwsObtainCloudInstanceWebURL, FCCHandle, TextIn(cloudInstanceUUID), result);
}

QString TCCZelmora::zwsObtainCloudInstanceTermsURL(const QString &cloudInstanceUUID)
{
    return text(kor::zwsObtainCloudInstanceTermsURL, FCCHandle, TextIn(cloudInstanceUUID), result);
}

QString TCCZelmora::zwsObtainCloudInstanceForgotPasswordURL(const QString &cloudInstanceUUID, const QString &userID)
{
    return text(kor::zwsObtainCloudInstanceForgotPasswordURL, FCCHandle, TextIn(cloudInstanceUUID), TextIn(userID),
                result);
}

QString TCCZelmora::zwsObtainCloudInstanceTwoFAHelpURL(const QString &cloudInstanceUUID, const QString &userID)
{
    return text(kor::zwsObtainCloudInstanceTwoFAHelpURL, FCCHandle, TextIn(cloudInstanceUUID), TextIn(userID),
                result);
}

bool TCCZelmora::zwsObtainCloudInstanceSignInIdPIsSupported(const QString &cloudInstanceUUID,
                                                            qint32 identityProvider)
{
    return callBool(kor::zwsObtainCloudInstanceSignInIdPIsSupported, FCCHandle, TextIn(cloudInstanceUUID),
                    identityProvider);
}

QString TCCZelmora::zwsRetrieveErrorMessage(qint32 errorTicket)
{
    return text(kor::zwsRetrieveErrorMessage, FCCHandle, errorTicket, result);
}

QString TCCZelmora::zwsPeekErrorMessage(qint32 errorTicket)
{
    return text(kor::zwsPeekErrorMessage, FCCHandle, errorTicket, result);
}

void TCCZelmora::zwsDiscardErrorMessage(qint32 errorTicket) { call(kor::zwsDiscardErrorMessage, FCCHandle, errorTicket); }

STZwsConnectivityTestingURLs TCCZelmora::zwsObtainConnectivityTestingURLs_PublicWebsite(bool isLanguageCS)
{
    char *name = nullptr;
    void *urls = nullptr;
    call(kor::zwsObtainConnectivityTestingURLs_PublicWebsite, FCCHandle, ZBool(isLanguageCS ? 1 : 0), &name, &urls);
    return testingGroup(name, urls);
}

STZwsConnectivityTestingURLs TCCZelmora::zwsObtainConnectivityTestingURLs_ZelmoraWebsite()
{
    char *name = nullptr;
    void *urls = nullptr;
    call(kor::zwsObtainConnectivityTestingURLs_ZelmoraWebsite, FCCHandle, &name, &urls);
    return testingGroup(name, urls);
}

STZwsConnectivityTestingURLs TCCZelmora::zwsObtainConnectivityTestingURLs_ZelmoraWebService()
{
    char *name = nullptr;
    void *urls = nullptr;
    call(kor::zwsObtainConnectivityTestingURLs_ZelmoraWebService, FCCHandle, &name, &urls);
    return testingGroup(name, urls);
}

bool TCCZelmora::zwsCreateUser(const QString &cloudInstanceUUID, const QString &userID, const QString &firstName,
                               const QString &lastName, const QString &password, TCMZwsEmailLanguage language,
                               bool acceptAgreement, void *clientContext)
{
    return callBool(kor::zwsCreateUser, FCCHandle, TextIn(cloudInstanceUUID), TextIn(userID), TextIn(firstName),
                    TextIn(lastName), TextIn(password), std::uint32_t(language), ZBool(acceptAgreement ? 1 : 0),
                    clientContext);
}

bool TCCZelmora::zwsResendVerifyEmail(const QString &cloudInstanceUUID, const QString &userID, void *clientContext)
{
    return callBool(kor::zwsResendVerifyEmail, FCCHandle, TextIn(cloudInstanceUUID), TextIn(userID), clientContext);
}

bool TCCZelmora::zelmoraSyncIsSignedIn(const QString &cloudInstanceUUID)
{
    return callBool(kor::zelmoraSyncIsSignedIn, FCCHandle, TextIn(cloudInstanceUUID));
}

bool TCCZelmora::zelmoraSyncIsUnderMaintenance(const QString &cloudInstanceUUID)
{
    return callBool(kor::zelmoraSyncIsUnderMaintenance, FCCHandle, TextIn(cloudInstanceUUID));
}

bool TCCZelmora::zelmoraSyncIsExpired(const QString &cloudInstanceUUID)
{
    return callBool(kor::zelmoraSyncIsExpired, FCCHandle, TextIn(cloudInstanceUUID));
}

qint32 TCCZelmora::zelmoraSyncObtainSignedInIdP(const QString &cloudInstanceUUID)
{
    return call(kor::zelmoraSyncObtainSignedInIdP, FCCHandle, TextIn(cloudInstanceUUID));
}

QString TCCZelmora::zelmoraSyncObtainUserAvatarImagePath(const QString &cloudInstanceUUID)
{
    return text(kor::zelmoraSyncObtainUserAvatarImagePath, FCCHandle, TextIn(cloudInstanceUUID), result);
}

bool TCCZelmora::zelmoraSyncUpdateUserAvatar(const QString &cloudInstanceUUID, const QString &path,
                                             void *clientContext)
{
    return callBool(kor::zelmoraSyncUpdateUserAvatar, FCCHandle, TextIn(cloudInstanceUUID), TextIn(path),
                    clientContext);
}

bool TCCZelmora::zelmoraSyncDeleteUserAvatar(const QString &cloudInstanceUUID, void *clientContext)
{
    return callBool(kor::zelmoraSyncDeleteUserAvatar, FCCHandle, TextIn(cloudInstanceUUID), clientContext);
}

bool TCCZelmora::zelmoraSyncSetUsageExceedHistoryAsRead(void *hCloud, void *clientContext)
{
    return callBool(kor::zelmoraSyncSetUsageExceedHistoryAsRead, FCCHandle, hCloud, clientContext);
}

bool TCCZelmora::zelmoraSyncClearCloudInstanceInfo(void *hCloud, void *clientContext)
{
    return callBool(kor::zelmoraSyncClearCloudInstanceInfo, FCCHandle, hCloud, clientContext);
}

bool TCCZelmora::cloudDesignFormTestConnnection(void *hCMFormService)
{
    return callBool(kor::cloudDesignFormTestConnnection, FCCHandle, hCMFormService);
}

void TCCZelmora::zelmoraSyncSetEnablePushSync(void *hCloud, bool enable)
{
    call(kor::zelmoraSyncSetEnablePushSync, FCCHandle, hCloud, ZBool(enable ? 1 : 0));
}

QString TCCZelmora::zelmoraSyncObtainUserAvatarImagePathWithUUID(const QString &cloudInstanceUUID,
                                                                 const QString &userUUID)
{
    return text(kor::zelmoraSyncObtainUserAvatarImagePathWithUUID, FCCHandle, TextIn(cloudInstanceUUID),
                TextIn(userUUID), result);
}

void *TCCZelmora::zelmoraSyncObtainUserData(const QString &cloudInstanceUUID)
{
    return call(kor::zelmoraSyncObtainUserData, FCCHandle, TextIn(cloudInstanceUUID));
}

void TCCZelmora::zelmoraSyncFetchUserInfoAndQuotaAsync(const QString &cloudInstanceUUID)
{
    call(kor::zelmoraSyncFetchUserInfoAndQuotaAsync, FCCHandle, TextIn(cloudInstanceUUID));
}

bool TCCZelmora::zelmoraSyncFetchAllUserInfos(const QString &cloudInstanceUUID)
{
    return callBool(kor::zelmoraSyncFetchAllUserInfos, FCCHandle, TextIn(cloudInstanceUUID));
}

STZws2FAInfo TCCZelmora::zelmoraSyncObtain2FAInfo(void *zws2FAInfoRef)
{
    STZws2FAInfo info;
    info.Init();
    call(kor::zelmoraSyncObtain2FAInfo, FCCHandle, zws2FAInfoRef, &info.signInInfo, &info.twoFAMethod,
         TextOut(info.maskedInfo), &info.resendIntervalSeconds);
    return info;
}

bool TCCZelmora::zelmoraSyncFeatureIsSupported(const QString &cloudInstanceUUID, TCMAppFeature feature)
{
    return callBool(kor::zelmoraSyncFeatureIsSupported, FCCHandle, TextIn(cloudInstanceUUID), std::uint32_t(feature));
}

void TCCZelmora::zelmoraSyncSignIn(void *hCloud, const QString &zelmoraID, const QString &password,
                                   void *clientContext)
{
    call(kor::zelmoraSyncSignIn, FCCHandle, hCloud, TextIn(zelmoraID), TextIn(password), clientContext);
}

void TCCZelmora::zelmoraSyncSignInAcceptAgreement(void *hCloud, void *observedUserInfo, bool acceptAgreement,
                                                  void *clientContext)
{
    call(kor::zelmoraSyncSignInAcceptAgreement, FCCHandle, hCloud, observedUserInfo, ZBool(acceptAgreement ? 1 : 0),
         clientContext);
}

void TCCZelmora::zelmoraSyncSignIn2FA(void *hCloud, void *observedUserInfo, const QString &verificationCode,
                                      void *clientContext)
{
    call(kor::zelmoraSyncSignIn2FA, FCCHandle, hCloud, observedUserInfo, TextIn(verificationCode), clientContext);
}

void TCCZelmora::zelmoraSyncSignIn2FAResendCode(void *hCloud, void *observedUserInfo, void *clientContext)
{
    call(kor::zelmoraSyncSignIn2FAResendCode, FCCHandle, hCloud, observedUserInfo, clientContext);
}

bool TCCZelmora::zelmoraSyncSignInIdP(void *hCloud, qint32 identityProvider, void *clientContext)
{
    return callBool(kor::zelmoraSyncSignInIdP, FCCHandle, hCloud, identityProvider, clientContext);
}

void TCCZelmora::zelmoraSyncSignOut(void *hCloud, void *clientContext)
{
    call(kor::zelmoraSyncSignOut, FCCHandle, hCloud, clientContext);
}

void TCCZelmora::zelmoraSyncCancelSignIn(void *hCloud) { call(kor::zelmoraSyncCancelSignIn, FCCHandle, hCloud); }

void TCCZelmora::zelmoraSyncCancelSignOut(void *hCloud) { call(kor::zelmoraSyncCancelSignOut, FCCHandle, hCloud); }

void TCCZelmora::zelmoraSyncUpdateCloudPersonalProfileSettings(void *hCloud)
{
    call(kor::zelmoraSyncUpdateCloudPersonalProfileSettings, FCCHandle, hCloud);
}
