// What the two mains of the fuzz targets share: the registered targets, the
// input being read (named when a check fails or the process crashes) and
// the set-up of the process.
#pragma once

#include "FuzzTarget.h"

#include <string>
#include <vector>

namespace zelmora::fuzz {

struct Target {
    std::string name;
    std::size_t maxBytes = 0;
    TargetFunction function = nullptr;
};

std::vector<Target> &targets();
int &failureCount();
const char *&currentInput();

// Sets the environment a reader may touch (platform, home and settings
// folders) before the application object is made.
void prepareProcess();

} // namespace zelmora::fuzz
