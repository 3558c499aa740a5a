// The import wizard's files include this header for the entries of the
// catalogue's import wizard part (ImportWizardTexts.inc), which UITextsMore.h
// declares with the rest of the catalogue's later parts.
#pragma once

#include "UITextsMore.h"
