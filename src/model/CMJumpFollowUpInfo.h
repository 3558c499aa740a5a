// The follow-up information that can come with a jump of the core library:
// what the window it opens should do next. The two kinds the program reads
// both name a file (core property 0): a profile jump the workspace file to
// open, an auto-save jump the recovered copy of a workspace.
#pragma once

#include "CMBase.h"

class TCMJumpFollowUpInfo : public TCMBase {
public:
    explicit TCMJumpFollowUpInfo(void *handle);

    // Core property 0, read inside an unsafe bracket; empty when the core
    // object has none.
    QString Path();
};

class TCMProfileJumpFollowUpInfo : public TCMJumpFollowUpInfo {
public:
    using TCMJumpFollowUpInfo::TCMJumpFollowUpInfo;
    // Core property 1: the id of the data source, chart or dashboard in the
    // file whose designer the jump reopens; empty for the file itself.
    QString ObjectId();
};

class TCMAutoSaveJumpFollowUpInfo : public TCMJumpFollowUpInfo {
public:
    using TCMJumpFollowUpInfo::TCMJumpFollowUpInfo;
};
