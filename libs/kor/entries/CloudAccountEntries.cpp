// The cloud account entries: instance facts, signing in and out with the
// continuations, the signed-in user, error tickets and the addresses of the
// connectivity test.
#include "cloud/CloudSync.h"
#include "KorEntryDecls.h"

#include "KorInterface.h"
#include "cloud/CloudAccounts.h"
#include "forms/FormMessages.h"
#include "forms/FormService.h"
#include "tree/TreeObjects.h"
#include "store/KorText.h"

#include <cctype>
#include <string>

namespace {

using namespace korlib;

std::string textOf(const char *text) { return text ? std::string(text) : std::string(); }

void handOutGroup(char **name, void **urls, const std::string &groupName, const std::vector<std::string> &addresses)
{
    handOutTo(name, groupName);
    if (!urls)
        return;
    *urls = kor_stringVectorCreate();
    for (const std::string &address : addresses)
        kor_stringVectorAdd(*urls, address.c_str());
}

} // namespace

extern "C" ZBool kor_zelmoraIDObtainIsValidZelmoraID(void *, const char *zelmoraID)
{
    return cloud::isValidZelmoraID(textOf(zelmoraID)) ? 1 : 0;
}

extern "C" ZBool kor_zelmoraIDObtainIsValidUserName(void *, const char *userName)
{
    const std::string name = textOf(userName);
    if (name.empty() || name.size() > 64)
        return 0;
    for (char c : name)
        if (std::iscntrl(static_cast<unsigned char>(c)))
            return 0;
    return 1;
}

extern "C" ZBool kor_zelmoraIDObtainIsValidPassword(void *, const char *password, void *)
{
    return cloud::isValidPassword(textOf(password)) ? 1 : 0;
}

extern "C" void kor_zwsFetchCloudInstanceInfoAsync(void *context, const char *cloudInstanceUUID)
{
    cloud::fetchInstanceInfo(context, textOf(cloudInstanceUUID));
}

extern "C" void kor_zwsObtainCloudInstanceUUIDOfSignInSession(void *, void *signInSession, char **uuid)
{
    handOutTo(uuid, cloud::instanceOfSession(signInSession));
}

extern "C" void kor_zwsObtainCloudInstanceAvatarImagePath(void *context, const char *cloudInstanceUUID, char **path)
{
    handOutTo(path, cloud::instanceAvatarPathOf(context, textOf(cloudInstanceUUID)));
}

extern "C" void kor_zwsObtainCloudInstanceServerInfo(void *context, const char *cloudInstanceUUID, char **companyName,
                                                     char **serverName)
{
    const cloud::InstanceInfo info = cloud::instanceInfoOf(context, textOf(cloudInstanceUUID));
    handOutTo(companyName, info.companyName);
    handOutTo(serverName, info.serverName);
}

extern "C" void kor_zwsObtainCloudInstanceWebURL(void *context, const char *cloudInstanceUUID, char **url)
{
    handOutTo(url, cloud::instanceInfoOf(context, textOf(cloudInstanceUUID)).webURL);
}

extern "C" void kor_zwsObtainCloudInstanceTermsURL(void *context, const char *cloudInstanceUUID, char **url)
{
    handOutTo(url, cloud::termsURLOf(context, textOf(cloudInstanceUUID)));
}

extern "C" void kor_zwsObtainCloudInstanceForgotPasswordURL(void *context, const char *cloudInstanceUUID,
                                                            const char *, char **url)
{
    const std::string web = cloud::instanceInfoOf(context, textOf(cloudInstanceUUID)).webURL;
    handOutTo(url, web.empty() ? std::string() : web + "/forgot-password");
}

extern "C" void kor_zwsObtainCloudInstanceTwoFAHelpURL(void *context, const char *cloudInstanceUUID, const char *,
                                                       char **url)
{
    const std::string web = cloud::instanceInfoOf(context, textOf(cloudInstanceUUID)).webURL;
    handOutTo(url, web.empty() ? std::string() : web + "/help/two-factor");
}

extern "C" ZBool kor_zwsObtainCloudInstanceSignInIdPIsSupported(void *context, const char *cloudInstanceUUID,
                                                                std::int32_t identityProvider)
{
    return cloud::identityProviderOffered(context, textOf(cloudInstanceUUID), identityProvider) ? 1 : 0;
}

extern "C" void kor_zwsRetrieveErrorMessage(void *, std::int32_t errorTicket, char **text)
{
    handOutTo(text, cloud::errorOfTicket(errorTicket, true));
}

extern "C" void kor_zwsPeekErrorMessage(void *, std::int32_t errorTicket, char **text)
{
    handOutTo(text, cloud::errorOfTicket(errorTicket, false));
}

