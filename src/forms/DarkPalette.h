// Writing theme colours into a palette: one colour for some roles in every
// colour group (active, inactive and disabled).
#pragma once

#include "ThemeColors.h"

#include <QPalette>

#include <initializer_list>

inline void SetPaletteRoles(QPalette &APalette, std::initializer_list<QPalette::ColorRole> ARoles, TColor AColor)
{
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (QPalette::ColorRole role : ARoles)
            APalette.setColor(group, role, ColorToQColor(AColor, group));
}
