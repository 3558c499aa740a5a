// The state of one preview of the aggregation-pipeline designer (the source
// sample, a stage, the output), as the core library passes it: a 32-bit
// value.
#pragma once

#include <cstdint>

enum TZAPPreviewStatus : std::int32_t {
    ZAPPreviewStatusUnknown = 0,
    ZAPPreviewStatusLoading = 1,
    ZAPPreviewStatusSuccess = 2,
    ZAPPreviewStatusFail = 3,
    ZAPPreviewStatusMessage = 4,
};
