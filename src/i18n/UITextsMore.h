// The entries of the catalogue's second part (UITextsMore.inc) and of its
// import wizard part (ImportWizardTexts.inc): program-wide QStrings of the
// namespace Localization like those of Localization.h, and registered for
// translation with them.
#pragma once

#include <QString>

namespace Localization {
#define UI_TEXT(id, english) extern QString id;
#define UI_TEXT_KEYED(id, english, key) extern QString id;
#define UI_TEXT_UNREGISTERED(id, english) extern QString id;
#include "UITextsMore.inc"
#include "ImportWizardTexts.inc"
#undef UI_TEXT
#undef UI_TEXT_KEYED
#undef UI_TEXT_UNREGISTERED
} // namespace Localization
