// Dataset cells: search and replace, statements and copy-as texts, and the
// cell setters beyond a plain value.
#include "HandleVectors.h"
#include "KorEntryDecls.h"

#include "notify/NotificationHub.h"
#include "resultset/CopyAsText.h"
#include "resultset/DatasetSearch.h"
#include "resultset/DatasetStack.h"
#include "resultset/Datasets.h"
#include "store/KorText.h"
#include "text/Guid.h"

#include <charconv>
#include <cstdio>

using namespace korlib::resultset;
using namespace libkorInterface;

namespace {

template <class Fn> void withStore(const void *dataset, Fn &&fn)
{
    if (const std::shared_ptr<DatasetObject> found = findDataset(dataset))
        fn(found->store());
}

void giveText(char **out, const std::optional<std::string> &text)
{
    if (out)
        *out = text ? korlib::handOutText(*text) : nullptr;
}

// The cell's value as valueType, or nullopt when it does not convert.
std::optional<CellValue> converted(const ResultStore &store, std::int32_t row, int column, TCMDatasetValueType type)
{
    const CellView cell = store.cell(row, column);
    if (cell.kind == CellKind::Absent)
        return std::nullopt;
    const std::string text = store.text(row, column, TextForm::Full);
    CellValue value;
    switch (type) {
    case DatasetValueTypeNull: return value;
    case DatasetValueTypeString: value.kind = CellKind::Text; value.bytes = text; return value;
    case DatasetValueTypeBinary:
        value.kind = CellKind::Blob;
        value.bytes = cell.kind == CellKind::Blob ? std::string(cell.bytes) : text;
        return value;
    case DatasetValueTypeInt32:
    case DatasetValueTypeInt64: {
        if (cell.kind == CellKind::Float) {
            value.kind = CellKind::Integer;
            value.integer = std::int64_t(cell.real);
            return value;
        }
        std::int64_t number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (error != std::errc() || end != text.data() + text.size() || text.empty())
            return std::nullopt;
        value.kind = CellKind::Integer;
        value.integer = number;
        return value;
    }
    case DatasetValueTypeDouble: {
        char *end = nullptr;
        const double number = std::strtod(text.c_str(), &end);
        if (text.empty() || end != text.c_str() + text.size())
            return std::nullopt;
        value.kind = CellKind::Float;
        value.real = number;
        return value;
    }
    case DatasetValueTypeBool: {
        value.kind = CellKind::Integer;
        if (text == "1" || text == "true" || text == "TRUE" || text == "t")
            value.integer = 1;
        else if (!(text == "0" || text == "false" || text == "FALSE" || text == "f"))
            return std::nullopt;
        return value;
    }
    default: return std::nullopt;
    }
}

} // namespace

extern "C" void *kor_obtainDatasetForDisplay(void *, void *dataset)
{
    const std::vector<void *> stack = stacks::members(dataset);
    return stack.empty() ? nullptr : stack.back();
}

extern "C" void kor_fetchBlob(void *, void *, void *, std::int32_t, std::int32_t)
{
    // Nothing to do: the value came whole with its row.
}

namespace {

// The search record's request, with the hidden columns it names.
SearchRequest searchRequestOf(const libkorInterface::STSearchDatasetInfo &info)
{
    SearchRequest request = requestFrom(info);
    const std::int32_t hidden = info.hiddenColumnNameList ? kor_stringVectorCount(info.hiddenColumnNameList) : 0;
    for (std::int32_t i = 0; i < hidden; ++i)
        request.hiddenColumns.emplace_back(kor_stringVectorItem(info.hiddenColumnNameList, i));
    return request;
}

// A dataset that is not (or no longer) there has nothing to find.
void answerNotFound(libkorInterface::STSearchDatasetInfo &info)
{
    info.currentColumnName = "";
    info.currentRowIndex = -1;
    info.selectStartInByte = -1;
    info.selectLengthInByte = 0;
    info.matchedCount = 0;
    info.replacedCount = 0;
}

} // namespace

// The answer is written into the record and then announced to the
// dataset's observers with the record as user information, on the calling
// thread. A dataset that is gone answers "not found" all the same, so that a
// waiting search bar never hangs.
extern "C" void kor_searchDataset(void *context, void *dataset, void *searchDatasetInfo)
{
    if (!searchDatasetInfo)
        return;
    auto &info = *static_cast<libkorInterface::STSearchDatasetInfo *>(searchDatasetInfo);
    bool answered = false;
    withStore(dataset, [&](ResultStore &store) {
        const SearchRequest request = searchRequestOf(info);
        writeAnswer(store, searchStore(store, request), info);
        answered = true;
    });
    if (!answered)
        answerNotFound(info);
    korlib::NotificationHub::post(context,
                                  info.searchOption == sdoColumn ? "CSDatasetSearchColumnCompleted"
                                                                 : "CSDatasetSearchDataCompleted",
                                  dataset, &info);
}

