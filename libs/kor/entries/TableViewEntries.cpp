// The table viewer's entries: each finds the table view of the form
// service and hands the call to it (tableview/TableView.h).
#include "KorEntryDecls.h"

#include "store/KorText.h"
#include "tableview/TableView.h"
#include "entries/EntryFlag.h"

#include <limits>

using korlib::tableview::TableView;
using namespace libkorInterface;

using korlib::flag;

namespace {

// Null becomes the empty string, because a std::string must not be made from a null pointer. The
// text is copied up to its first zero byte.
std::string text(const char *bytes) { return bytes ? std::string(bytes) : std::string(); }

// fn(view) for a table view service, else the failure value.
template <class Fn> auto withView(void *context, void *formService, Fn &&fn) -> decltype(fn(std::declval<TableView &>()))
{
    using R = decltype(fn(std::declval<TableView &>()));
    // Holding the shared pointer keeps the view alive until fn has returned, even if the form lets
    // go of it during the call.
    const std::shared_ptr<TableView> view = korlib::tableview::of(context, formService);
    // A service without a table view gives the failure value of fn's own result type; for an entry
    // without a result, the call simply ends.
    if (!view)
        return zabi::failValue<R>();
    return fn(*view);
}

// Tells the user that the viewer of formService cannot do what was asked.
void refuse(void *context, void *formService, const std::string &message)
{
    // The message is handed to the view, so it is dropped when the service has no table view.
    withView(context, formService, [&](TableView &v) { v.refuse(message); });
}

} // namespace

extern "C" void kor_prepareTableViewForm(void *context, void *formService, void *object)
{
    // This lookup passes the extra true that withView leaves out. The view may still be null, and
    // then the object is not prepared.
    if (const auto view = korlib::tableview::of(context, formService, true))
        view->prepare(object);
}

extern "C" ZBool kor_fetchTableViewForm(void *context, void *formService, ZBool)
{
    // The entry's last argument has no name and is not read: either value leads to the same fetch.
    return withView(context, formService, [](TableView &v) { return flag(v.fetch()); });
}

extern "C" void kor_refreshTableViewForm(void *context, void *formService)
{
    withView(context, formService, [](TableView &v) { v.refresh(); });
}

extern "C" void kor_stopTableViewForm(void *context, void *formService)
{
    withView(context, formService, [](TableView &v) { v.stop(); });
}

extern "C" ZBool kor_allowPaginationTableViewForm(void *context, void *formService)
{
    // The lambda's type sets the failure value too, so a missing view is answered in the same type
    // as a real yes or no.
    return withView(context, formService, [](TableView &v) { return flag(v.allowPagination()); });
}

extern "C" void kor_firstPageTableViewForm(void *context, void *formService)
{
    // The page moves answer nothing. A caller reads where it ended up from
    // kor_tableViewFormObtainPage and kor_tableViewFormObtainPageCount.
    withView(context, formService, [](TableView &v) { v.firstPage(); });
}

extern "C" void kor_lastPageTableViewForm(void *context, void *formService)
{
    withView(context, formService, [](TableView &v) { v.lastPage(); });
}

extern "C" void kor_nextPageTableViewForm(void *context, void *formService)
{
    withView(context, formService, [](TableView &v) { v.nextPage(); });
}

extern "C" void kor_previousPageTableViewForm(void *context, void *formService)
{
    withView(context, formService, [](TableView &v) { v.previousPage(); });
}

extern "C" void kor_updatePageTableViewForm(void *context, void *formService, std::int32_t page)
{
    // The number is passed on as it comes, with no check here; the range of pages is a matter for
    // the view.
    withView(context, formService, [&](TableView &v) { v.setPage(page); });
}

extern "C" void kor_firstRowTableViewForm(void *context, void *formService)
{
    // Row moves are apart from page moves, and kor_tableViewFormObtainCurrentRow reads the row
    // back.
    withView(context, formService, [](TableView &v) { v.firstRow(); });
}

extern "C" void kor_lastRowTableViewForm(void *context, void *formService)
{
    withView(context, formService, [](TableView &v) { v.lastRow(); });
}

extern "C" void kor_nextRowTableViewForm(void *context, void *formService)
{
    withView(context, formService, [](TableView &v) { v.nextRow(); });
}

extern "C" void kor_previousRowTableViewForm(void *context, void *formService)
{
    withView(context, formService, [](TableView &v) { v.previousRow(); });
}

extern "C" void kor_updateRowTableViewForm(void *context, void *formService, std::int32_t row)
{
    // Like the page number, the row goes to the view unchecked, negative values included.
    withView(context, formService, [&](TableView &v) { v.setRow(row); });
}

