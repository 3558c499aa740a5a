// A colour made darker by the same amount in each channel, as separator
// lines under a bar are drawn.
#pragma once

#include "ColorTypes.h"

// color darkened by amount in each channel (not below 0); a system colour
// is read first.
TColor GetShadowColor(TColor color, int amount);