extern "C" void kor_searchAndReplaceDataset(void *context, void *dataset, void *searchDatasetInfo, ZBool isReplaceAll)
{
    if (!searchDatasetInfo)
        return;
    auto &info = *static_cast<libkorInterface::STSearchDatasetInfo *>(searchDatasetInfo);
    bool answered = false;
    withStore(dataset, [&](ResultStore &store) {
        const SearchRequest request = searchRequestOf(info);
        writeAnswer(store, replaceInStore(store, request, isReplaceAll != 0), info);
        answered = true;
    });
    if (!answered)
        answerNotFound(info);
    korlib::NotificationHub::post(context,
                                  isReplaceAll ? "CSDatasetReplaceAllDataCompleted" : "CSDatasetReplaceDataCompleted",
                                  dataset, &info);
}

extern "C" void kor_obtainInsertStatementAtIndex(void *, void *dataset, void *, std::int32_t rowIndex, char **statement)
{
    std::optional<std::string> text;
    withStore(dataset, [&](ResultStore &store) { text = insertStatement(store, rowIndex); });
    giveText(statement, text);
}

extern "C" void kor_obtainUpdateStatementAtIndex(void *, void *dataset, void *, std::int32_t rowIndex, char **statement)
{
    std::optional<std::string> text;
    withStore(dataset, [&](ResultStore &store) { text = updateStatement(store, rowIndex); });
    giveText(statement, text);
}

extern "C" void kor_obtainInsertStatementInBatch(void *, void *dataset, void *, void *rows, std::int64_t batchSize,
                                                 char **statements)
{
    std::optional<std::string> text;
    withStore(dataset, [&](ResultStore &store) { text = insertStatements(store, integersOf(rows), batchSize); });
    giveText(statements, text);
}

extern "C" void kor_obtainCopyAsData(void *, void *dataset, std::uint32_t format, void *columns, void *records,
                                     ZBool includeFieldName, ZBool includeData, char **text)
{
    std::string out;
    const CopyFormat kind = format == DatasetCopyAsFormatCVS    ? CopyFormat::Commas
                            : format == DatasetCopyAsFormatJSON ? CopyFormat::Json
                                                                : CopyFormat::Tabs;
    std::vector<int> columnList;
    for (std::int32_t column : integersOf(columns))
        columnList.push_back(column);
    withStore(dataset, [&](ResultStore &store) {
        out = copyAsData(store, kind, columnList, integersOf(records), includeFieldName != 0, includeData != 0);
    });
    giveText(text, out);
}

extern "C" void kor_deleteCellInDataset(void *, void *dataset, void *, std::int32_t columnIndex, std::int32_t rowIndex)
{
    withStore(dataset, [&](ResultStore &store) {
        CellView gone = CellView::null();
        if (store.connType() == ccMONGODB)
            gone.kind = CellKind::Absent;
        store.updateCell(rowIndex, columnIndex, gone);
    });
}

extern "C" void kor_setCellGUIDInDatasetWithFormat(void *, void *dataset, void *, std::int32_t columnIndex,
                                                   std::int32_t rowIndex, ZBool withHyphen, ZBool isUpperCase)
{
    withStore(dataset, [&](ResultStore &store) {
        const std::string guid = korlib::newGuid(withHyphen != 0, isUpperCase != 0);
        store.updateCell(rowIndex, columnIndex, CellView::ofText(guid));
    });
}

extern "C" void kor_setCellGUIDInDataset(void *context, void *dataset, void *holder, std::int32_t columnIndex,
                                         std::int32_t rowIndex)
{
    kor_setCellGUIDInDatasetWithFormat(context, dataset, holder, columnIndex, rowIndex, 1, 0);
}

extern "C" void kor_setCellTypeInDataset(void *, void *dataset, void *, std::int32_t columnIndex, std::int32_t rowIndex,
                                         std::uint32_t valueType)
{
    withStore(dataset, [&](ResultStore &store) {
        if (const std::optional<CellValue> value =
                converted(store, rowIndex, columnIndex, TCMDatasetValueType(valueType)))
            store.updateCell(rowIndex, columnIndex, value->view());
    });
}
