// Control services behind the property panels.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "libkor.h"

using namespace ccmarshal;

// Passes the events of property controls on to a control service that lives in the kor library; no
// state is kept on this side. The service handle comes from createControlService, goes into each
// later call together with the handle of the object concerned, and ends with deleteControlService.
// Use of an object and removal of rows are each bracketed by a begin and an end call, and keeping
// these in order is left to the caller, as nothing here checks it.
void *TCCZelmora::createControlService() { return call(kor::createControlService, FCCHandle); }

// The handle must not be used after this call. The other methods pass it on without looking at it,
// so the caller has to drop its copy.
void TCCZelmora::deleteControlService(void *hCMControlService)
{
    call(kor::deleteControlService, FCCHandle, hCMControlService);
}

// Nothing records that use has begun, so the caller must give controlEndUse the same service and
// object later.
void TCCZelmora::controlBeginUse(void *hCMControlService, void *hCMObject)
{
    call(kor::controlBeginUse, FCCHandle, hCMControlService, hCMObject);
}

void TCCZelmora::controlEndUse(void *hCMControlService, void *hCMObject)
{
    call(kor::controlEndUse, FCCHandle, hCMControlService, hCMObject);
}

void TCCZelmora::controlScrollToRootScrollBoxDefaultFocusControl(void *hCMControlService, void *hCMObject)
{
    call(kor::controlScrollToRootScrollBoxDefaultFocusControl, FCCHandle, hCMControlService, hCMObject);
}

void TCCZelmora::controlChanged(void *hCMControlService, void *hCMObject)
{
    call(kor::controlChanged, FCCHandle, hCMControlService, hCMObject);
}

void TCCZelmora::controlClicked(void *hCMControlService, void *hCMObject)
{
    call(kor::controlClicked, FCCHandle, hCMControlService, hCMObject);
}

// There is no return value, so the filled optionsStrings is all the caller has to judge the
// outcome by.
void TCCZelmora::controlFetch(void *hCMControlService, void *hCMObject, StringListTarget *optionsStrings)
{
    call(kor::controlFetch, FCCHandle, hCMControlService, hCMObject, ListFill(optionsStrings));
}

void TCCZelmora::controlPrepareMenuItems(void *hCMControlService, void *hCMObject)
{
    call(kor::controlPrepareMenuItems, FCCHandle, hCMControlService, hCMObject);
}

void TCCZelmora::controlMenuItemExecute(void *hCMControlService, void *hCMObject)
{
    call(kor::controlMenuItemExecute, FCCHandle, hCMControlService, hCMObject);
}

// The row comes before the column here, while the dataset methods take the column first. Both are
// qint32, so a swap compiles: row 5, column 2 must be given as 5, 2.
void TCCZelmora::controlCellFocusChanged(void *hCMControlService, void *hCMObject, qint32 rowIndex,
                                         qint32 columnIndex)
{
    call(kor::controlCellFocusChanged, FCCHandle, hCMControlService, hCMObject, rowIndex, columnIndex);
}

void TCCZelmora::controlRowFocusChanged(void *hCMControlService, void *hCMObject, qint32 rowIndex)
{
    call(kor::controlRowFocusChanged, FCCHandle, hCMControlService, hCMObject, rowIndex);
}

void *TCCZelmora::controlRowAdd(void *hCMControlService, void *hCMObject, qint32 index)
{
    return call(kor::controlRowAdd, FCCHandle, hCMControlService, hCMObject, index);
}

// Opens a removal that controlRowRemove carries out one index at a time and controlRowEndRemove
// closes. Neither bracket call takes an index, so they can surround several removals.
void TCCZelmora::controlRowBeginRemove(void *hCMControlService, void *hCMObject)
{
    call(kor::controlRowBeginRemove, FCCHandle, hCMControlService, hCMObject);
}

void TCCZelmora::controlRowRemove(void *hCMControlService, void *hCMObject, qint32 index)
{
    call(kor::controlRowRemove, FCCHandle, hCMControlService, hCMObject, index);
}

void TCCZelmora::controlRowEndRemove(void *hCMControlService, void *hCMObject)
{
    call(kor::controlRowEndRemove, FCCHandle, hCMControlService, hCMObject);
}

// The index goes over as given, and the first row is not treated apart here.
void TCCZelmora::controlRowMoveUp(void *hCMControlService, void *hCMObject, qint32 index)
{
    call(kor::controlRowMoveUp, FCCHandle, hCMControlService, hCMObject, index);
}

void TCCZelmora::controlRowMoveDown(void *hCMControlService, void *hCMObject, qint32 index)
{
    call(kor::controlRowMoveDown, FCCHandle, hCMControlService, hCMObject, index);
}

// The text and the answer are separate outputs, so a caller should look at the returned bool
// before using clipboardStr.
bool TCCZelmora::controlObtainGridViewClipboardText(void *hCMControlService, void *hCMObject,
                                                    const QList<qint32> &rowIndexes, QString &clipboardStr)
{
    return callBool(kor::controlObtainGridViewClipboardText, FCCHandle, hCMControlService, hCMObject,
                    IntegerVectorIn(rowIndexes), TextOut(clipboardStr));
}

QString TCCZelmora::controlObtainGridViewClipboardHandleName(void *hCMControlService, void *hCMObject)
{
    return text(kor::controlObtainGridViewClipboardHandleName, FCCHandle, hCMControlService, hCMObject, result);
}

// clipboardHandleID is handed over by address and is not set here beforehand, so give it a known
// value if it may be read after a false answer.
bool TCCZelmora::controlObtainGridViewClipboardInternalData(void *hCMControlService, void *hCMObject,
                                                            const QList<qint32> &rowIndexes,
                                                            qint32 &clipboardHandleID)
{
    return callBool(kor::controlObtainGridViewClipboardInternalData, FCCHandle, hCMControlService, hCMObject,
                    IntegerVectorIn(rowIndexes), &clipboardHandleID);
}

bool TCCZelmora::controlUpdateGridViewFromClipboard(void *hCMControlService, void *hCMObject,
                                                    const QList<qint32> &rowIndexes, const QString &clipboardStr,
                                                    qint32 clipboardHandleID)
{
    // The text is encoded before the vector is built.
    TextIn clipboardText(clipboardStr);
    // C++ does not fix the order in which arguments are evaluated, so two temporaries in this call
    // could be built either way round. The named clipboardText settles the order and stays alive
    // until the call has returned.
    return callBool(kor::controlUpdateGridViewFromClipboard, FCCHandle, hCMControlService, hCMObject,
                    IntegerVectorIn(rowIndexes), clipboardText.pass(), clipboardHandleID);
}

// Only one argument has to be converted here, so a temporary TextIn will do: it lives until the
// end of the full expression, which covers the call.
bool TCCZelmora::controlInsertIntoGridViewFromClipboard(void *hCMControlService, void *hCMObject, qint32 rowIndex,
                                                        const QString &clipboardStr, qint32 clipboardHandleID)
{
    return callBool(kor::controlInsertIntoGridViewFromClipboard, FCCHandle, hCMControlService, hCMObject, rowIndex,
                    TextIn(clipboardStr), clipboardHandleID);
}

void TCCZelmora::controlDuplicateGridViewRows(void *hCMControlService, void *hCMObject,
                                              const QList<qint32> &rowIndexes, qint32 currentRowIndex)
{
    call(kor::controlDuplicateGridViewRows, FCCHandle, hCMControlService, hCMObject, IntegerVectorIn(rowIndexes),
         currentRowIndex);
}
