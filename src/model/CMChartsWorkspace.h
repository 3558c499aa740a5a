// TCMChartsWorkspace: a charts workspace as a file of the object tree (a
// recent workspace, a workspace of a project) and the document a workspace
// window edits. Besides the file facts the core library says whether it is
// a local file, whether it is the sample workspace, and where a saved sample
// went.
#pragma once

#include "CMFile.h"

class TCMChartsWorkspace : public TCMFile {
public:
    // Every common file property bound.
    TCMChartsWorkspace();

    enum : qint32 {
        IsExternalWorkspaceProperty = 21,
        IsSampleProperty = 22,
        WorkspaceVersionStrProperty = 23,
        SavedSampleFolderProperty = 24,
        UnknownChildObjectsProperty = 25,
    };

    libkorInterface::TCMJsonForwardCompatibleState FCompatibleState_Cache =
        libkorInterface::JsonForwardCompatibleStateCompatible;
    QString FIncompatibleError_Cache;
    // The workspace format version text.
    QString FWorkspaceVersionStr_Cache;

    // ---- Properties (the caller holds a bracket)
    // The workspace is a local file: its path is a file on disk.
    bool IsExternalWorkspace() { return GetBoolProp(IsExternalWorkspaceProperty); }
    void setIsExternalWorkspace(bool value) { SetBoolProp(IsExternalWorkspaceProperty, value); }
    bool IsSample() { return GetBoolProp(IsSampleProperty); }
    void setIsSample(bool value) { SetBoolProp(IsSampleProperty, value); }
    QString WorkspaceVersionStr() { return GetStringProp(WorkspaceVersionStrProperty); }
    // The folder (with its trailing separator) a sample was saved to.
    QString SavedSampleFolder() { return GetStringProp(SavedSampleFolderProperty); }
    void setSavedSampleFolder(const QString &value) { SetStringProp(SavedSampleFolderProperty, value); }
    qint32 UnknownChildObjectsCount() { return GetListCountProp(UnknownChildObjectsProperty); }
    void *GetUnknownChildObject(qint32 index) { return readObject(UnknownChildObjectsProperty, index); }

    // The saved-file refresh with the format version (information key 23)
    // read after the times. The compatibility caches are left alone: only
    // the window that has the workspace open writes them.
    void fetchProperties() override;
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
    qint32 GetImageIndex() override;
    QString GetImage64Str() override;
    bool GetCanRename() override { return true; }
    // "BI Workspace", with the synchronisation suffix of a cloud file.
    QString GetObjectTypeString() override;
    QString getDetailViewValue(TLvMainColumn ALvMainColumn) override;
    // Among workspaces, by the column (not the group); 0 otherwise.
    qint32 compareWith(TCMBase *AObject, TLvMainColumn ASortColumn) override;
    // A partly or fully incompatible workspace first gets the line of its
    // warning picture (229 or 496) with the reason, then the file's lines.
    void getObjectInfo(StringObjectList &AInfo) override;

    static const TSavedFileColumns Columns;
};
