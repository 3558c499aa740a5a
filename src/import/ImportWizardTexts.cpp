#include "ImportWizardTexts.h"

namespace Localization {
#define UI_TEXT_UNREGISTERED(id, english) QString id = QStringLiteral(english);
#include "ImportWizardTexts.inc"
#undef UI_TEXT_UNREGISTERED
} // namespace Localization
