// Dataset cells and raw data: reads and cached edits of a dataset's result
// store. Each entry looks the handle up and hands the work to the store.
#include "KorEntryDecls.h"

#include "resultset/DatasetStack.h"
#include "resultset/Datasets.h"
#include "resultset/TypedCells.h"
#include "store/KorText.h"
#include "entries/EntryFlag.h"

#include <algorithm>
#include <cstring>
#include <limits>

using namespace korlib::resultset;
using namespace libkorInterface;

using korlib::flag;

namespace {

// fn(store) for a known dataset, else the failure value.
template <class Fn> auto withStore(const void *dataset, Fn &&fn) -> decltype(fn(std::declval<ResultStore &>()))
{
    using R = decltype(fn(std::declval<ResultStore &>()));
    const std::shared_ptr<DatasetObject> found = findDataset(dataset);
    if (!found)
        return zabi::failValue<R>();
    return fn(found->store());
}

// The text of the cell last asked for its length on this thread. A caller
// asks for the length and then, at once, for the bytes: the second call
// copies what the first made instead of making a number's text again, and
// the bytes always have the length answered, even if the cell changed in
// between on another thread.
struct MadeText {
    const ResultStore *store = nullptr; // compared, never followed
    std::int32_t row = -1;
    std::int32_t column = -1;
    TextForm form = TextForm::Display;
    std::string text;

    bool holds(const ResultStore &s, std::int32_t r, std::int32_t c, TextForm f) const
    {
        return store == &s && row == r && column == c && form == f;
    }
};

std::int64_t sizedText(const void *dataset, std::int32_t column, std::int32_t row, TextForm form, char *buffer)
{
    thread_local MadeText made;
    return withStore(dataset, [&](ResultStore &store) {
        if (!buffer) {
            made.text.clear();
            store.appendText(row, column, form, made.text);
            made.store = &store;
            made.row = row;
            made.column = column;
            made.form = form;
            return std::int64_t(made.text.size());
        }
        // The caller's buffer has exactly the length answered before.
        if (made.holds(store, row, column, form)) {
            made.store = nullptr;
            if (!made.text.empty())
                std::memcpy(buffer, made.text.data(), made.text.size());
            return std::int64_t(made.text.size());
        }
        const std::size_t length = store.copyText(row, column, form, nullptr, 0);
        store.copyText(row, column, form, buffer, length);
        return std::int64_t(length);
    });
}

std::int64_t copyOut(const std::string &text, char *buffer)
{
    if (buffer && !text.empty())
        std::memcpy(buffer, text.data(), text.size());
    return std::int64_t(text.size());
}

} // namespace

extern "C" std::uint32_t kor_obtainDatasetConnType(void *, void *dataset)
{
    return withStore(dataset, [](ResultStore &store) { return store.connType(); });
}

extern "C" std::int32_t kor_obtainNumberOfColumns(void *, void *dataset)
{
    return withStore(dataset, [](ResultStore &store) { return std::int32_t(store.columnCount()); });
}

extern "C" std::int32_t kor_obtainNumberOfRows(void *, void *dataset)
{
    return withStore(dataset, [](ResultStore &store) { return store.rowCount(); });
}

extern "C" std::int32_t kor_obtainNumberOfRowsWithStatus(void *, void *dataset, std::uint32_t status)
{
    if (status >= TCCDatasetRowStatusFlagCount)
        return 0;
    return withStore(dataset, [&](ResultStore &store) { return store.rowCount(TCCDatasetRowStatusFlag(status)); });
}

extern "C" ZBool kor_obtainFieldIsEditable(void *, void *dataset, std::int32_t index)
{
    return withStore(dataset, [&](ResultStore &store) {
        return flag(index >= 0 && index < store.columnCount() && store.column(index).editable);
    });
}

extern "C" std::int64_t kor_obtainFieldDisplayNameAtIndex(void *, void *dataset, std::int32_t index, char *buffer)
{
    return withStore(dataset, [&](ResultStore &store) {
        if (index < 0 || index >= store.columnCount())
            return std::int64_t(0);
        return copyOut(store.column(index).displayName, buffer);
    });
}

extern "C" std::uint32_t kor_obtainFieldTypeAtIndex(void *, void *dataset, std::int32_t index)
{
    return withStore(dataset, [&](ResultStore &store) {
        return index >= 0 && index < store.columnCount() ? std::uint32_t(store.column(index).fieldType) : 0u;
    });
}

extern "C" std::uint32_t kor_obtainValueTypeAtIndex(void *, void *dataset, std::int32_t columnIndex,
                                                    std::int32_t rowIndex)
{
    return withStore(dataset, [&](ResultStore &store) { return std::uint32_t(store.valueType(rowIndex, columnIndex)); });
}

extern "C" std::int32_t kor_obtainFieldLength(void *, void *dataset, std::int32_t index)
{
    return withStore(dataset, [&](ResultStore &store) {
        if (index < 0 || index >= store.columnCount())
            return std::int32_t(0);
        const std::int64_t length = store.column(index).length;
        return std::int32_t(std::clamp<std::int64_t>(length, 0, std::numeric_limits<std::int32_t>::max()));
    });
}

