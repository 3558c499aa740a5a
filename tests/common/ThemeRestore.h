// Puts the program's theme back as it was when the holder goes, however a
// test that switches it ends, so that the tests after it see their own.
#pragma once

#include "DarkTheme.h"
#include "ZelmoraOptions.h"

struct TThemeRestore {
    TZelmoraTheme theme = ZelmoraOptions.ZelmoraTheme;
    bool dark = AppDarkMode();
    ~TThemeRestore()
    {
        ZelmoraOptions.ZelmoraTheme = theme;
        SetAppDarkMode(dark);
    }
};
