/*
 * Prepares an editor for code completion and offers helpers that put text into a memo or find the
 * statement at a position. PrepareAutoCompleteMemoForObject takes connection type, catalog and
 * schema from an object, AutoCompleteScopeOf picks whose identifiers to load, and
 * SetupAutoCompleteMemo applies the result. The insertion helpers share PutText, which selects the
 * new text on request.
 */
#include "EditorMemoRoutines.h"

#include "ApplyEditorOptions.h"
#include "CCZelmora.h"
#include "CMBase.h"
#include "CMCatalog.h"
#include "CMServer.h"
#include "EEAutoCompleteMemo.h"
#include "ImageCollections.h"
#include "ImageLoadFunctions.h"
#include "ZelmoraOptions.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraRoutines_ServerTypes.h"

#include <algorithm>

using namespace libkorInterface;

namespace {

// The colour of the marks of an identifier and its other uses.
constexpr quint32 IdentifierMarkColor = 848927078;
// The database systems of the GaussDB family, which may speak MySQL.
constexpr qint32 GaussDBProviders[] = {9, 10, 12, 13};

// One identifier kind with its image index, without and with schemas; -1 means no image. Kind 11
// gets 139 or 422, kind 21 gets 155 or none.
struct ImageRow {
    int kind, plain, withSchemas;
};
constexpr ImageRow ImageRows[] = {
    {4, 208, 208},  {16, 208, 208}, {5, 0, 0},      {17, 0, 0},     {10, 139, 139}, {11, 139, 422},
    {12, 455, 455}, {14, 455, 455}, {13, 173, 173}, {15, 503, 503}, {18, 446, 446}, {19, 268, 268},
    {20, 499, 499}, {21, 155, -1},  {22, 153, -1},  {23, 151, -1},
};

const ImageRow *ImageRowOf(int kind)
{
    const auto row = std::find_if(std::begin(ImageRows), std::end(ImageRows),
                                  [kind](const ImageRow &r) { return r.kind == kind; });
    return row == std::end(ImageRows) ? nullptr : row;
}

// Types whose identifiers are loaded by schema alone. SetupAutoCompleteMemo tests this before
// ConnTypeHasSchemas, so they get the plain images even where both hold.
bool SchemaIsTheScope(TCCConnType connType)
{
    switch (connType) {
    case ccMYSQL:
    case ccORA:
    case ccSQLITE:
    case ccMARIADB:
    case ccMONGODB:
    case ccDAMENG: return true;
    default: return false;
    }
}

// Inserts utf8 at position (through insert) and selects it when asked.
template <class Insert> void PutText(TEEMemo *memo, qint64 position, const QByteArray &utf8, bool select, Insert insert)
{
    insert(position, utf8);
    if (select) {
        // Must follow the insertion, when the range exists. The end is counted in UTF-8 bytes, so
        // "é" adds 2.
        memo->SetSelectionStart(0, position);
        memo->SetSelectionEnd(0, position + utf8.size());
    }
}

} // namespace

void ObtainAutoCompleteImageIndex(int kind, int &index)
{
    const ImageRow *row = ImageRowOf(kind);
    index = row ? row->plain : -1;
}

void ObtainAutoCompleteImageIndexWithSchemas(int kind, int &index)
{
    const ImageRow *row = ImageRowOf(kind);
    index = row ? row->withSchemas : -1;
}

void SetupAutoCompleteMemo(TEEAutoCompleteMemo *memo, TCCConnType connType, void *scope, const QString &catalogName,
                           const QString &schemaName)
{
    if (!memo)
        return;
    ApplyEditorOptionsToMemo(memo, connType);
    memo->ClearIdentifiers();
    memo->SetUseAutoComplete(ZelmoraOptions.UseCodeCompletion);
    // The memo keeps the address: the options record outlives every editor.
    memo->SetAutoCompleteFont(&ZelmoraOptions.InterfaceFont);
    TAutoCompleteImageList images;
    // Icons are copied in list order, since the image index callbacks answer with positions in
    // this list.
    if (TVirtualImageList *list = ObtainImageList(il16x16, memo))
        for (int i = 0; i < list->Count(); ++i)
            images.append(list->GetIcon(i));
    memo->SetAutoCompleteImageList(images);
    if (connType == ccUnknown || SchemaIsTheScope(connType))
        memo->SetAutoCompleteGetImageIndex(&ObtainAutoCompleteImageIndex);
    else if (ConnTypeHasSchemas(connType))
        memo->SetAutoCompleteGetImageIndex(&ObtainAutoCompleteImageIndexWithSchemas);
    else
        memo->SetAutoCompleteGetImageIndex({});
    memo->SetParserConnType(connType);
    if (scope)
        memo->FetchIdentifiers_Async(scope);
    memo->SetAutoCompleteCatalogSchema(catalogName, schemaName);
    memo->SetStyleIDColor("zp2:id.matched", IdentifierMarkColor, QString());
    memo->SetStyleIDColor("zp2:id.selection", IdentifierMarkColor, QString());
}

