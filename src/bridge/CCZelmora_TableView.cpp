// The table viewer: paging, rows, sorting, filters and the edits of a table
// view form, and the state it shows.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "CodePage.h"
#include "libkor.h"

#include <cstring>

using namespace ccmarshal;
using namespace libkorInterface;

void TCCZelmora::prepareTableViewForm(void *hFormService, void *hObject)
{
    call(kor::prepareTableViewForm, FCCHandle, hFormService, hObject);
}

bool TCCZelmora::fetchTableViewForm(void *hFormService, bool quickMode)
{
    return callBool(kor::fetchTableViewForm, FCCHandle, hFormService, ZBool(quickMode));
}

void TCCZelmora::refreshTableViewForm(void *hFormService) { call(kor::refreshTableViewForm, FCCHandle, hFormService); }

void TCCZelmora::stopTableViewForm(void *hFormService) { call(kor::stopTableViewForm, FCCHandle, hFormService); }

bool TCCZelmora::allowPaginationTableViewForm(void *hFormService)
{
    return callBool(kor::allowPaginationTableViewForm, FCCHandle, hFormService);
}

void TCCZelmora::firstPageTableViewForm(void *hFormService) { call(kor::firstPageTableViewForm, FCCHandle, hFormService); }

void TCCZelmora::lastPageTableViewForm(void *hFormService) { call(kor::lastPageTableViewForm, FCCHandle, hFormService); }

void TCCZelmora::nextPageTableViewForm(void *hFormService) { call(kor::nextPageTableViewForm, FCCHandle, hFormService); }

void TCCZelmora::previousPageTableViewForm(void *hFormService)
{
    call(kor::previousPageTableViewForm, FCCHandle, hFormService);
}

void TCCZelmora::updatePageTableViewForm(void *hFormService, qint32 page)
{
    call(kor::updatePageTableViewForm, FCCHandle, hFormService, page);
}

void TCCZelmora::firstRowTableViewForm(void *hFormService) { call(kor::firstRowTableViewForm, FCCHandle, hFormService); }

void TCCZelmora::lastRowTableViewForm(void *hFormService) { call(kor::lastRowTableViewForm, FCCHandle, hFormService); }

void TCCZelmora::nextRowTableViewForm(void *hFormService) { call(kor::nextRowTableViewForm, FCCHandle, hFormService); }

void TCCZelmora::previousRowTableViewForm(void *hFormService)
{
    call(kor::previousRowTableViewForm, FCCHandle, hFormService);
}

void TCCZelmora::updateRowTableViewForm(void *hFormService, qint32 row)
{
    call(kor::updateRowTableViewForm, FCCHandle, hFormService, row);
}

void TCCZelmora::updateUseLimitTableViewForm(void *hFormService, bool useLimit, qint32 limit)
{
    call(kor::updateUseLimitTableViewForm, FCCHandle, hFormService, ZBool(useLimit), limit);
}

void TCCZelmora::updateLimitNumberTableViewForm(void *hFormService, qint32 limit)
{
    call(kor::updateLimitNumberTableViewForm, FCCHandle, hFormService, limit);
}

bool TCCZelmora::sortFieldByTableViewForm(void *hCMFormService, const QString &fieldName,
                                          TCMTableColumnSortType sortType)
{
    return callBool(kor::sortFieldByTableViewForm, FCCHandle, hCMFormService, TextIn(fieldName),
                    std::uint32_t(sortType));
}

void TCCZelmora::beginTransactionTableViewForm(void *hFormService)
{
    call(kor::beginTransactionTableViewForm, FCCHandle, hFormService);
}

void TCCZelmora::commitTableViewForm(void *hFormService) { call(kor::commitTableViewForm, FCCHandle, hFormService); }

void TCCZelmora::rollbackTableViewForm(void *hFormService) { call(kor::rollbackTableViewForm, FCCHandle, hFormService); }

void TCCZelmora::addRowTableViewForm(void *hFormService) { call(kor::addRowTableViewForm, FCCHandle, hFormService); }

void TCCZelmora::deleteRowTableViewForm(void *hFormService, qint32 index)
{
    call(kor::deleteRowTableViewForm, FCCHandle, hFormService, index);
}

void TCCZelmora::updateCellTableViewForm(void *hFormService, quint32 encoding, qint32 columnIndex, qint32 rowIndex,
                                         const QString &data)
{
    // An empty text passes the address of a zero byte with count 0: an empty
    // value, which nil would turn into NULL.
    const QByteArray bytes = EncodeToCodePage(data, qint32(encoding));
    call(kor::updateCellTableViewForm, FCCHandle, hFormService, columnIndex, rowIndex, zeroTerminated(bytes),
         std::int64_t(bytes.size()));
}

