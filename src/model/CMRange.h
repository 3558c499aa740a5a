// TCMRange: one placeholder range of a snippet, a byte offset into the
// snippet's UTF-8 text and a length.
#pragma once

#include "CMObject.h"

class TCMRange : public TCMObject {
public:
    // ---- Properties (the caller holds a bracket)
    qint64 Location() { return GetInt64Prop(0); }
    void setLocation(qint64 value) { SetInt64Prop(0, value); }
    qint64 Length() { return GetInt64Prop(1); }
    void setLength(qint64 value) { SetInt64Prop(1, value); }
};