// A null result makes SetupAutoCompleteMemo fetch no identifiers. The three types in the second
// test fall back to the whole catalog when no schema is given; the first group does not.
void *AutoCompleteScopeOf(TCCConnType connType, void *catalog, void *schema)
{
    if (SchemaIsTheScope(connType))
        return schema;
    if (connType == ccPGSQL || connType == ccMSSQL || connType == ccSNOWFLAKE)
        return schema ? schema : catalog;
    return nullptr;
}

void PrepareAutoCompleteMemoForObject(TEEAutoCompleteMemo *memo, TCMBase *object)
{
    if (!memo || !object)
        return;
    const TCCConnType connType = object->ConnType();
    void *catalog = object->CCCatalog();
    void *schema = object->CCSchema();
    SetupAutoCompleteMemo(memo, connType, AutoCompleteScopeOf(connType, catalog, schema),
                          ObtainObjectName(catalog, false), ObtainObjectName(schema, false));
    if (connType != ccPGSQL)
        return;
    // A GaussDB database in MySQL compatibility is written in MySQL.
    auto *database = dynamic_cast<TCMCatalog_PGSQL *>(catalog ? ObtainCMBaseByHandle(catalog, false) : nullptr);
    // The dynamic_cast passes null on, so the single test of server below also covers a missing
    // catalog and an object of another class.
    auto *server = database ? dynamic_cast<TCMServer *>(ObtainCMBaseByHandle(database->CCServer(), false)) : nullptr;
    if (!server || std::find(std::begin(GaussDBProviders), std::end(GaussDBProviders),
                             server->FServiceProvider_Cache) == std::end(GaussDBProviders))
        return;
    if (database->FDBCompatibility_Cache != CompatibleDatabaseTypeMCompatibility_PGSQL)
        return;
    // Runs after the normal setup to override its language and parser; the catalog and schema
    // names stay as they were set.
    memo->SetLanguageWithConnType(ccMYSQL);
    memo->SetParserConnType(ccMYSQL);
    memo->ClearIdentifiers();
}

// Leaves start and length untouched unless a statement is found, so callers need to preset them to
// notice a miss. The memo serves only to limit the length.
void ObtainSQLAtPositionInMemo(TEEMemo *memo, const QByteArray &text, TCCConnType connType, qint64 position,
                               qint64 &start, qint64 &length)
{
    if (!memo || !CoreFacade)
        return;
    // The smaller length keeps the splitter and the trimming loop below within text.
    const qint64 textLength = std::min<qint64>(memo->GetTextLength(), text.size());
    void *splitter = CoreFacade->beginSplitter(connType, text.constData(), textLength);
    if (!splitter)
        return;
    qint64 foundStart = -1;
    qint64 foundLength = 0;
    CoreFacade->getSQLInPosition(splitter, position, foundStart, foundLength);
    CoreFacade->endSplitter(splitter);
    if (foundStart < 0 || foundLength <= 0 || foundStart >= textLength)
        return;
    foundLength = std::min(foundLength, textLength - foundStart);
    // Skips leading blanks and line breaks: start 10 and length 8 over CR LF SELECT become 12 and
    // 6. The unsigned cast keeps UTF-8 bytes above 127 from comparing as negative and passing for
    // blanks. A wholly blank statement ends with length 0.
    while (foundLength > 0 && static_cast<unsigned char>(text.at(foundStart)) <= 32) {
        ++foundStart;
        --foundLength;
    }
    start = foundStart;
    length = foundLength;
}

void AppendTextToMemo(TEEMemo *memo, const QString &text, bool select)
{
    if (!memo)
        return;
    qint64 position = memo->GetTextLength();
    // The end is no line start when the last line holds text: "abc" ends at 3 but its line starts
    // at 0, so a line break goes in and the text lands at 5. An empty memo gets no break.
    if (memo->GetLineStartPos(memo->GetLineOfPos(position)) != position) {
        memo->InsertText(position, QByteArrayLiteral("\r\n"));
        position = memo->GetTextLength();
    }
    PutText(memo, position, text.toUtf8(), select,
            [memo](qint64 at, const QByteArray &utf8) { memo->InsertText(at, utf8); });
}

void InsertTextAtCaretInMemo(TEEMemo *memo, const QString &text, bool select)
{
    if (!memo)
        return;
    PutText(memo, memo->GetCurrentPosition(), text.toUtf8(), select,
            [memo](qint64 at, const QByteArray &utf8) { memo->InsertText(at, utf8); });
}

void ReplaceAllTextInMemo(TEEMemo *memo, const QString &text, bool select)
{
    if (!memo)
        return;
    // Measured before the replacement, since it is the old text that has to go.
    const qint64 length = memo->GetTextLength();
    PutText(memo, 0, text.toUtf8(), select,
            [memo, length](qint64, const QByteArray &utf8) { memo->ReplaceText(0, length, utf8); });
}

void ReplaceSelectedTextInMemo(TEEMemo *memo, const QString &text, int selection, bool select)
{
    if (!memo)
        return;
    // A negative index means the last selection: index 2 when there are three.
    if (selection < 0)
        selection = memo->GetSelectionCount() - 1;
    const TEEMemo::TSelectionRange range = memo->GetSelectionRange(selection);
    const qint64 length = range.Length();
    PutText(memo, range.From, text.toUtf8(), select,
            [memo, length](qint64 at, const QByteArray &utf8) { memo->ReplaceText(at, length, utf8); });
}
