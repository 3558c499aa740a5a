#include "CMVirtualGroup.h"

namespace {

// The folder's core properties.
enum : qint32 { NameProperty = 0, OldNameProperty = 1, DisplayNameProperty = 2, GroupTypeProperty = 3 };
constexpr qint32 FolderImage = 313;

} // namespace

TCMVirtualGroup::TCMVirtualGroup()
{
    FNamePropertyIndex = NameProperty;
    FOldNamePropertyIndex = OldNameProperty;
    FDisplayNamePropertyIndex = DisplayNameProperty;
}

libkorInterface::TCMVirtualGroupType TCMVirtualGroup::VirtualGroupType()
{
    return static_cast<libkorInterface::TCMVirtualGroupType>(readInt(GroupTypeProperty, -1));
}

void TCMVirtualGroup::fetchProperties()
{
    FName_Cache = GetName();
    FDisplayName_Cache = GetDisplayName();
    FVirtualGroupType_Cache = VirtualGroupType();
}

qint32 TCMVirtualGroup::GetImageIndex() { return FolderImage; }
