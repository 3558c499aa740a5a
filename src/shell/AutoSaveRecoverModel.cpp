#include "AutoSaveRecoverModel.h"

#include "Localization.h"

TRecoverRowTexts ReadRecoverRowTexts(TCMObject &jump, TCMObject &holderPath, void *jumpHandle)
{
    TRecoverRowTexts texts;
    jump.FCCHandle = jumpHandle;
    TCMAccessBracket jumpAccess(jump, TCMAccessBracket::Read);
    jump.fetchProperties();
    texts.Name = jump.readString(RecoverProperty::JumpName, -1);
    // The core library describes the kind in English; the program shows it in
    // the user's language.
    const QString description = jump.readString(RecoverProperty::JumpDescription, -1);
    texts.Description = description.isEmpty() ? QString() : TranslateText(description);

    holderPath.FCCHandle = jump.readObject(RecoverProperty::JumpHolderPath, -1);
    TCMAccessBracket pathAccess(holderPath, TCMAccessBracket::Read);
    holderPath.fetchProperties();
    texts.CloudProjectName = holderPath.readString(RecoverProperty::HolderPathProjectName, -1);
    texts.CloudProjectOwnerUserID = holderPath.readString(RecoverProperty::HolderPathOwnerUserID, -1);
    return texts;
}
