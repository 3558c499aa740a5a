// TCMCatalog: the model object of a database of the systems that have
// databases between the connection and its schemas, with one locked list of
// core handles per kind of database-wide object. TCMCatalog binds no
// property; each system's class binds the numbers its core objects have.
#pragma once

#include "CMHolder.h"

class TCMCatalog : public TCMHolder {
public:
    TCMCatalog();
    ~TCMCatalog() override;

    TThreadList<void *> &ApplicationRoleList() { return FApplicationRoleList; }
    TThreadList<void *> &AssemblyList() { return FAssemblyList; }
    TThreadList<void *> &CastList() { return FCastList; }
    TThreadList<void *> &DatabaseRoleList() { return FDatabaseRoleList; }
    TThreadList<void *> &DatabaseUserList() { return FDatabaseUserList; }
    TThreadList<void *> &ForeignServerList() { return FForeignServerList; }
    TThreadList<void *> &LanguageList() { return FLanguageList; }
    TThreadList<void *> &PartitionFunctionList() { return FPartitionFunctionList; }
    TThreadList<void *> &PartitionSchemeList() { return FPartitionSchemeList; }
    TThreadList<void *> &SQLServerBackupList() { return FSQLServerBackupList; }
    TThreadList<void *> &SQLServerBackupVirtualGroupList() { return FSQLServerBackupVirtualGroupList; }
    TThreadList<void *> &SQLServerBackupProfileList() { return FSQLServerBackupProfileList; }
    TThreadList<void *> &DatabaseTriggerList() { return FDatabaseTriggerList; }

    // The caller holds a bracket; an unbound list counts 0 and gives nil.
    virtual quint32 getApplicationRolesCount();
    virtual void *getApplicationRoleAtIndex(qint32 index);
    virtual quint32 getAssembliesCount();
    virtual void *getAssemblyAtIndex(qint32 index);
    virtual quint32 getCastCount();
    virtual void *getCastAtIndex(qint32 index);
    virtual quint32 getDatabaseRolesCount();
    virtual void *getDatabaseRoleAtIndex(qint32 index);
    virtual quint32 getDatabaseUsersCount();
    virtual void *getDatabaseUserAtIndex(qint32 index);
    virtual quint32 getForeignServerCount();
    virtual void *getForeignServerAtIndex(qint32 index);
    virtual quint32 getLanguageCount();
    virtual void *getLanguageAtIndex(qint32 index);
    virtual quint32 getPartitionFunctionCount();
    virtual void *getPartitionFunctionAtIndex(qint32 index);
    virtual quint32 getPartitionSchemeCount();
    virtual void *getPartitionSchemeAtIndex(qint32 index);
    virtual quint32 getSQLServerBackupCount();
    virtual void *getSQLServerBackupAtIndex(qint32 index);
    virtual quint32 getSQLServerBackupVGroupCount();
    virtual void *getSQLServerBackupVGroupAtIndex(qint32 index);
    virtual quint32 getSQLServerBackupProfileCount();
    virtual void *getSQLServerBackupProfileAtIndex(qint32 index);
    virtual quint32 getDatabaseTriggerCount();
    virtual void *getDatabaseTriggerAtIndex(qint32 index);

protected:
    TThreadList<void *> FApplicationRoleList;
    TThreadList<void *> FAssemblyList;
    TThreadList<void *> FCastList;
    TThreadList<void *> FDatabaseRoleList;
    TThreadList<void *> FDatabaseUserList;
    TThreadList<void *> FForeignServerList;
    TThreadList<void *> FLanguageList;
    TThreadList<void *> FPartitionFunctionList;
    TThreadList<void *> FPartitionSchemeList;
    TThreadList<void *> FSQLServerBackupList;
    TThreadList<void *> FSQLServerBackupVirtualGroupList;
    TThreadList<void *> FSQLServerBackupProfileList;
    TThreadList<void *> FDatabaseTriggerList;

    qint32 FApplicationRolePropertyIndex = -1;
    qint32 FAssemblyPropertyIndex = -1;
    qint32 FCastPropertyIndex = -1;
    qint32 FDatabaseRolePropertyIndex = -1;
    qint32 FDatabaseUserPropertyIndex = -1;
    qint32 FForeignServerPropertyIndex = -1;
    qint32 FLanguagePropertyIndex = -1;
    qint32 FPartitionFunctionPropertyIndex = -1;
    qint32 FPartitionSchemePropertyIndex = -1;
    qint32 FSQLServerBackupPropertyIndex = -1;
    qint32 FSQLServerBackupVirtualGroupPropertyIndex = -1;
    qint32 FSQLServerBackupProfilePropertyIndex = -1;
    qint32 FDatabaseTriggerPropertyIndex = -1;
};
