/*
 * Gives typed detail values their display text and order, and adds a member's table to its pane
 * lines.
 */
#include "CMDetailValues.h"

#include "CMTable.h"
#include "ZelmoraRoutines_Strings.h"
#include "ZelmoraRoutines_Texts.h"

QString DetailValueText(const QVariant &value)
{
    if (!value.isValid())
        return QString();
    // Tested before toString, which would give "true" or "false".
    if (value.typeId() == QMetaType::Bool)
        return BoolToYesNoText(value.toBool());
    return value.toString();
}

qint32 CompareDetailValues(const QVariant &mine, const QVariant &theirs)
{
    if (!mine.isValid() || !theirs.isValid())
        return 0;
    return CompareVariantValues(mine, theirs);
}

void AddMemberTableLine(TCMBase &member, StringObjectList &AInfo)
{
    // The qualified call is needed: the member classes override getResourceIconInfo to call this
    // function, so a virtual call would recurse without end.
    member.TCMBase::getResourceIconInfo(AInfo);
    if (!member.FCCHandle)
        return;
    if (auto *table = dynamic_cast<TCMTable *>(ObtainCMBaseByHandle(member.CCParent(), false)))
        table->addMemberOwnerLine(AInfo);
}
