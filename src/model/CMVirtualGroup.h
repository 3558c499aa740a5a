// TCMVirtualGroup: a folder that the user made inside a list (connections of
// a project, tables of a schema ...) to sort its objects; the core library
// keeps it like a file, possibly in a cloud project. The objects stay in
// their holder's list and point at the folder themselves; the folder knows
// how many they are.
#pragma once

#include "CMFile.h"

class TCMVirtualGroup : public TCMFile {
public:
    // The folder's names, path and cloud facts bound; the kind of objects it
    // holds unknown and no member until fetched.
    TCMVirtualGroup();

    enum : qint32 { VirtualGroupTypeProperty = 21, ObjectsProperty = 22 };

    libkorInterface::TCMVirtualGroupType FVirtualGroupType_Cache = libkorInterface::VirtualGroupUnknown;
    quint32 FObjectsCount_Cache = 0;

    // ---- Properties (the caller holds a bracket)
    libkorInterface::TCMVirtualGroupType VirtualGroupType();
    void setVirtualGroupType(libkorInterface::TCMVirtualGroupType value);
    quint32 ObjectsCount();

    // Folders of backups, reports, schedules, map-reduce jobs and Pub/Sub
    // profiles never go to a cloud project.
    bool SupportsCloudSync() const;

    // Names and path, the two times, kind, member count and cloud facts, then
    // the time, user and UUID information keys. The caller holds a bracket.
    void fetchProperties() override;
    // 313 for a local folder (or one of a kind that is never synchronised);
    // a cloud folder by its synchronisation state: 314 conflict, 315
    // pending, 316 otherwise.
    qint32 GetImageIndex() override;
    QString GetImage64Str() override;
    QString GetImage64OverlayStr() override;
    bool GetCanRename() override { return true; }
    // "Virtual Group (7 Objects)".
    QString GetObjectTypeString() override;
    void getObjectInfo(StringObjectList &AInfo) override;
    // Size (4) and the created (5) and modified (6) times of the pane.
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
};