extern "C" std::int64_t kor_obtainDisplayData(void *, void *dataset, std::int32_t columnIndex, std::int32_t rowIndex,
                                              char *buffer)
{
    return sizedText(dataset, columnIndex, rowIndex, TextForm::Display, buffer);
}

extern "C" std::int64_t kor_obtainDisplayDataInto(void *, void *dataset, std::int32_t columnIndex,
                                                  std::int32_t rowIndex, char *buffer, std::int64_t capacity)
{
    return withStore(dataset, [&](ResultStore &store) {
        const std::size_t room = buffer ? std::size_t(std::max<std::int64_t>(capacity, 0)) : 0;
        return std::int64_t(store.copyText(rowIndex, columnIndex, TextForm::Display, buffer, room));
    });
}

extern "C" std::int64_t kor_obtainDisplayRowInto(void *, void *dataset, std::int32_t rowIndex, std::int32_t count,
                                                 const std::uint8_t *wanted, char *buffer, std::int64_t capacity,
                                                 std::int64_t *ends, std::int64_t *sizes)
{
    const std::shared_ptr<DatasetObject> found = findDataset(dataset);
    if (!found)
        return -1;
    const std::size_t room = buffer ? std::size_t(std::max<std::int64_t>(capacity, 0)) : 0;
    return found->store().copyRowText(rowIndex, count, wanted, buffer, room, ends, sizes);
}

extern "C" const std::uint64_t *kor_obtainResultEditCounter(void *)
{
    // The counter is lock-free and laid out as the number it holds, so the
    // program reads it as one without a call per read.
    static_assert(std::atomic<std::uint64_t>::is_always_lock_free &&
                  sizeof(std::atomic<std::uint64_t>) == sizeof(std::uint64_t));
    return reinterpret_cast<const std::uint64_t *>(&resultEdits());
}

extern "C" std::int64_t kor_obtainStringData(void *, void *dataset, std::int32_t columnIndex, std::int32_t rowIndex,
                                             char *buffer)
{
    return sizedText(dataset, columnIndex, rowIndex, TextForm::Full, buffer);
}

extern "C" std::int64_t kor_obtainMinifiedStringData(void *, void *dataset, std::int32_t columnIndex,
                                                     std::int32_t rowIndex, char *buffer)
{
    return sizedText(dataset, columnIndex, rowIndex, TextForm::Minified, buffer);
}

extern "C" std::uint32_t kor_obtainDisplayDataEncoding(void *, void *dataset)
{
    return withStore(dataset, [](ResultStore &store) { return store.codePage(); });
}

extern "C" ZBool kor_obtainDataIsNull(void *, void *dataset, std::int32_t columnIndex, std::int32_t rowIndex)
{
    return withStore(dataset, [&](ResultStore &store) { return flag(store.isNull(rowIndex, columnIndex)); });
}

extern "C" ZBool kor_obtainDataIsExist(void *, void *dataset, std::int32_t columnIndex, std::int32_t rowIndex)
{
    return withStore(dataset, [&](ResultStore &store) { return flag(store.exists(rowIndex, columnIndex)); });
}

extern "C" ZBool kor_obtainDataIsValid(void *, void *dataset, std::int32_t columnIndex, std::int32_t rowIndex)
{
    return withStore(dataset, [&](ResultStore &store) { return flag(store.isValid(rowIndex, columnIndex)); });
}

extern "C" void kor_obtainRawData(void *, void *dataset, std::int32_t columnIndex, std::int32_t rowIndex,
                                  const char **data, std::int64_t *size)
{
    std::string_view bytes;
    withStore(dataset, [&](ResultStore &store) { bytes = store.rawData(rowIndex, columnIndex); });
    if (data)
        *data = bytes.empty() ? nullptr : bytes.data();
    if (size)
        *size = std::int64_t(bytes.size());
}

extern "C" std::uint32_t kor_obtainRowStatus(void *, void *dataset, std::int32_t index)
{
    return withStore(dataset, [&](ResultStore &store) { return std::uint32_t(store.rowStatus(index)); });
}

extern "C" ZBool kor_obtainColumnIsChanged(void *, void *dataset, std::int32_t columnIndex)
{
    return withStore(dataset, [&](ResultStore &store) { return flag(store.columnChanged(columnIndex)); });
}

extern "C" ZBool kor_obtainCellIsChanged(void *, void *dataset, std::int32_t columnIndex, std::int32_t rowIndex)
{
    return withStore(dataset, [&](ResultStore &store) { return flag(store.cellChanged(rowIndex, columnIndex)); });
}

extern "C" ZBool kor_obtainCellIsEditable(void *, void *dataset, std::int32_t columnIndex, std::int32_t rowIndex)
{
    return withStore(dataset, [&](ResultStore &store) { return flag(store.cellEditable(rowIndex, columnIndex)); });
}