extern "C" void kor_updateUseLimitTableViewForm(void *context, void *formService, ZBool useLimit, std::int32_t limit)
{
    // Sets the switch and the number in one call, while kor_updateLimitNumberTableViewForm passes
    // the number alone.
    withView(context, formService, [&](TableView &v) { v.setUseLimit(useLimit != 0, limit); });
}

extern "C" void kor_updateLimitNumberTableViewForm(void *context, void *formService, std::int32_t limit)
{
    withView(context, formService, [&](TableView &v) { v.setLimit(limit); });
}

extern "C" ZBool kor_sortFieldByTableViewForm(void *context, void *formService, const char *fieldName,
                                              std::uint32_t sortType)
{
    // The sort type is cast without a check, so the caller must pass a value of
    // TCMTableColumnSortType. A null field name arrives as an empty one.
    return withView(context, formService, [&](TableView &v) {
        return flag(v.sortField(text(fieldName), TCMTableColumnSortType(sortType)));
    });
}

extern "C" void kor_beginTransactionTableViewForm(void *context, void *formService)
{
    // Beginning, committing and rolling back give the caller no result, so a return from one of
    // these entries says nothing about success.
    withView(context, formService, [](TableView &v) { v.beginTransaction(); });
}

extern "C" void kor_commitTableViewForm(void *context, void *formService)
{
    withView(context, formService, [](TableView &v) { v.commit(); });
}

extern "C" void kor_rollbackTableViewForm(void *context, void *formService)
{
    withView(context, formService, [](TableView &v) { v.rollback(); });
}

extern "C" void kor_addRowTableViewForm(void *context, void *formService)
{
    withView(context, formService, [](TableView &v) { v.addRow(); });
}

extern "C" void kor_deleteRowTableViewForm(void *context, void *formService, std::int32_t index)
{
    // The index is handed on unchecked. Adding a row takes no index, so the caller has no say in
    // its place through these entries.
    withView(context, formService, [&](TableView &v) { v.deleteRow(index); });
}

extern "C" void kor_updateCellTableViewForm(void *context, void *formService, std::int32_t columnIndex,
                                            std::int32_t rowIndex, const char *data, std::int64_t dataLength)
{
    // The bytes and their length go on as given, not through text(), which would make null the
    // same as an empty value and cut the data at its first zero byte.
    withView(context, formService, [&](TableView &v) { v.updateCell(columnIndex, rowIndex, data, dataLength); });
}

extern "C" void kor_cancelCellTableViewForm(void *context, void *formService, std::int32_t columnIndex,
                                            std::int32_t rowIndex)
{
    // The column comes before the row, as in kor_updateCellTableViewForm; both are integers of one
    // type, so swapping them would compile without a word.
    withView(context, formService, [&](TableView &v) { v.cancelCell(columnIndex, rowIndex); });
}

extern "C" void kor_cancelAllTableViewForm(void *context, void *formService)
{
    withView(context, formService, [](TableView &v) { v.cancelAll(); });
}

extern "C" void kor_postAllTableViewForm(void *context, void *formService, ZBool)
{
    // The view needs the context to post, so the lambda carries it along. The flag argument is not
    // read, and the entry gives no result.
    withView(context, formService, [context](TableView &v) { v.postAll(context); });
}

extern "C" ZBool kor_applyFilter(void *context, void *formService)
{
    // Applying is a step of its own, apart from appending and removing filters, and it answers
    // whether the view did it.
    return withView(context, formService, [](TableView &v) { return flag(v.applyFilter()); });
}

extern "C" void kor_clearFilter(void *context, void *formService)
{
    withView(context, formService, [](TableView &v) { v.clearFilter(); });
}

extern "C" ZBool kor_appendFilterTableViewForm(void *context, void *formService, const char *fieldName,
                                               std::int32_t criteria, std::int32_t valueType, const char *value,
                                               std::int32_t filterOperator, ZBool negate)
{
    return withView(context, formService, [&](TableView &v) {
        // The criteria, value type and operator go on as plain numbers, unchecked. The name and
        // value are copied, with null read as empty, so the view cannot tell a null value from "".
        return flag(v.appendFilter(text(fieldName), criteria, valueType, text(value), filterOperator, negate != 0));
    });
}

extern "C" ZBool kor_removeFilterTableViewForm(void *context, void *formService, const char *fieldName)
{
    // Filters are removed by field name and not by position, so the caller needs no index.
    return withView(context, formService, [&](TableView &v) { return flag(v.removeFilter(text(fieldName))); });
}