extern "C" void kor_zwsDiscardErrorMessage(void *, std::int32_t errorTicket) { cloud::discardErrorTicket(errorTicket); }

extern "C" void kor_zwsObtainConnectivityTestingURLs_PublicWebsite(void *, ZBool isLanguageCS, char **name, void **urls)
{
    handOutGroup(name, urls, "Public websites",
                 isLanguageCS ? std::vector<std::string>{"https://www.baidu.com", "https://www.bing.com"}
                              : std::vector<std::string>{"https://www.google.com", "https://www.bing.com"});
}

extern "C" void kor_zwsObtainConnectivityTestingURLs_ZelmoraWebsite(void *, char **name, void **urls)
{
    handOutGroup(name, urls, "Zelmora website", {"https://www.zelmorabi.com"});
}

extern "C" void kor_zwsObtainConnectivityTestingURLs_ZelmoraWebService(void *context, char **name, void **urls)
{
    std::vector<std::string> addresses;
    if (KorObject *cloud = cloud::cloudOfInstance(context, cloud::PublicCloudInstanceUUID))
        if (const std::optional<cloud::CloudEndpoint> endpoint = cloud::endpointOf(context, cloud, false))
            addresses.push_back(endpoint->baseURL + "/api/v1/instance");
    handOutGroup(name, urls, "Zelmora web service", addresses);
}

extern "C" ZBool kor_zwsResendVerifyEmail(void *context, const char *cloudInstanceUUID, const char *userID, void *)
{
    return cloud::resendVerifyEmail(context, textOf(cloudInstanceUUID), textOf(userID)) ? 1 : 0;
}

extern "C" ZBool kor_zwsCreateUser(void *context, const char *cloudInstanceUUID, const char *userID,
                                   const char *firstName, const char *lastName, const char *password,
                                   std::uint32_t language, ZBool acceptAgreement, void *)
{
    cloud::SignUp signUp;
    signUp.userID = textOf(userID);
    signUp.firstName = textOf(firstName);
    signUp.lastName = textOf(lastName);
    signUp.password = textOf(password);
    signUp.language = language;
    signUp.acceptAgreement = acceptAgreement != 0;
    return cloud::createUser(context, textOf(cloudInstanceUUID), signUp) ? 1 : 0;
}

extern "C" ZBool kor_zelmoraSyncIsSignedIn(void *context, const char *cloudInstanceUUID)
{
    return cloud::isSignedIn(context, textOf(cloudInstanceUUID)) ? 1 : 0;
}

extern "C" ZBool kor_zelmoraSyncIsExpired(void *context, const char *cloudInstanceUUID)
{
    return cloud::isExpired(context, textOf(cloudInstanceUUID)) ? 1 : 0;
}

extern "C" ZBool kor_zelmoraSyncIsUnderMaintenance(void *context, const char *cloudInstanceUUID)
{
    return cloud::isUnderMaintenance(context, textOf(cloudInstanceUUID)) ? 1 : 0;
}

extern "C" std::int32_t kor_zelmoraSyncObtainSignedInIdP(void *context, const char *cloudInstanceUUID)
{
    return cloud::signedInIdP(context, textOf(cloudInstanceUUID));
}

extern "C" void kor_zelmoraSyncObtainUserAvatarImagePath(void *context, const char *cloudInstanceUUID, char **path)
{
    handOutTo(path, cloud::avatarPathOf(context, textOf(cloudInstanceUUID)));
}

extern "C" ZBool kor_zelmoraSyncUpdateUserAvatar(void *context, const char *cloudInstanceUUID, const char *path, void *)
{
    return cloud::updateUserAvatar(context, textOf(cloudInstanceUUID), textOf(path)) ? 1 : 0;
}

extern "C" ZBool kor_zelmoraSyncDeleteUserAvatar(void *context, const char *cloudInstanceUUID, void *)
{
    return cloud::deleteUserAvatar(context, textOf(cloudInstanceUUID)) ? 1 : 0;
}

extern "C" ZBool kor_zelmoraSyncSetUsageExceedHistoryAsRead(void *context, void *hCloud, void *)
{
    return cloud::setUsageExceedHistoryAsRead(context, hCloud) ? 1 : 0;
}

extern "C" ZBool kor_zelmoraSyncClearCloudInstanceInfo(void *context, void *hCloud, void *)
{
    return cloud::clearCloudCache(context, hCloud) ? 1 : 0;
}

extern "C" void kor_zelmoraSyncSetEnablePushSync(void *context, void *hCloud, ZBool enable)
{
    cloud::setEnablePushSync(context, hCloud, enable != 0);
}

extern "C" void kor_zelmoraSyncObtainUserAvatarImagePathWithUUID(void *context, const char *cloudInstanceUUID,
                                                                 const char *userUUID, char **path)
{
    handOutTo(path, cloud::avatarPathOfUser(context, textOf(cloudInstanceUUID), textOf(userUUID)));
}

