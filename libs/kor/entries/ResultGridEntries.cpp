// The tree viewer and dataset facts of result grids. Each entry finds its
// model and hands the call on (tableview/TableTreeView.h, resultset/).
#include "KorEntryDecls.h"

#include "forms/FormMessages.h"
#include "resultset/Datasets.h"
#include "resultset/DocumentColumns.h"
#include "store/KorText.h"
#include "tableview/TableTreeView.h"
#include "tree/CatalogueSync.h"
#include "entries/EntryFlag.h"

#include <cstring>

using korlib::tableview::TableTreeView;
using namespace libkorInterface;

using korlib::flag;

namespace {

// Told by the two BFILE entries that are handed a dataset, kor_fetchAndObtainBFile and
// kor_updateBFileDirectoryAndFileName, so both refuse in the same words.
constexpr const char *NoOracle = "BFILE locators come from Oracle databases, which this program cannot reach.";

// Runs fn on the form service's tree view. The result type is taken from fn itself, so one helper
// serves entries that answer nothing, a ZBool or a pointer, and the failure value always has the
// type the entry expects.
template <class Fn>
auto withTree(void *context, void *formService, Fn &&fn) -> decltype(fn(std::declval<TableTreeView &>()))
{
    using R = decltype(fn(std::declval<TableTreeView &>()));
    // The shared pointer is held in a local until fn has returned, so the view outlives the call
    // even if its other owners let go of it meanwhile.
    const std::shared_ptr<TableTreeView> view = korlib::tableview::treeViewOf(context, formService);
    if (!view)
        return zabi::failValue<R>();
    // Also right for an fn without a result: C++ lets a void function return a void expression.
    return fn(*view);
}

} // namespace

// --- The tree viewer ---------------------------------------------------------------

extern "C" void kor_prepareTableTreeViewForm(void *context, void *formService, void *object)
{
    // Passes the extra true that withTree leaves out, so preparing has its own lookup and does not
    // go through the helper. The answer can still be null, and then nothing is prepared.
    if (const auto view = korlib::tableview::treeViewOf(context, formService, true))
        view->prepare(object);
}

extern "C" void kor_fetchTableTreeViewForm(void *context, void *formService)
{
    // With no result to give back, a call for a service without a tree view ends silently.
    withTree(context, formService, [](TableTreeView &v) { v.fetch(); });
}

extern "C" ZBool kor_canFetchMoreDataTableTreeViewForm(void *context, void *formService)
{
    return withTree(context, formService, [](TableTreeView &v) { return flag(v.canFetchMore()); });
}

extern "C" ZBool kor_fetchNodeDataTableTreeViewForm(void *context, void *formService, void *node)
{
    // Answers whether the view knows the node. The view is asked for no rows here, so a caller
    // that needs more data goes through the fetch entries.
    return withTree(context, formService, [&](TableTreeView &v) { return flag(v.knowsNode(node)); });
}

extern "C" void kor_fetchIncompleteNodesTableTreeViewForm(void *context, void *formService)
{
    // No node is passed: fetchMore concerns the view as a whole.
    withTree(context, formService, [](TableTreeView &v) { v.fetchMore(); });
}

extern "C" void kor_fetchAllDataTableTreeViewForm(void *context, void *formService)
{
    withTree(context, formService, [](TableTreeView &v) { v.fetchAll(); });
}

extern "C" void kor_refreshTableTreeViewForm(void *context, void *formService, ZBool fetchAll)
{
    // Any non-zero ZBool counts as true, so 1 and 2 both ask for everything to be fetched.
    withTree(context, formService, [&](TableTreeView &v) { v.refresh(fetchAll != 0); });
}

extern "C" void kor_stopTableTreeViewForm(void *context, void *formService)
{
    withTree(context, formService, [](TableTreeView &v) { v.stop(); });
}

extern "C" ZBool kor_obtainTreeDatasetNodeIsNewlyFetched(void *context, void *formService, void *node)
{
    return withTree(context, formService, [&](TableTreeView &v) { return flag(v.isNewlyFetched(node)); });
}

extern "C" ZBool kor_obtainTreeDatasetNodeIsUnread(void *context, void *formService, void *node)
{
    return withTree(context, formService, [&](TableTreeView &v) { return flag(v.isUnread(node)); });
}

extern "C" void kor_setTreeDatasetNodeIsUnread(void *context, void *formService, void *node, ZBool isUnread)
{
    // Sets what kor_obtainTreeDatasetNodeIsUnread reads. The caller's ZBool is turned into a plain
    // bool by comparing it with zero.
    withTree(context, formService, [&](TableTreeView &v) { v.setUnread(node, isUnread != 0); });
}

extern "C" ZBool kor_postAllTableTreeViewForm(void *context, void *formService)
{
    return withTree(context, formService, [](TableTreeView &v) { return flag(v.postAll()); });
}

extern "C" void kor_cancelAllTableTreeViewForm(void *context, void *formService)
{
    withTree(context, formService, [](TableTreeView &v) { v.cancelAll(); });
}