extern "C" ZBool kor_obtainDatasetIsEditable(void *, void *dataset)
{
    return withStore(dataset, [](ResultStore &store) { return flag(store.editable()); });
}

extern "C" ZBool kor_obtainDatasetIsChanged(void *, void *dataset)
{
    return withStore(dataset, [](ResultStore &store) { return flag(store.changed()); });
}

// --- Stacks: array and document cells opened as stacked datasets ------------

extern "C" void *kor_expandArrayCellAsArrayDataset(void *, void *dataset, std::int32_t columnIndex,
                                                   std::int32_t rowIndex, ZBool)
{
    // No error box is shown from here, so muting changes nothing.
    return stacks::openCell(dataset, columnIndex, rowIndex);
}

extern "C" void kor_collapseArrayDatasetAt(void *, void *dataset, void *targetDataset)
{
    stacks::closeAbove(dataset, targetDataset);
}

extern "C" std::int64_t kor_obtainFullPathForArrayDataset(void *, void *dataset, std::int32_t columnIndex,
                                                          std::int32_t rowIndex, char *buffer)
{
    return copyOut(stacks::cellPath(dataset, columnIndex, rowIndex), buffer);
}

extern "C" std::int32_t kor_obtainStackedDatasetsCount(void *, void *dataset)
{
    return std::int32_t(stacks::members(dataset).size());
}

extern "C" void *kor_obtainStackedDatasetAtIndex(void *, void *dataset, std::int32_t index)
{
    const std::vector<void *> members = stacks::members(dataset);
    return index >= 0 && std::size_t(index) < members.size() ? members[std::size_t(index)] : nullptr;
}

extern "C" void kor_obtainStackedDatasetDescription(void *, void *dataset, char **description)
{
    if (description)
        *description = korlib::handOutText(stacks::description(dataset));
}

extern "C" ZBool kor_obtainStackedDatasetIsRoot(void *, void *dataset) { return flag(stacks::isRoot(dataset)); }

extern "C" std::int32_t kor_obtainRootColumnFromStackedDataset(void *, void *dataset, std::int32_t currentColumnIndex)
{
    return stacks::rootColumn(dataset, currentColumnIndex);
}

extern "C" std::int32_t kor_obtainRootRowFromStackedDataset(void *, void *dataset, std::int32_t currentRowIndex)
{
    return stacks::rootRow(dataset, currentRowIndex);
}

extern "C" std::int32_t kor_obtainColumnAtDatasetFromStackedDataset(void *, void *dataset, void *atDataset)
{
    return stacks::columnAt(dataset, atDataset);
}

extern "C" std::int32_t kor_obtainRowAtDatasetFromStackedDataset(void *, void *dataset, void *atDataset)
{
    return stacks::rowAt(dataset, atDataset);
}

extern "C" void *kor_restoreAsRootDataset(void *, void *dataset) { return stacks::restoreRoot(dataset); }

extern "C" std::uint32_t kor_obtainFieldTypeCategory(std::uint32_t fieldType)
{
    return std::uint32_t(categoryOf(TCMDatasetFieldType(fieldType)));
}

// --- Cached edits -----------------------------------------------------------

extern "C" void kor_addRowToDataset(void *, void *dataset, void *)
{
    withStore(dataset, [](ResultStore &store) { store.appendEmptyRow(); });
}

extern "C" void kor_addRowToDatasetWithObject(void *, void *dataset, void *, void *)
{
    withStore(dataset, [](ResultStore &store) { store.appendEmptyRow(); });
}

extern "C" void kor_deleteRowInDataset(void *, void *dataset, void *, std::int32_t index)
{
    withStore(dataset, [&](ResultStore &store) { store.deleteRow(index); });
}

extern "C" void kor_updateCellInDataset(void *, void *dataset, void *, std::int32_t columnIndex, std::int32_t rowIndex,
                                        const char *data, std::int64_t dataLength)
{
    withStore(dataset, [&](ResultStore &store) {
        writeCell(store, rowIndex, columnIndex, data, dataLength, ValueType::Default);
    });
}

extern "C" void kor_updateCellInDatasetWithValueType(void *, void *dataset, void *, std::int32_t columnIndex,
                                                     std::int32_t rowIndex, const char *data, std::int64_t dataLength,
                                                     std::uint32_t valueType)
{
    if (valueType >= TCMDatasetValueTypeCount)
        return;
    withStore(dataset, [&](ResultStore &store) {
        writeCell(store, rowIndex, columnIndex, data, dataLength, TCMDatasetValueType(valueType));
    });
}

extern "C" void kor_cancelCellInDataset(void *, void *dataset, void *, std::int32_t columnIndex, std::int32_t rowIndex)
{
    withStore(dataset, [&](ResultStore &store) { store.cancelCell(rowIndex, columnIndex); });
}

extern "C" void kor_cancelAllInDataset(void *, void *dataset, void *)
{
    withStore(dataset, [](ResultStore &store) { store.cancelAll(); });
}
