/*
 * Presents a saved query as a file of the object tree by handing the refresh, picture, text, cell
 * and sort requests to the shared saved-file helpers.
 */
#include "CMQuery.h"

#include "Localization.h"

// Cells and sorting both take this one table, so the entries must stay in order: group, update
// time, create time, size, modifying user, creating user.
const TSavedFileColumns TCMQuery::Columns{loQueryGroup,    loQueryUpdateTime,   loQueryCreateTime,
                                          loQueryFileSize, loQueryModifiedUser, loQueryCreatedUser};

TCMQuery::TCMQuery() { BindFullFileSet(); }

void TCMQuery::fetchProperties() { RefreshSavedFile(); }

bool TCMQuery::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    return FormatSavedFileInfo(objectEnum, objectPointer, HandledString);
}

qint32 TCMQuery::GetImageIndex() { return SavedFileImageIndex({402, 408, 405, 403}); }

QString TCMQuery::GetImage64Str() { return QStringLiteral("QUERY_64"); }

QString TCMQuery::GetObjectTypeString() { return SavedFileTypeText(Localization::rsQuery); }

QString TCMQuery::getDetailViewValue(TLvMainColumn ALvMainColumn) { return SavedFileCell(Columns, ALvMainColumn); }

qint32 TCMQuery::compareWith(TCMBase *AObject, TLvMainColumn ASortColumn)
{
    return CompareSavedFileCells(Columns, AObject, ASortColumn);
}

void TCMQuery::getObjectInfo(StringObjectList &AInfo) { getObjectInfoGeneral(AInfo); }
