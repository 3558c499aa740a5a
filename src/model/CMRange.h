// TCMRange: a range of a text the core library keeps (a placeholder of a
// snippet's code): where it starts and how long it is, in characters.
#pragma once

#include "CMObject.h"

class TCMRange : public TCMObject {
public:
    qint64 FLocation_Cache = 0;
    qint64 FLength_Cache = 0;

    qint64 Location_Cache() const { return FLocation_Cache; }
    qint64 Length_Cache() const { return FLength_Cache; }

    // ---- Properties (the caller holds a bracket)
    qint64 Location() { return GetInt64Prop(0); }
    void setLocation(qint64 value) { SetInt64Prop(0, value); }
    qint64 Length() { return GetInt64Prop(1); }
    void setLength(qint64 value) { SetInt64Prop(1, value); }

    // Both caches from the core object. The caller holds a bracket.
    void fetchProperties() override
    {
        FLocation_Cache = Location();
        FLength_Cache = Length();
    }
};
