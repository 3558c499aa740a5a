// The model of the core library's recover form service: its form object
// lists the recoverable items, each with a check mark and a jump that
// describes the auto-saved object. Every read or write stands inside an
// access bracket of the object read.
#pragma once

#include "CMHolder.h"
#include "CMJump.h"
#include "CMObject.h"

#include <QString>

// Property numbers of the recover form service's objects.
namespace RecoverProperty {
enum : qint32 {
    FormInfos = 0,        // form object: list of items
    InfoChecked = 0,      // item: Boolean
    InfoJump = 1,         // item: handle of its jump
};
}

// The form object of the recover form service.
class TCMRecoverForm : public TCMObject {
public:
    qint32 RecoverInfosCount() { return readListCount(RecoverProperty::FormInfos); }
    void *GetRecoverInfo(qint32 index) { return readObject(RecoverProperty::FormInfos, index); }
    void *RecoverInfo(qint32 index) { return GetRecoverInfo(index); }
};

// One recoverable item. Its properties are read on demand, so
// fetchProperties reads nothing.
class TCMRecoverInfo : public TCMObject {
public:
    void fetchProperties() override {}
    bool Checked() { return readBool(RecoverProperty::InfoChecked, -1); }
    void setChecked(bool value) { writeBool(RecoverProperty::InfoChecked, value, -1); }
    void *GetJump() { return readObject(RecoverProperty::InfoJump, -1); }
    void *Jump() { return GetJump(); }
};

// What a row shows of an item's jump (its name, the kind of window it opens
// and that kind's picture, -1 for none) and of the jump's holder path, read
// through the reusable wrappers pointed at the item's handles, each inside
// its own read access.
struct TRecoverRow {
    QString Name;
    QString Description;
    qint32 ImageIndex = -1;
    QString CloudProjectName;
    QString CloudProjectOwnerUserID;
};
TRecoverRow ReadRecoverRow(TCMJump &jump, TCMHolderPath &holderPath, void *jumpHandle);
