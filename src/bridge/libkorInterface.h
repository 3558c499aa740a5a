// Program-side records of the core-library interface: the ones that carry
// program strings (UTF-16, filled by the facade from the core library's UTF-8)
// or program-owned lists, and so never cross the boundary by address.
#pragma once

#include "KorInterface.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace libkorInterface {

// A node of the graph of which workspace objects use which.
struct STChartsObjectRelationNode {
    void* cmObject;
    QList<STChartsObjectRelationNode>* usingList;
    QList<STChartsObjectRelationNode>* usedByList;

    // Leaves cmObject as it is; the caller sets it.
    void Init()
    {
        usingList = nullptr;
        usedByList = nullptr;
    }
};

// One group of addresses for the connectivity test of the web-service account.
struct STZwsConnectivityTestingURLs {
    QString name;
    QStringList* urls;

    // Creates a fresh list; whoever owns the record deletes urls.
    void Init()
    {
        name.clear();
        urls = new QStringList;
    }
};

// One row of the chart list of a dashboard.
struct STChartListResult {
    void* cmChartPtr;
    QString chartName;
    bool used;
};

// Second sign-in factor of the web-service account. twoFAMethod is the core
// library's method number, passed on unchanged.
struct STZws2FAInfo {
    void* signInInfo;
    std::int32_t twoFAMethod;
    QString maskedInfo;
    std::int64_t resendIntervalSeconds;

    // -1 rather than 0 for method and interval: 0 is a real method number.
    void Init()
    {
        signInInfo = nullptr;
        twoFAMethod = -1;
        maskedInfo.clear();
        resendIntervalSeconds = -1;
    }
};

struct STCloudActivityTemplate {
    QString templateID;
    QString templateContent;
};

struct STCloudProjectMemberCandidateInfo {
    QString userUUID;
    QString userID;
    QString firstName;
    QString lastName;
    QString avatarImagePath;
};

struct STCloudProjectMemberInfo {
    QString userUUID;
    TCMCloudProjectRights rights;
    QString userID;
    QString firstName;
    QString lastName;
    QString avatarImagePath;
    bool isRegistered;
    bool isUserInfoFetched;
};

struct STCloudProjectMemberAddEntry {
    QString userID;
    TCMCloudProjectRights rights;
};

struct STCloudProjectMemberUpdateEntry {
    QString userUUID;
    TCMCloudProjectRights rights;
};

} // namespace libkorInterface
