#include "CMJumpFollowUpInfo.h"

namespace {
constexpr qint32 PathProperty = 0;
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
