// TCMJump: a saved link to a window or an object of the start screen (a
// recent item, a favourite, a continue-where-you-left-off or start-up
// entry): the kind of window it opens, the type of object it shows, where
// that object lives (a holder path) and the core library's description of
// the window kind. Registry wrapper of the jump types.
#pragma once

#include "CMBase.h"

class TCMJump : public TCMBase {
public:
    // The name bound; no picture, description or path until fetched.
    TCMJump();

    enum : qint32 {
        NameProperty = 1,
        HolderPathProperty = 3,
        FormTypeProperty = 4,
        SerializedObjectTypeProperty = 5,
        JumpFollowUpInfoProperty = 8,
    };

    qint32 FImageIndex_Cache = -1;
    QString FLocalizedDescription_Cache;
    // The display path of the object's place ("My Connections/Prod/").
    QString FPath_Cache;
    libkorInterface::TCMObjectType FFormObjectType_Cache = libkorInterface::Jump;

    // ---- Properties (the caller holds a bracket)
    void *HolderPath() { return GetObjectProp(HolderPathProperty); }
    void setHolderPath(void *value) { SetObjectProp(HolderPathProperty, value); }
    libkorInterface::TCMFormType FormType()
    {
        return static_cast<libkorInterface::TCMFormType>(GetIntProp(FormTypeProperty));
    }
    void setFormType(libkorInterface::TCMFormType value) { SetIntProp(FormTypeProperty, qint32(value)); }
    libkorInterface::TCMObjectType SerializedObjectType()
    {
        return static_cast<libkorInterface::TCMObjectType>(GetIntProp(SerializedObjectTypeProperty));
    }
    void setSerializedObjectType(libkorInterface::TCMObjectType value)
    {
        SetIntProp(SerializedObjectTypeProperty, qint32(value));
    }
    void *JumpFollowUpInfo() { return GetObjectProp(JumpFollowUpInfoProperty); }
    void setJumpFollowUpInfo(void *value) { SetObjectProp(JumpFollowUpInfoProperty, value); }

    // The picture of the window kind: a table viewer, report, query or
    // pipeline window has its own; a designer takes the picture of the
    // class of the object it designs (-1 when the type has no class).
    qint32 GetJumpImageIndex();
    // The core library's description of the window kind, in the user's
    // language.
    QString ObtainLocalizedDescription();

    // Name, picture, description, object type and the display path of the
    // holder path. The caller holds a bracket.
    void fetchProperties() override;
    qint32 GetImageIndex() override { return FImageIndex_Cache; }
};