extern "C" void *kor_tableTreeViewFormObtainDataset(void *context, void *formService)
{
    return withTree(context, formService, [](TableTreeView &v) { return v.dataset(); });
}

// --- Dataset facts -----------------------------------------------------------------

extern "C" std::int64_t kor_obtainFieldNameAtIndex(void *, void *dataset, std::int32_t index, char *buffer)
{
    // Answers the length of the column's name in bytes. A caller can pass a null buffer to learn
    // the length, then call again with at least that much room: a column "id" answers 2 and writes
    // two bytes.
    const std::shared_ptr<korlib::resultset::DatasetObject> found = korlib::resultset::findDataset(dataset);
    // The index is checked here, before the store is asked for the column. An unknown dataset, an
    // index out of range and an empty name all answer 0; with three columns, 0 to 2 are accepted.
    if (!found || index < 0 || index >= found->store().columnCount())
        return 0;
    const std::string &name = found->store().column(index).name;
    // Copies the bytes without a closing zero, so the caller must go by the returned length or add
    // the zero itself.
    if (buffer && !name.empty())
        std::memcpy(buffer, name.data(), name.size());
    return std::int64_t(name.size());
}

extern "C" std::int32_t kor_obtainNumberOfPendingRecordsWithStatus(void *, void *dataset, std::uint32_t status)
{
    const std::shared_ptr<korlib::resultset::DatasetObject> found = korlib::resultset::findDataset(dataset);
    // Unchanged rows are not pending, so asking for them gives 0. The upper bound is excluded,
    // which keeps the cast below to values under the flag count.
    if (!found || status == drsUnchange || status >= TCCDatasetRowStatusFlagCount)
        return 0;
    return found->store().rowCount(TCCDatasetRowStatusFlag(status));
}

extern "C" void kor_fetchAndObtainBFile(void *, void *dataset, void *, std::int32_t, std::int32_t, const char **data,
                                        std::int64_t *size)
{
    // Both outputs are cleared before anything else, each if it was given, so the caller reads no
    // data and a size of 0 whatever follows.
    if (data)
        *data = nullptr;
    if (size)
        *size = 0;
    // The box appears for a known dataset; a handle that findDataset does not know is passed over
    // in silence.
    if (korlib::resultset::findDataset(dataset))
        korlib::forms::showError(NoOracle);
}

extern "C" void kor_obtainFormattedFieldTypeString(void *object, char **text)
{
    // The field type is not worked out when the caller gives no place for the text.
    if (text)
        *text = korlib::handOutText(korlib::dbtree::declaredFieldType(object));
}

// Document columns opened into columns of their members (resultset/DocumentColumns.h);
// a refusal is told through the error box.
namespace {

// A failure with an empty error text shows no box: done false with "" is silent, done false with a
// message is shown.
void reportRefusal(bool done, const std::string &error)
{
    if (!done && !error.empty())
        korlib::forms::showError(error);
}

} // namespace

extern "C" void kor_expandDocumentField(void *, void *dataset, std::int32_t columnIndex)
{
    std::string error;
    // The text is passed by reference and read inside reportRefusal, after expand has returned, so
    // it is the finished message whatever order the arguments are evaluated in.
    reportRefusal(korlib::resultset::documents::expand(dataset, columnIndex, error), error);
}

extern "C" void kor_collapseDocumentField(void *, void *dataset, std::int32_t columnIndex)
{
    std::string error;
    reportRefusal(korlib::resultset::documents::collapse(dataset, columnIndex, error), error);
}

extern "C" void kor_collapseAllDocumentFields(void *, void *dataset)
{
    std::string error;
    reportRefusal(korlib::resultset::documents::collapseAll(dataset, error), error);
}

extern "C" ZBool kor_obtainDocumentFieldIsExpanded(void *, void *dataset, std::int32_t columnIndex)
{
    // A plain question: there is no error text to collect, so nothing is shown to the user.
    return korlib::resultset::documents::isExpanded(dataset, columnIndex) ? 1 : 0;
}

// A BFILE locator is a cell of an Oracle dataset, which cannot exist here:
// every cell has an empty directory and file name, and changing them is
// refused.
extern "C" void kor_obtainBFileDirectoryAndFileName(void *, void *, std::int32_t, std::int32_t, char *,
                                                    std::int64_t *directoryLength, char *, std::int64_t *fileNameLength)
{
    // The lengths carry the whole answer. The two text buffers are left as they were, so the
    // caller must not read them when a length is 0.
    if (directoryLength)
        *directoryLength = 0;
    if (fileNameLength)
        *fileNameLength = 0;
}

extern "C" void kor_updateBFileDirectoryAndFileName(void *, void *dataset, std::int32_t, std::int32_t, const char *,
                                                    const char *)
{
    // The new names are ignored, and the refusal needs a known dataset, as in
    // kor_fetchAndObtainBFile.
    if (korlib::resultset::findDataset(dataset))
        korlib::forms::showError(NoOracle);
}

