/*
 * Turns a snippet's cached placeholder handles into plain locations and lengths by pointing one
 * reused TCMRange at each handle in turn. A null snippet gives an empty list.
 */
#include "EESnippetPlaceholders.h"

#include "CMRange.h"
#include "CMSnippet.h"

QList<TEEPlaceholder> SnippetPlaceholders(TCMSnippet *Snippet)
{
    QList<TEEPlaceholder> placeholders;
    if (!Snippet)
        return placeholders;
    TCMRange range;
    for (void *handle : Snippet->FPlaceholders_Cache) {
        if (!handle)
            continue;
        range.FCCHandle = handle;
        range.beginUnsafeAccess();
        const TEEPlaceholder placeholder{range.Location(), range.Length()};
        range.endAccess();
        if (placeholder.Length > 0)
            placeholders.append(placeholder);
    }
    range.FCCHandle = nullptr;
    return placeholders;
}
