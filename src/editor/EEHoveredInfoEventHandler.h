// TEEHoveredInfoEventHandler: what an auto-complete editor does with a hover
// panel's event when the caller's EventsHandler leaves it: the DDL of the
// object (a table field's table) is read on a worker thread and handed back
// on the main thread; object and main-object clicks are taken and do
// nothing; any other event is left unhandled.
#pragma once

#include "EEHoverEvents.h"

#include <QString>

#include <functional>

class TEEAutoCompleteMemo;

class TEEHoveredInfoEventHandler
{
public:
    explicit TEEHoveredInfoEventHandler(TEEAutoCompleteMemo *EEMemo) : FEEMemo(EEMemo) {}

    bool HandleEvents(TEEEvent Event, void *ExtraInfo);

    // The core library's DDL of an object; runs on a worker thread. Tests
    // answer it themselves.
    static std::function<QString(void *Object)> ObtainDDL;
    // The object's type and parent, asked of the core library.
    static std::function<std::uint32_t(void *Object)> ObjectType;
    static std::function<void *(void *Object)> ObjectParent;

private:
    TEEAutoCompleteMemo *FEEMemo;
};