void TCCZelmora::updateCellTableViewForm(void *hFormService, quint32 encoding, qint32 columnIndex, qint32 rowIndex,
                                         const char *data, qint64 dataLength)
{
    if (!data) {
        call(kor::updateCellTableViewForm, FCCHandle, hFormService, columnIndex, rowIndex,
             static_cast<const char *>(nullptr), std::int64_t(0));
        return;
    }
    // The length bounds the text: the caller's buffer may hold no zero byte.
    const qsizetype limit = qsizetype(qMax<qint64>(dataLength, 0));
    const void *zero = std::memchr(data, 0, std::size_t(limit));
    const qsizetype length = zero ? qsizetype(static_cast<const char *>(zero) - data) : limit;
    const QString text = DecodeFromCodePage(QByteArray(data, length), CodePageAnsi);
    updateCellTableViewForm(hFormService, encoding, columnIndex, rowIndex, text);
}

void TCCZelmora::setBlobDataTableViewForm(void *hFormService, qint32 columnIndex, qint32 rowIndex,
                                          const QByteArray &data)
{
    call(kor::updateCellTableViewForm, FCCHandle, hFormService, columnIndex, rowIndex, zeroTerminated(data),
         std::int64_t(data.size()));
}

void TCCZelmora::setNullCellTableViewForm(void *hFormService, qint32 columnIndex, qint32 rowIndex)
{
    call(kor::updateCellTableViewForm, FCCHandle, hFormService, columnIndex, rowIndex,
         static_cast<const char *>(nullptr), std::int64_t(0));
}

void TCCZelmora::cancelCellTableViewForm(void *hFormService, qint32 columnIndex, qint32 rowIndex)
{
    call(kor::cancelCellTableViewForm, FCCHandle, hFormService, columnIndex, rowIndex);
}

void TCCZelmora::cancelAllTableViewForm(void *hFormService) { call(kor::cancelAllTableViewForm, FCCHandle, hFormService); }

void TCCZelmora::postAllTableViewForm(void *hFormService, bool syncRecordsToRelatedServices)
{
    call(kor::postAllTableViewForm, FCCHandle, hFormService, ZBool(syncRecordsToRelatedServices));
}

bool TCCZelmora::applyFilter(void *hFormService) { return callBool(kor::applyFilter, FCCHandle, hFormService); }

void TCCZelmora::clearFilter(void *hFormService) { call(kor::clearFilter, FCCHandle, hFormService); }

bool TCCZelmora::appendFilterTableViewForm(void *hFormService, const QString &fieldName, qint32 criteria,
                                           qint32 valueType, const QString &value, qint32 filterOperator, bool negate)
{
    return callBool(kor::appendFilterTableViewForm, FCCHandle, hFormService, TextIn(fieldName), criteria, valueType,
                    TextIn(value), filterOperator, ZBool(negate));
}

bool TCCZelmora::removeFilterTableViewForm(void *hFormService, const QString &fieldName)
{
    return callBool(kor::removeFilterTableViewForm, FCCHandle, hFormService, TextIn(fieldName));
}

bool TCCZelmora::isAppliedFilterTableViewForm(void *hFormService)
{
    return callBool(kor::isAppliedFilterTableViewForm, FCCHandle, hFormService);
}

bool TCCZelmora::isFieldAppliedFilterTableViewForm(void *hFormService, const QString &fieldName)
{
    return callBool(kor::isFieldAppliedFilterTableViewForm, FCCHandle, hFormService, TextIn(fieldName));
}

bool TCCZelmora::isAppliedSortTableViewForm(void *hFormService)
{
    return callBool(kor::isAppliedSortTableViewForm, FCCHandle, hFormService);
}

bool TCCZelmora::isFieldAppliedSortTableViewForm(void *hFormService, const QString &fieldName)
{
    return callBool(kor::isFieldAppliedSortTableViewForm, FCCHandle, hFormService, TextIn(fieldName));
}

TCMTableColumnSortType TCCZelmora::obtainAppliedFieldSortTypeTableViewForm(void *hFormService,
                                                                           const QString &fieldName)
{
    return TCMTableColumnSortType(
        call(kor::obtainAppliedFieldSortTypeTableViewForm, FCCHandle, hFormService, TextIn(fieldName)));
}

void *TCCZelmora::tableViewFormObtainDataset(void *hFormService)
{
    return call(kor::tableViewFormObtainDataset, FCCHandle, hFormService);
}

qint32 TCCZelmora::tableViewFormObtainPage(void *hFormService)
{
    return call(kor::tableViewFormObtainPage, FCCHandle, hFormService);
}

qint32 TCCZelmora::tableViewFormObtainPageCount(void *hFormService)
{
    return call(kor::tableViewFormObtainPageCount, FCCHandle, hFormService);
}

qint64 TCCZelmora::tableViewFormObtainTotalRows(void *hFormService)
{
    return call(kor::tableViewFormObtainTotalRows, FCCHandle, hFormService);
}

qint32 TCCZelmora::tableViewFormObtainLimit(void *hFormService)
{
    return call(kor::tableViewFormObtainLimit, FCCHandle, hFormService);
}

bool TCCZelmora::tableViewFormObtainUseLimit(void *hFormService)
{
    return callBool(kor::tableViewFormObtainUseLimit, FCCHandle, hFormService);
}

qint32 TCCZelmora::tableViewFormObtainCurrentRow(void *hFormService)
{
    return call(kor::tableViewFormObtainCurrentRow, FCCHandle, hFormService);
}