extern "C" ZBool kor_isAppliedFilterTableViewForm(void *context, void *formService)
{
    // Asks about the view as a whole; kor_isFieldAppliedFilterTableViewForm asks the same about
    // one field.
    return withView(context, formService, [](TableView &v) { return flag(v.isFilterApplied()); });
}

extern "C" ZBool kor_isFieldAppliedFilterTableViewForm(void *context, void *formService, const char *fieldName)
{
    return withView(context, formService,
                    [&](TableView &v) { return flag(v.isFieldFilterApplied(text(fieldName))); });
}

extern "C" ZBool kor_isAppliedSortTableViewForm(void *context, void *formService)
{
    // The sort has the same pair of questions as the filter: this one for the whole view, the next
    // for a single field.
    return withView(context, formService, [](TableView &v) { return flag(v.isSortApplied()); });
}

extern "C" ZBool kor_isFieldAppliedSortTableViewForm(void *context, void *formService, const char *fieldName)
{
    return withView(context, formService, [&](TableView &v) { return flag(v.isFieldSortApplied(text(fieldName))); });
}

extern "C" std::uint32_t kor_obtainAppliedFieldSortTypeTableViewForm(void *context, void *formService,
                                                                     const char *fieldName)
{
    // The cast is made inside the lambda, so the failure value is that of a plain number and not
    // of the enumeration.
    return withView(context, formService,
                    [&](TableView &v) { return std::uint32_t(v.fieldSortType(text(fieldName))); });
}

extern "C" void *kor_tableViewFormObtainDataset(void *context, void *formService)
{
    // The dataset is given as a bare pointer and the view is let go on return, so the caller gets
    // no share in keeping either alive.
    return withView(context, formService, [](TableView &v) { return v.dataset(); });
}

extern "C" std::int32_t kor_tableViewFormObtainPage(void *context, void *formService)
{
    return withView(context, formService, [](TableView &v) { return v.page(); });
}

extern "C" std::int32_t kor_tableViewFormObtainPageCount(void *context, void *formService)
{
    return withView(context, formService, [](TableView &v) { return v.pageCount(); });
}

extern "C" std::int64_t kor_tableViewFormObtainTotalRows(void *context, void *formService)
{
    // The total is a 64-bit number, while pages and rows within the viewer are 32-bit ones.
    return withView(context, formService, [](TableView &v) { return v.totalRows(); });
}

extern "C" std::int32_t kor_tableViewFormObtainLimit(void *context, void *formService)
{
    // The number is given whether or not the limit is in use; kor_tableViewFormObtainUseLimit
    // answers that.
    return withView(context, formService, [](TableView &v) { return v.limit(); });
}

extern "C" ZBool kor_tableViewFormObtainUseLimit(void *context, void *formService)
{
    return withView(context, formService, [](TableView &v) { return flag(v.useLimit()); });
}

extern "C" std::int32_t kor_tableViewFormObtainCurrentRow(void *context, void *formService)
{
    return withView(context, formService, [](TableView &v) { return v.currentRow(); });
}

extern "C" void kor_tableViewFormObtainLastError(void *context, void *formService, char **error)
{
    // Without a place for the answer there is nothing to do, and the view is not looked up.
    if (!error)
        return;
    // An empty message is given as null, so the caller can test the pointer alone to learn whether
    // there is an error text.
    const std::string message = withView(context, formService, [](TableView &v) { return v.lastError(); });
    *error = message.empty() ? nullptr : korlib::handOutText(message);
}

extern "C" void *kor_tableViewFormObtainFilters(void *context, void *formService)
{
    return withView(context, formService, [](TableView &v) { return v.filters(); });
}

extern "C" void kor_saveFilterProfile(void *context, void *formService, ZBool saveAs, const char *profileName)
{
    // Capturing by reference is sound here because withView runs the lambda before it returns. The
    // context goes along as an argument, as it does for loading and deleting a profile.
    withView(context, formService, [&](TableView &v) { v.saveFilterProfile(context, saveAs != 0, text(profileName)); });
}

extern "C" void kor_loadFilterProfile(void *context, void *formService, const char *profileName)
{
    withView(context, formService, [&](TableView &v) { v.loadFilterProfile(context, text(profileName)); });
}

extern "C" void kor_deleteFilterProfile(void *context, void *formService, const char *profileName)
{
    withView(context, formService, [&](TableView &v) { v.deleteFilterProfile(context, text(profileName)); });
}

extern "C" void kor_closeProfileTableViewForm(void *context, void *formService)
{
    withView(context, formService, [](TableView &v) { v.closeProfile(); });
}

