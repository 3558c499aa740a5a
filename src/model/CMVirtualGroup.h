// TCMVirtualGroup: a folder that the user made inside a list (connections of
// a project, tables of a schema ...) to sort its objects; the core library
// keeps it like a file. The objects stay in their holder's list and point at
// the folder themselves.
#pragma once

#include "CMFile.h"

class TCMVirtualGroup : public TCMFile {
public:
    // The folder's names bound; the kind of objects it holds unknown until
    // fetched.
    TCMVirtualGroup();

    libkorInterface::TCMVirtualGroupType FVirtualGroupType_Cache = libkorInterface::VirtualGroupUnknown;

    // The caller holds a bracket.
    libkorInterface::TCMVirtualGroupType VirtualGroupType();

    // The names and the kind of objects held. The caller holds a bracket.
    void fetchProperties() override;
    qint32 GetImageIndex() override;
    bool GetCanRename() override { return true; }
};
