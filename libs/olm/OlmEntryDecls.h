// The implementation function of every entry, olm_<entry name>, and the
// handle conversions the entry files share.
#pragma once

#include "OlmAbi.h"
#include "OlmEditor.h"

#define ZENTRY(position, ordinal, result, name, params) extern "C" result olm_##name params;
#include "OlmEntries.inc"
#undef ZENTRY

namespace olm::entries {

inline Editor *editorOf(void *handle) { return static_cast<Editor *>(handle); }
inline unsigned long w(std::int64_t value) { return static_cast<unsigned long>(value); }

} // namespace olm::entries