extern "C" void kor_tableViewFormObtainFilterProfile(void *context, void *formService, char **profileName)
{
    if (!profileName)
        return;
    // No current profile is told as null, in the same way as no last error.
    const std::string name = withView(context, formService, [](TableView &v) { return v.currentProfile(); });
    *profileName = name.empty() ? nullptr : korlib::handOutText(name);
}

extern "C" void kor_restructureFilterToScriptTableViewForm(void *context, void *formService)
{
    // This and the next entry are the two directions between the filter and its script. Neither
    // takes nor returns the text, which has its own pair of entries below.
    withView(context, formService, [](TableView &v) { v.restructureFilterToScript(); });
}

extern "C" void kor_restructureFilterFromScriptTableViewForm(void *context, void *formService)
{
    withView(context, formService, [](TableView &v) { v.restructureFilterFromScript(); });
}

extern "C" void kor_obtainFilterScriptTableViewForm(void *context, void *formService, void *object, char **script)
{
    // Checked first, so no script is built that could not be handed back.
    if (!script)
        return;
    // An empty script is still handed out as a text, unlike the last error and the profile name,
    // which become null.
    const std::string made = withView(context, formService, [&](TableView &v) { return v.filterScript(object); });
    *script = korlib::handOutText(made);
}

extern "C" void *kor_createFilterFromFilterScriptTableViewForm(void *context, void *formService, const char *script)
{
    // Takes the script from the caller and answers what the view makes of it; null is read as an
    // empty script.
    return withView(context, formService, [&](TableView &v) { return v.filterFromScript(text(script)); });
}

extern "C" void kor_tableViewFormObtainFilterScriptText(void *context, void *formService, char **script)
{
    if (!script)
        return;
    *script = korlib::handOutText(withView(context, formService, [](TableView &v) { return v.filterScriptText(); }));
}

extern "C" void kor_tableViewFormUpdateFilterScriptText(void *context, void *formService, const char *script)
{
    // Replaces the text that kor_tableViewFormObtainFilterScriptText reads. Null empties it.
    withView(context, formService, [&](TableView &v) { v.setFilterScriptText(text(script)); });
}

// --- The table viewer --------------------------------------------------------------

extern "C" void kor_restructureSortToScriptTableViewForm(void *context, void *formService)
{
    // The sort has its own script beside the filter's, with the same four entries: to script, from
    // script, read and write.
    withView(context, formService, [](TableView &v) { v.restructureSortToScript(); });
}

extern "C" void kor_restructureSortFromScriptTableViewForm(void *context, void *formService)
{
    withView(context, formService, [](TableView &v) { v.restructureSortFromScript(); });
}

extern "C" void kor_tableViewFormObtainSortScriptText(void *context, void *formService, char **script)
{
    // As with the filter script, a null place ends the call early, and an empty text is handed out
    // as it is.
    if (!script)
        return;
    *script = korlib::handOutText(withView(context, formService, [](TableView &v) { return v.sortScriptText(); }));
}

extern "C" void kor_tableViewFormUpdateSortScriptText(void *context, void *formService, const char *script)
{
    // Null counts as the empty text, the same rule that text() keeps for the other entries.
    withView(context, formService, [&](TableView &v) { v.setSortScriptText(script ? script : ""); });
}

extern "C" void kor_clearAllHistoryTableViewForm(void *context, void *formService)
{
    withView(context, formService, [](TableView &v) { v.clearAllHistory(); });
}

extern "C" void kor_prepareForeignTableViewForm(void *context, void *formService)
{
    // From here on each entry refuses through the view. The caller gets no failure code from the
    // ones without a result; the message is the whole answer.
    refuse(context, formService, "Following a foreign key to the rows it references is not available here.");
}

extern "C" void kor_openQueryEditorTableViewForm(void *context, void *formService, const char *)
{
    // The text the caller passes is not read, so the refusal is the same for any statement.
    refuse(context, formService, "There is no query editor in this program to open the rows' statement in.");
}

extern "C" void *kor_obtainFormServiceForTableViewFormColumn(void *context, void *formService, std::int32_t)
{
    // The column number is ignored: every column gets this answer.
    refuse(context, formService, "A column of the table viewer has no form of its own here.");
    // Null comes back with or without a table view, so callers must be ready for it in each case.
    return nullptr;
}

extern "C" void kor_updateRawModeTableViewForm(void *context, void *formService, ZBool)
{
    // Switching raw mode off is refused just like switching it on, since the flag is not read.
    refuse(context, formService, "The table viewer has no raw mode here.");
}

extern "C" void kor_applyAIResultTableViewForm(void *context, void *formService, void *)
{
    // The result passed in is neither read nor released here, so it stays as the caller left it.
    refuse(context, formService, "A result of the AI assistant cannot be applied to the table viewer.");
}
