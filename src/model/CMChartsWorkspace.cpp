/*
 * Presents a charts workspace file by passing most of the work to the shared saved-file helpers
 * and supplying its own image numbers, type name, column table and version text. Cell text and
 * comparison are given the same column table, so showing and sorting agree on what a column means.
 */
#include "CMChartsWorkspace.h"

#include "Localization.h"

using namespace libkorInterface;

const TSavedFileColumns TCMChartsWorkspace::Columns{loChartsGroup,    loChartsUpdateTime,   loChartsCreateTime,
                                                    loChartsFileSize, loChartsModifiedUser, loChartsCreatedUser};

TCMChartsWorkspace::TCMChartsWorkspace() { BindFullFileSet(); }

void TCMChartsWorkspace::fetchProperties()
{
    RefreshFileNames();
    RefreshLocalFileFacts();
    // This reads a core property, so the caller's bracket has to be open during the fetch.
    FWorkspaceVersionStr_Cache = WorkspaceVersionStr();
    RefreshCloudFileFacts();
    addObjectInfoDict(WorkspaceVersionStrProperty, &FWorkspaceVersionStr_Cache);
    RegisterSavedFileInfoKeys();
}

bool TCMChartsWorkspace::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    return FormatSavedFileInfo(objectEnum, objectPointer, HandledString);
}

qint32 TCMChartsWorkspace::GetImageIndex() { return SavedFileImageIndex({42, 94, 87, 61}); }

QString TCMChartsWorkspace::GetImage64Str() { return QStringLiteral("CHARTS_64"); }

QString TCMChartsWorkspace::GetObjectTypeString() { return SavedFileTypeText(Localization::rsRecoverBIWorkspace); }

QString TCMChartsWorkspace::getDetailViewValue(TLvMainColumn ALvMainColumn)
{
    return SavedFileCell(Columns, ALvMainColumn);
}

qint32 TCMChartsWorkspace::compareWith(TCMBase *AObject, TLvMainColumn ASortColumn)
{
    return CompareSavedFileCells(Columns, AObject, ASortColumn);
}

void TCMChartsWorkspace::getObjectInfo(StringObjectList &AInfo)
{
    // The two states exclude each other, so at most one line precedes the general ones, and a
    // compatible workspace gets none. 229 and 496 equal the ChartsInfoCaption numbers for the same
    // states.
    if (FCompatibleState_Cache == JsonForwardCompatibleStatePartiallyIncompatible)
        AddObjectInfoLine(AInfo, QString::number(229), FIncompatibleError_Cache, nullptr);
    else if (FCompatibleState_Cache == JsonForwardCompatibleStateFullyIncompatible)
        AddObjectInfoLine(AInfo, QString::number(496), FIncompatibleError_Cache, nullptr);
    getObjectInfoGeneral(AInfo);
}
