// The import wizard's user-interface texts. Like the program's catalogue,
// each is a program-wide QString in the namespace Localization that holds
// its English text from static initialisation on; the wizard reads the
// entry whenever it shows a text. They are the wizard's own texts, never
// asked for by the core library.
#pragma once

#include <QString>

namespace Localization {
#define UI_TEXT_UNREGISTERED(id, english) extern QString id;
#include "ImportWizardTexts.inc"
#undef UI_TEXT_UNREGISTERED
} // namespace Localization