extern "C" void *kor_zelmoraSyncObtainUserData(void *context, const char *cloudInstanceUUID)
{
    return cloud::userDataOf(context, textOf(cloudInstanceUUID));
}

extern "C" void kor_zelmoraSyncFetchUserInfoAndQuotaAsync(void *context, const char *cloudInstanceUUID)
{
    cloud::fetchUserInfoAndQuota(context, textOf(cloudInstanceUUID));
}

extern "C" ZBool kor_zelmoraSyncFetchAllUserInfos(void *context, const char *cloudInstanceUUID)
{
    return cloud::fetchUserInfoNow(context, textOf(cloudInstanceUUID)) ? 1 : 0;
}

extern "C" void kor_zelmoraSyncUpdateCloudPersonalProfileSettings(void *context, void *hCloud)
{
    cloud::updatePersonalProfileSettings(context, hCloud);
}

extern "C" void kor_zelmoraSyncObtain2FAInfo(void *, void *twoFAInfoRef, void **signInInfo, std::int32_t *method,
                                             char **maskedInfo, std::int64_t *resendIntervalSeconds)
{
    const cloud::TwoFactorInfo info = cloud::twoFactorInfoOf(twoFAInfoRef);
    if (signInInfo)
        *signInInfo = info.session;
    if (method)
        *method = info.method;
    handOutTo(maskedInfo, info.maskedInfo);
    if (resendIntervalSeconds)
        *resendIntervalSeconds = info.resendIntervalSeconds;
}

extern "C" ZBool kor_zelmoraSyncFeatureIsSupported(void *context, const char *cloudInstanceUUID, std::uint32_t feature)
{
    return cloud::featureSupported(context, textOf(cloudInstanceUUID), std::int32_t(feature)) ? 1 : 0;
}

extern "C" void kor_zelmoraSyncSignIn(void *context, void *hCloud, const char *zelmoraID, const char *password, void *)
{
    cloud::signIn(context, hCloud, textOf(zelmoraID), textOf(password));
}

extern "C" void kor_zelmoraSyncSignInAcceptAgreement(void *context, void *hCloud, void *observedUserInfo,
                                                     ZBool acceptAgreement, void *)
{
    cloud::acceptAgreement(context, hCloud, observedUserInfo, acceptAgreement != 0);
}

extern "C" void kor_zelmoraSyncSignIn2FA(void *context, void *hCloud, void *observedUserInfo,
                                         const char *verificationCode, void *)
{
    cloud::signIn2FA(context, hCloud, observedUserInfo, textOf(verificationCode));
}

extern "C" void kor_zelmoraSyncSignIn2FAResendCode(void *context, void *hCloud, void *observedUserInfo, void *)
{
    cloud::resend2FACode(context, hCloud, observedUserInfo);
}

extern "C" ZBool kor_zelmoraSyncSignInIdP(void *context, void *hCloud, std::int32_t identityProvider, void *)
{
    return cloud::signInIdP(context, hCloud, identityProvider) ? 1 : 0;
}

extern "C" void kor_zelmoraSyncSignOut(void *context, void *hCloud, void *) { cloud::signOut(context, hCloud); }

extern "C" void kor_zelmoraSyncCancelSignIn(void *, void *hCloud) { cloud::cancelSignIn(hCloud); }

// A sign-out ends on this computer at once; there is nothing to cancel.
extern "C" void kor_zelmoraSyncCancelSignOut(void *, void *) {}

extern "C" ZBool kor_cloudDesignFormTestConnnection(void *context, void *hCMFormService)
{
    const std::shared_ptr<forms::FormService> service = forms::services::find(context, hCMFormService);
    void *working = service ? service->workingCopy() : nullptr;
    std::string host;
    std::uint32_t port = 0;
    bool verify = true;
    {
        auto read = korlib::reading();
        KorObject *object = working ? korlib::ObjectStore::instance().findLocked(working) : nullptr;
        if (!object || object->type() != libkorInterface::PrivateCloud) {
            forms::showError("There is no on-prem server to test.");
            return 0;
        }
        host = korlib::dbtree::textOf(*object, cloud::CloudProp::Host);
        if (const korlib::StoredValue *value = object->properties().find(cloud::CloudProp::Port))
            if (const std::uint32_t *number = std::get_if<std::uint32_t>(value))
                port = *number;
        verify = korlib::dbtree::boolOf(*object, cloud::CloudProp::VerifyServerCertificate);
    }
    std::string error;
    if (cloud::testPrivateCloud(context, host, port, verify, error))
        return 1;
    forms::showError(error);
    return 0;
}
