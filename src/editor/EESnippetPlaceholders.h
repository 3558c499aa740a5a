// The placeholders of a snippet as editor ranges: each placeholder's Range
// object read through a TCMRange inside its own bracket.
#pragma once

#include "EEMemo.h"

#include <QList>

class TCMSnippet;

// From the wrapper's cached placeholder handles, in their order; a handle
// that no longer answers reads as an empty range and is left out.
QList<TEEPlaceholder> SnippetPlaceholders(TCMSnippet *Snippet);
