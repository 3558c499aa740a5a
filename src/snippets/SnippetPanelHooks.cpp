/*
 * Keeps one shared set of hooks, created empty on first use.
 */
#include "SnippetPanelHooks.h"

TSnippetPanelHooks &SnippetPanelHooks()
{
    static TSnippetPanelHooks hooks;
    return hooks;
}
