// The options record: read from the settings store at start-up and handed
// to the core library and the side libraries.
#pragma once

#include "libpatchy.h"
#include "libpell.h"

// Reads the options from the settings store; a missing value keeps its
// default.
void LoadOptions();
// Copies the loaded options into the core library.
void ApplyOptionsToLibKor();

// The statistics and updater settings taken from the options.
StatSettings StatSettingsFromOptions();
UpdaterSettings UpdaterSettingsFromOptions();
