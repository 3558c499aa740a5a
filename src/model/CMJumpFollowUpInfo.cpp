/*
 * Wraps a follow-up handle and reads its texts, each read opening its own unsafe bracket so that
 * the caller needs none.
 */
#include "CMJumpFollowUpInfo.h"

namespace {
constexpr qint32 PathProperty = 0;
constexpr qint32 ObjectIdProperty = 1;
}

TCMJumpFollowUpInfo::TCMJumpFollowUpInfo(void *handle)
{
    FCCHandle = handle;
}

QString TCMJumpFollowUpInfo::Path()
{
    TCMAccessBracket bracket(*this, TCMAccessBracket::Unsafe);
    return GetStringProp(PathProperty);
}

QString TCMProfileJumpFollowUpInfo::ObjectId()
{
    TCMAccessBracket bracket(*this, TCMAccessBracket::Unsafe);
    return GetStringProp(ObjectIdProperty);
}
