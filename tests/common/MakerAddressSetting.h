// Tests set the maker's web address the way a user leaves it in the
// settings store of the current user (the store ZELMORA_SETTINGS_DIR names).
#pragma once

#include "MakerWebAddress.h"
#include "SettingsStore.h"
#include "ZelmoraOptions.h"

#include <QString>

// Writes value as the address setting, or removes the setting for nil;
// false when the store cannot be opened.
inline bool SetMakerWebAddressSetting(const char *value)
{
    zplatform::SettingsKey key;
    if (!key.open(zplatform::SettingsRoot::CurrentUser, QLatin1String(OptionsKeyPath), true))
        return false;
    if (value)
        key.writeString(QLatin1String(MakerWebAddressValue), QString::fromLatin1(value));
    else
        key.deleteValue(QLatin1String(MakerWebAddressValue));
    return true;
}
