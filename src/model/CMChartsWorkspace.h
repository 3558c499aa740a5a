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
        SavedSampleFolderProperty = 24,
        UnknownChildObjectsProperty = 25,
    };

    libkorInterface::TCMJsonForwardCompatibleState FCompatibleState_Cache =
        libkorInterface::JsonForwardCompatibleStateCompatible;
    QString FIncompatibleError_Cache;

    // ---- Properties (the caller holds a bracket)
    // The workspace is a local file: its path is a file on disk.
    bool IsExternalWorkspace() { return GetBoolProp(IsExternalWorkspaceProperty); }
    void setIsExternalWorkspace(bool value) { SetBoolProp(IsExternalWorkspaceProperty, value); }
    bool IsSample() { return GetBoolProp(IsSampleProperty); }
    // The folder (with its trailing separator) a sample was saved to.
    QString SavedSampleFolder() { return GetStringProp(SavedSampleFolderProperty); }
    void setSavedSampleFolder(const QString &value) { SetStringProp(SavedSampleFolderProperty, value); }
    qint32 UnknownChildObjectsCount() { return GetListCountProp(UnknownChildObjectsProperty); }
    void *GetUnknownChildObject(qint32 index) { return readObject(UnknownChildObjectsProperty, index); }

    // The saved-file refresh.
    void fetchProperties() override;
    // The file's lines as the core library describes them (its path).
    void getObjectInfo(StringObjectList &AInfo) override;
};