QString TCCZelmora::tableViewFormObtainLastError(void *hFormService)
{
    return guardedText(kor::tableViewFormObtainLastError, FCCHandle, hFormService, result);
}

void *TCCZelmora::tableViewFormObtainFilters(void *hFormService)
{
    return call(kor::tableViewFormObtainFilters, FCCHandle, hFormService);
}

void TCCZelmora::saveFilterProfile(void *hFormService, bool saveAs, const QString &profilename)
{
    call(kor::saveFilterProfile, FCCHandle, hFormService, ZBool(saveAs), TextIn(profilename));
}

void TCCZelmora::loadFilterProfile(void *hFormService, const QString &profilename)
{
    call(kor::loadFilterProfile, FCCHandle, hFormService, TextIn(profilename));
}

void TCCZelmora::deleteFilterProfile(void *hFormService, const QString &profilename)
{
    call(kor::deleteFilterProfile, FCCHandle, hFormService, TextIn(profilename));
}

void TCCZelmora::closeProfileTableViewForm(void *hCMFormService)
{
    call(kor::closeProfileTableViewForm, FCCHandle, hCMFormService);
}

QString TCCZelmora::tableViewFormObtainFilterProfile(void *hFormService)
{
    return guardedText(kor::tableViewFormObtainFilterProfile, FCCHandle, hFormService, result);
}

void TCCZelmora::restructureFilterToScriptTableViewForm(void *hCMFormService)
{
    call(kor::restructureFilterToScriptTableViewForm, FCCHandle, hCMFormService);
}

void TCCZelmora::restructureFilterFromScriptTableViewForm(void *hCMFormService)
{
    call(kor::restructureFilterFromScriptTableViewForm, FCCHandle, hCMFormService);
}

QString TCCZelmora::obtainFilterScriptTableViewForm(void *hCMFormService, void *hCMObject)
{
    char *text = nullptr;
    call(kor::obtainFilterScriptTableViewForm, FCCHandle, hCMFormService, hCMObject, &text);
    return adoptText(text);
}

void *TCCZelmora::createFilterFromFilterScriptTableViewForm(void *hCMFormService, const QString &script)
{
    return call(kor::createFilterFromFilterScriptTableViewForm, FCCHandle, hCMFormService, TextIn(script));
}

QString TCCZelmora::tableViewFormObtainFilterScriptText(void *hCMFormService)
{
    char *text = nullptr;
    call(kor::tableViewFormObtainFilterScriptText, FCCHandle, hCMFormService, &text);
    return adoptText(text);
}

void TCCZelmora::tableViewFormUpdateFilterScriptText(void *hCMFormService, const QString &script)
{
    call(kor::tableViewFormUpdateFilterScriptText, FCCHandle, hCMFormService, TextIn(script));
}

void TCCZelmora::restructureSortToScriptTableViewForm(void *hCMFormService)
{
    call(kor::restructureSortToScriptTableViewForm, FCCHandle, hCMFormService);
}

void TCCZelmora::restructureSortFromScriptTableViewForm(void *hCMFormService)
{
    call(kor::restructureSortFromScriptTableViewForm, FCCHandle, hCMFormService);
}

QString TCCZelmora::tableViewFormObtainSortScriptText(void *hCMFormService)
{
    char *text = nullptr;
    call(kor::tableViewFormObtainSortScriptText, FCCHandle, hCMFormService, &text);
    return adoptText(text);
}

void TCCZelmora::tableViewFormUpdateSortScriptText(void *hCMFormService, const QString &script)
{
    call(kor::tableViewFormUpdateSortScriptText, FCCHandle, hCMFormService, TextIn(script));
}

void TCCZelmora::clearAllHistoryTableViewForm(void *hFormService)
{
    call(kor::clearAllHistoryTableViewForm, FCCHandle, hFormService);
}

void TCCZelmora::prepareForeignTableViewForm(void *hFormService)
{
    call(kor::prepareForeignTableViewForm, FCCHandle, hFormService);
}

void TCCZelmora::openQueryEditorTableViewForm(void *hFormService)
{
    call(kor::openQueryEditorTableViewForm, FCCHandle, hFormService, static_cast<const char *>(nullptr));
}

void TCCZelmora::openQueryEditorTableViewForm(void *hFormService, const QString &sql)
{
    call(kor::openQueryEditorTableViewForm, FCCHandle, hFormService, TextIn(sql));
}

void *TCCZelmora::obtainFormServiceForTableViewFormColumn(void *hFormService, qint32 columnIndex)
{
    return call(kor::obtainFormServiceForTableViewFormColumn, FCCHandle, hFormService, columnIndex);
}

void TCCZelmora::updateRawModeTableViewForm(void *hFormService, bool rawMode)
{
    call(kor::updateRawModeTableViewForm, FCCHandle, hFormService, ZBool(rawMode));
}

void TCCZelmora::applyAIResultTableViewForm(void *hCMFormService, void *result)
{
    call(kor::applyAIResultTableViewForm, FCCHandle, hCMFormService, result);
}
