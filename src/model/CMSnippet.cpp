/*
 * Copies a snippet's properties into its cache fields; the placeholders are list property 26, read
 * by count, then by index from 0.
 */
#include "CMSnippet.h"

TCMSnippet::TCMSnippet() { BindFullFileSet(); }

quint32 TCMSnippet::GetPlaceholdersCount() { return quint32(readListCount(26)); }

void *TCMSnippet::getPlaceholderAtIndex(qint32 index) { return readObject(26, index); }

void TCMSnippet::fetchProperties()
{
    FName_Cache = Name();
    FSnippetIsPreset_Cache = SnippetIsPreset();
    FSnippetConnType_Cache = SnippetConnType();
    FSnippetLabel_Cache = SnippetLabel();
    FComment_Cache = Comment();
    FText_Cache = Text();
    // The loop only appends, so without this a second refresh would keep the old entries too.
    FPlaceholders_Cache.clear();
    const qint32 count = qint32(PlaceholdersCount());
    for (qint32 i = 0; i < count; ++i)
        FPlaceholders_Cache.append(getPlaceholderAtIndex(i));
    RefreshFileFacts();
}
