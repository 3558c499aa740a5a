#include "ZelmoraOptions.h"

// The options record is read from the settings store once it is there; until
// then every option keeps its default.
void LoadOptions() {}

void ApplyOptionsToLibKor() {}

StatSettings StatSettingsFromOptions() { return StatSettings{}; }

UpdaterSettings UpdaterSettingsFromOptions() { return UpdaterSettings{}; }
