// Virtual groups, favorites, recents, the continue and startup lists, and
// jumps.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "libkor.h"

using ccmarshal::call;
using ccmarshal::callBool;
using ccmarshal::HandleVectorIn;
using ccmarshal::result;
using ccmarshal::TextIn;

void *TCCZelmora::addVirtualGroup(void *hHolder, libkorInterface::TCMVirtualGroupType vgroupType)
{
    return call(kor::addVirtualGroup, FCCHandle, hHolder, std::uint32_t(vgroupType));
}

bool TCCZelmora::addObjectToVirtualGroup(void *hCMBase, void *hVGroup)
{
    return addObjectToVirtualGroup(QList<void *>{hCMBase}, hVGroup);
}

bool TCCZelmora::addObjectToVirtualGroup(const QList<void *> &objectList, void *hVGroup)
{
    return callBool(kor::addObjectToVirtualGroup, FCCHandle, HandleVectorIn(objectList), hVGroup);
}

bool TCCZelmora::removeObjectFromVirtualGroup(void *hCMBase)
{
    return removeObjectFromVirtualGroup(QList<void *>{hCMBase});
}

bool TCCZelmora::removeObjectFromVirtualGroup(const QList<void *> &objectList)
{
    return callBool(kor::removeObjectFromVirtualGroup, FCCHandle, HandleVectorIn(objectList));
}

QString TCCZelmora::obtainDefaultFavoriteName(void *hCMObject, qint32 formType)
{
    return ccmarshal::text(kor::obtainDefaultFavoriteName, FCCHandle, hCMObject, formType, result);
}

QString TCCZelmora::jumpObtainFormLocalizedDescription(void *hCMJump)
{
    return ccmarshal::text(kor::jumpObtainFormLocalizedDescription, FCCHandle, hCMJump, result);
}

void TCCZelmora::addFavorite(qint32 index, const QString &name, void *hCMObject, qint32 formType, qint32 formLevel)
{
    call(kor::addFavorite, FCCHandle, index, TextIn(name), hCMObject, formType, formLevel);
}

void TCCZelmora::removeFavorite(qint32 index) { call(kor::removeFavorite, FCCHandle, index); }

void TCCZelmora::removeAllRecents() { call(kor::removeAllRecents, FCCHandle); }

bool TCCZelmora::removeRecent(void *hCMObject) { return callBool(kor::removeRecent, FCCHandle, hCMObject); }

void TCCZelmora::addContinue(const QString &name, void *hCMObject, qint32 formType, qint32 formLevel)
{
    call(kor::addContinue, FCCHandle, TextIn(name), hCMObject, formType, formLevel);
}

void TCCZelmora::removeAllContinues() { call(kor::removeAllContinues, FCCHandle); }

void TCCZelmora::saveContinues() { call(kor::saveContinues, FCCHandle); }

void TCCZelmora::addStartupByJumpParams(const QString &name, void *hCMObject, qint32 formType, qint32 formLevel)
{
    call(kor::addStartupByJumpParams, FCCHandle, TextIn(name), hCMObject, formType, formLevel);
}

void TCCZelmora::addStartupByJumpHandle(void *hCMJump) { call(kor::addStartupByJumpHandle, FCCHandle, hCMJump); }

void TCCZelmora::removeStartup(qint32 index) { call(kor::removeStartup, FCCHandle, index); }

void TCCZelmora::loadStartups() { call(kor::loadStartups, FCCHandle); }

void TCCZelmora::saveStartups() { call(kor::saveStartups, FCCHandle); }

void TCCZelmora::jumpTo(void *hJump) { call(kor::jumpTo, FCCHandle, hJump); }

void TCCZelmora::freeJumpFollowUpInfo(void *hJumpFollowUpInfo)
{
    call(kor::freeJumpFollowUpInfo, FCCHandle, hJumpFollowUpInfo);
}

void TCCZelmora::reportAddToRecents(void *hObject, qint32 formType)
{
    call(kor::reportAddToRecents, FCCHandle, hObject, formType);
}
