// TCCZelmora: the one road from the program into the core library.
//
// Each member turns the program's values into the core library's and makes
// one entry call (a few combine other members); the conversions are the
// helpers of CCMarshal.h, so a member is one line over its entry variable.
// The facade keeps no state besides the context handle, takes no lock and
// reports nothing of its own: failures come back as results, or as messages
// that the core library shows through the callback table. It never checks a
// handle; nil or stale handles go to the core library unchanged. Members are
// called from the main thread and from worker threads alike.
//
// The members are grouped by family below, one source file per family.
#pragma once

#include "CCZelmoraPeripheralLists.h"
#include "KorCallbacks.h"
#include "KorInterface.h"
#include "libkorInterface.h"

#include <QStringList>
#include <QVariantList>

#include <bitset>
#include <memory>
#include <vector>

class StringListTarget;

// The peripheral members that pass lists, option sets and handle pairs stand
// in CCZelmoraPeripheralLists.h.
class TCCZelmora : public TCCZelmoraPeripheralLists {
public:
    // FCCHandle stays nil until start-up sets it. No core-library call.
    TCCZelmora();
    // No core-library call; the context outlives the facade.
    virtual ~TCCZelmora();

    TCCZelmora(const TCCZelmora &) = delete;
    TCCZelmora &operator=(const TCCZelmora &) = delete;
    // The profile-list overloads of the base stay callable beside this
    // class's own.
    using TCCZelmoraPeripheralLists::profileManagerFormLoadProfiles;

    // The core library's context handle, passed first to almost every entry.
    // Set by start-up right after construction and never changed afterwards.
    void *FCCHandle = nullptr;

    // ---- The frame: context set-up (CCZelmora.cpp)

    // Hands the command-line parameters (the program path left out) to the
    // core library and lets it set up the context. The program goes on with
    // its start only when this answers true.
    bool setupContext(bool isBackgroundCommand, bool isFirstInstance);
    // Loads the context's content for a normal start (false) or for a
    // background command job (true).
    void fetchContext(bool isBackgroundCommand);

    // ---- Context objects and paths, object information, DDL and dependency lists, option lists (CCZelmora_Context.cpp)
    // The context's options object; it belongs to the core library and is
    // never freed by the program. (Implemented in CCZelmora_Options.cpp.)
    void *getOptions();
    // Once, by the main form after its first show and any recovery of
    // automatically saved work: the core library opens its start-up windows.
    void openStartupForms();
    void openAutoConnections();
    // The root objects; their handles belong to the core library and are
    // never freed here.
    void *getContext();
    void *getZelmoraContext();
    QString obtainFilePath(void *hCMHolder);
    QString obtainRegKey(void *hCMBase);
    QString obtainSnapshotPath(void *hCMBase, libkorInterface::TCMFileSnapshotType snapshotType);
    QString obtainDDL(void *hCMBase, bool queryOperation);
    // The DDL; errMsg receives the core library's error text (empty for none).
    QString obtainDDLWithErrorMessage(void *hCMBase, QString &errMsg);
    void obtainPrivileges(void *hCMBase);
    void *obtainUsing(void *hCMBase, void *dependencyParams);
    void *obtainUsedBy(void *hCMBase, void *dependencyParams);
    void *obtainTablespaceObjects(void *hCMBase);
    void *obtainInitialDatabase(void *hCMServer);
    bool isStructureObjectInModel(void *hCMBase);
    bool setFunctionBasicInfoWithFullDefinition(void *hCMBase);
    bool connectionIsSupported(libkorInterface::TCCConnType connType, qint32 serviceProvider,
                               libkorInterface::TCMAppFeatureConnUseCase connUseCase);
    // Appends the object's information rows to the four lists (row i at
    // index i of each); they are not cleared first.
    void obtainObjectInfo(void *hCMBase, StringListTarget &objectDisplayName, QList<qint32> &objectIndex,
                          QList<qint32> &subObjectidentifer, QList<qint32> &objectVarType);
    // Option lists: optionsStrings is cleared and filled with one item per
    // option (its text, and its handle or ordinal as the object). A nil list
    // answers false without asking the core library. miscParams is the
    // address of the kind's parameter record, or nil; muteError keeps the
    // core library from showing its error message.
    bool obtainMiscListForEnumGroup(void *hCMBase, libkorInterface::TCMMiscInfoGroup miscEnumGroup, void *miscParams,
                                    bool refresh, bool muteError, StringListTarget *optionsStrings);
    bool obtainMiscList(void *hCMBase, libkorInterface::TCMMiscInfo miscEnum, void *miscParams, bool refresh,
                        bool muteError, StringListTarget *optionsStrings);

    // ---- Control services behind the property panels (CCZelmora_Controls.cpp)
    // A control service is the core library's working state of one panel (or
    // of one list fetch); hCMObject is a control description (the root for
    // the whole panel, a grid view for the row members). Indexes are 0-based.
    // The core library answers user actions through its notifications.
    void *createControlService();
    void deleteControlService(void *hCMControlService);
    void controlBeginUse(void *hCMControlService, void *hCMObject);
    void controlEndUse(void *hCMControlService, void *hCMObject);
    void controlScrollToRootScrollBoxDefaultFocusControl(void *hCMControlService, void *hCMObject);
    void controlChanged(void *hCMControlService, void *hCMObject);
    void controlClicked(void *hCMControlService, void *hCMObject);
    // Clears optionsStrings and lets the core library fill it (item text,
    // item value or handle as object); a nil list makes no call. Any thread.
    void controlFetch(void *hCMControlService, void *hCMObject, StringListTarget *optionsStrings);
    void controlPrepareMenuItems(void *hCMControlService, void *hCMObject);
    // hCMObject is a menu entry.
    void controlMenuItemExecute(void *hCMControlService, void *hCMObject);
    void controlCellFocusChanged(void *hCMControlService, void *hCMObject, qint32 rowIndex, qint32 columnIndex);
    void controlRowFocusChanged(void *hCMControlService, void *hCMObject, qint32 rowIndex);
    // The new row's description, nil when none was made.
    void *controlRowAdd(void *hCMControlService, void *hCMObject, qint32 index);
    void controlRowBeginRemove(void *hCMControlService, void *hCMObject);
    void controlRowRemove(void *hCMControlService, void *hCMObject, qint32 index);
    // Also after a failed removal.
    void controlRowEndRemove(void *hCMControlService, void *hCMObject);
    void controlRowMoveUp(void *hCMControlService, void *hCMObject, qint32 index);
    void controlRowMoveDown(void *hCMControlService, void *hCMObject, qint32 index);
    // Grid clipboard. Failed operations answer false.
    bool controlObtainGridViewClipboardText(void *hCMControlService, void *hCMObject, const QList<qint32> &rowIndexes,
                                            QString &clipboardStr);
    // Empty when the view has no private clipboard format.
    QString controlObtainGridViewClipboardHandleName(void *hCMControlService, void *hCMObject);
    bool controlObtainGridViewClipboardInternalData(void *hCMControlService, void *hCMObject,
                                                    const QList<qint32> &rowIndexes, qint32 &clipboardHandleID);
    bool controlUpdateGridViewFromClipboard(void *hCMControlService, void *hCMObject, const QList<qint32> &rowIndexes,
                                            const QString &clipboardStr, qint32 clipboardHandleID);
    bool controlInsertIntoGridViewFromClipboard(void *hCMControlService, void *hCMObject, qint32 rowIndex,
                                                const QString &clipboardStr, qint32 clipboardHandleID);
    void controlDuplicateGridViewRows(void *hCMControlService, void *hCMObject, const QList<qint32> &rowIndexes,
                                      qint32 currentRowIndex);
    // The colour series a colour picker offers when its host has none: how
    // many, and the colours (TColor, red in the low byte) of one.
    quint32 obtainColorSeriesTemplateCount();
    QList<quint32> obtainColorSeriesValues(quint32 index, bool includeOpacity);

    // ---- Text services: JSON beautifying, escaping, identifier formatting, encryption (CCZelmora_Text.cpp)
    // A text the core library cannot process gives an empty result. The
    // byte-string overload of a pair passes its own bytes, the string
    // overload the UTF-8 of its text: both give the core library the same
    // bytes. Texts go with their byte count, so they may hold zero bytes.
    // The JSON laid out for reading, or empty.
    QString jsonBeautify(const QString &jsonStr);
    QString jsonBeautify(const char *data, qint64 dataLength);
    // beautifiedStr is cleared and receives the laid-out JSON; the result
    // says whether the core library could read it.
    bool jsonBeautify(const QString &jsonStr, QString &beautifiedStr);
    bool jsonBeautify(const char *data, qint64 dataLength, QString &beautifiedStr);
    // The content of a string literal of the database system, and back.
    QByteArray escapeStr(const QByteArray &str, libkorInterface::TCCConnType connType);
    QString escapeStr(const QString &str, libkorInterface::TCCConnType connType);
    QByteArray unescapeStr(const QByteArray &str, libkorInterface::TCCConnType connType);
    QString unescapeStr(const QString &str, libkorInterface::TCCConnType connType);
    // The text's bytes as a byte-array literal; connSession may be nil.
    QByteArray escapeBytea(const QByteArray &str, void *connSession, libkorInterface::TCCConnType connType);
    QString escapeBytea(const QString &str, void *connSession, libkorInterface::TCCConnType connType);
    // An identifier quoted always, quoted only where the system needs it
    // (for the system and version of a holder: a connection, database or
    // schema), and without its quotes.
    QByteArray formatIdentifier(const QByteArray &identifier, libkorInterface::TCCConnType connType,
                                qint32 serverVersion);
    QString formatIdentifier(const QString &identifier, libkorInterface::TCCConnType connType, qint32 serverVersion);
    QByteArray smartFormatIdentifier(const QByteArray &identifier, libkorInterface::TCCConnType connType,
                                     qint32 serverVersion);
    QString smartFormatIdentifier(const QString &identifier, libkorInterface::TCCConnType connType,
                                  qint32 serverVersion);
    QByteArray smartFormatIdentifierWithHolder(const QByteArray &identifier, void *hCMHolder);
    QString smartFormatIdentifierWithHolder(const QString &identifier, void *hCMHolder);
    QByteArray unformatIdentifier(const QByteArray &identifier, libkorInterface::TCCConnType connType,
                                  qint32 serverVersion);
    QString unformatIdentifier(const QString &identifier, libkorInterface::TCCConnType connType, qint32 serverVersion);
    // The core library's encryption of the text (up to a zero byte), for the
    // in-house libraries that take encrypted settings; empty when it has no
    // cipher.
    QByteArray encryptStr(const QByteArray &plainStr);
    QString encryptStr(const QString &plainStr);

    // ---- Access scopes and core-library variants (CCZelmora_Variants.cpp)
    // Scopes around reading or changing a core-library object that other
    // threads may use. Every begin is paired with one endAccess of its
    // accessor, also when the work in between fails; what each kind of scope
    // excludes is the core library's rule.
    void *beginUnsafeAccess(void *hCMBase);
    void *beginReadAccess(void *hCMBase);
    void *beginReadWriteAccess(void *hCMBase);
    void endAccess(void *hAccessor);

    // Variants: core-library values (text, Boolean, integers, floating-point
    // numbers, weak pointers, maps from text keys, lists). Handles are the
    // core library's, released with variantDelete, variantMapDelete and
    // variantListDelete; storing one in a map or list, or giving it to
    // variantSetValue, hands it to the core library. Indexes and sizes are
    // 0-based 64-bit integers.
    void *variantCreateString(const QString &value);
    // value's own bytes, taken as UTF-8.
    void *variantCreateAnsiString(const QByteArray &value);
    void *variantCreateBool(bool value);
    void *variantCreateInt(qint32 value);
    void *variantCreateInt64(qint64 value);
    void *variantCreateFloat(float value);
    void *variantCreateDouble(double value);
    // Carried, never owned.
    void *variantCreateWeakPointer(void *value);
    void *variantCreateMap(void *value);
    void *variantCreateList(void *value);
    // vRef takes the value of vRefNewValue.
    void variantSetValue(void *vRef, void *vRefNewValue);
    void variantDelete(void *vRef);
    // The whole text, zero bytes included.
    QString variantAsString(void *vRef);
    QByteArray variantAsAnsiString(void *vRef);
    qint32 variantAsInt(void *vRef);
    bool variantAsBool(void *vRef);
    qint64 variantAsInt64(void *vRef);
    float variantAsFloat(void *vRef);
    double variantAsDouble(void *vRef);
    void *variantAsWeakPointer(void *vRef);
    void *variantAsMap(void *vRef);
    void *variantAsList(void *vRef);
    void *variantMapCreate();
    void variantMapDelete(void *map);
    void variantMapSet(void *map, const QString &key, void *value);
    // nil for a missing key.
    void *variantMapGet(void *map, const QString &key);
    qint64 variantMapSize(void *map);
    QString variantMapKey(void *map, qint64 index);
    // The value under key, read as the named type; a missing key gives an
    // empty text, 0, false or nil.
    QString variantMapGetString(void *map, const QString &key);
    qint32 variantMapGetInt(void *map, const QString &key);
    qint64 variantMapGetInt64(void *map, const QString &key);
    bool variantMapGetBool(void *map, const QString &key);
    double variantMapGetDouble(void *map, const QString &key);
    void *variantMapGetWeakPointer(void *map, const QString &key);
    void *variantMapGetMap(void *map, const QString &key);
    void *variantMapGetList(void *map, const QString &key);
    // Changes the variant under key in place; a missing key is added.
    void variantMapSetString(void *map, const QString &key, const QString &value);
    // Changes the variant under key in place; a missing key stays missing.
    void variantMapSetInt64(void *map, const QString &key, qint64 value);
    void *variantListCreate();
    void variantListDelete(void *list);
    // Inserts value before index.
    void variantListAdd(void *list, void *value, qint64 index);
    // Replaces the item at index.
    void variantListSet(void *list, void *value, qint64 index);
    void *variantListGet(void *list, qint64 index);
    qint64 variantListSize(void *list);
    // The map of the item at index; nil when the item is nil.
    void *variantListGetMap(void *list, qint64 index);

    // ---- Object properties and lists (CCZelmora_Objects.cpp)
    // The model objects read and write properties through the core library's
    // entries directly; these are the object operations they ask of the
    // facade. Deletes the core object (with deleteCascade also what depends
    // on it, with fkeyChecksType's handling of foreign-key checks); true when
    // the core library did.
    bool deleteObject(void *hCMBase, bool deleteCascade, libkorInterface::TCMForeignKeyChecksType fkeyChecksType);
    // True when the core library accepted the new name.
    bool renameObject(void *hCMBase, const QString &newName);

    // ---- Connections, catalogs and schemas; object operations (CCZelmora_Connections.cpp)
    // The core library runs the operations on the database and shows its own
    // messages; each member answers the core library's Boolean (true: done).
    // Lists of handles may be nil (an empty list goes).
    // The routine the core library calls when a connection needs a password
    // (the password prompt of the program); nil for none.
    using TAskPasswordCallback = bool (*)(void *generalInfo, void *passwordInfos);
    bool openConnection(void *hServer, TAskPasswordCallback callback);
    bool openConnectionWithJumpFollowUp(void *hServer, TAskPasswordCallback callback, void *hJumpFollowUpInfo);
    bool closeConnection(void *hServer);
    // Work that needs a live connection runs between a begin and its end:
    // the work only when the begin answered true, the end always, on the
    // same thread.
    bool beginUseConnection(void *hServer, bool needFetchServerInfo, TAskPasswordCallback callback);
    bool beginUseConnectionSilent(void *hServer, bool needFetchServerInfo, TAskPasswordCallback callback);
    bool endUseConnection(void *hServer);
    bool switchConnectionProfile(void *hServer, void *hProfile);
    bool openCatalog(void *hCatalog, bool fetchIDCache, bool idCacheFetchSystemObjects);
    bool closeCatalog(void *hCatalog);
    bool openSchema(void *hSchema, bool fetchIDCache, bool idCacheFetchSystemObjects);
    bool closeSchema(void *hSchema);
    bool deleteMultipleObjects(const QList<void *> *objectList, bool deleteCascade,
                               libkorInterface::TCMForeignKeyChecksType fkeyChecksType, bool allowMultipleObjectTypes);
    bool forceDeleteObject(void *hCMBase);
    bool emptyObject(void *hCMBase, libkorInterface::TCMForeignKeyChecksType fkeyChecksType);
    bool emptyMultipleObjects(const QList<void *> *objectList, libkorInterface::TCMForeignKeyChecksType fkeyChecksType);
    bool truncateObject(void *hCMBase, libkorInterface::TCMForeignKeyChecksType fkeyChecksType);
    bool truncateMultipleObjects(const QList<void *> *objectList,
                                 libkorInterface::TCMForeignKeyChecksType fkeyChecksType);
    bool undropObject(void *hCMBase);
    bool undropMultipleObjects(const QList<void *> *objectList);
    // hTargetPlace: the project, group or folder that receives the copy.
    bool copyServer(void *hSourceServer, void *hTargetPlace, bool isMove, bool includeSubobject);
    bool copyFiles(const QList<void *> *sourceObjectList, const QStringList *sourceFilePathList, void *hTargetPlace,
                   bool isMove);
    bool flushServer(void *hServer, libkorInterface::TCMFlushOption flushOption);
    // Marks of connections; outErrorMessage receives the core library's
    // message (empty for none).
    bool markServerAsStarred(void *hServer, bool starred, QString &outErrorMessage);
    bool markServerAsStarred(const QList<void *> *serverList, bool starred, QString &outErrorMessage);
    bool markServerAsHidden(void *hServer, bool hidden, QString &outErrorMessage);
    bool markServerAsHidden(const QList<void *> *serverList, bool hidden, QString &outErrorMessage);
    bool markServerColor(void *hServer, quint32 color, QString &outErrorMessage);
    bool markServerColor(const QList<void *> *serverList, quint32 color, QString &outErrorMessage);
    // (name, value) pairs; empty when the core library gives none.
    QList<QPair<QString, QString>> obtainServerTextFilterPropertiesForDisplay(void *hServer);
    bool scheduleActionPrepareTask(void *hCMBase, void *&systemTask);
    bool scheduleActionSetTask(void *hCMBase, void *systemTask, bool &cancelCredentials);
    void scheduleActionFinalizeTask(void *systemTask);
    bool scheduleActionSetTaskSchedule(void *hCMBase);
    bool scheduleActionDeleteTaskSchedule(void *hCMBase);
    bool flashbackMultipleRecycleBinObjects(const QList<void *> *objectList);
    bool purgeMultipleRecycleBinObjects(const QList<void *> *objectList);
    bool purgeAllRecycleBinObjectsInSchema(void *hCMSchema, bool isPurgeDBA);
    // Once at start-up: the user's documents folder, under whose
    // "Zelmora Plotforge" folder the core library keeps the sample database
    // of the embedded default connection.
    bool setDocumentsFolder(const QString &folder);
    // A new connection of connType, meant for hParent (a project), with the
    // system's default settings active; the caller inserts it into
    // hParent's connections. Nil for a type without connections of its own.
    void *newServer(void *hParent, libkorInterface::TCCConnType connType);

    // ---- Form services and design forms (CCZelmora_Forms.cpp)
    // A form service is the core library's model of one window; a design
    // form's service holds the designed object (the context object) and its
    // working copy (the dirty object), which saving writes back and closing
    // without saving drops. Released only by deleteFormService.
    // Property numbers a service reports (0 to 255; a set of ordinals).
    using TPropertySet = std::bitset<256>;
    // Called by the core library on a thread of its own, with the service and
    // its new working copy, whenever the service makes or replaces it.
    using TDirtyObjectUpdatedCallback = void (*)(void *hFormService, void *hDirtyObject);
    // nil for FormTypeUnknown.
    void *createFormService(libkorInterface::TCMFormType formTypeIndex);
    void deleteFormService(void *hFormService);
    void openFormService(void *hFormService);
    void closeFormService(void *hFormService);
    void *getFormServiceUsingHolder(void *hFormService);
    void setFormServiceUsingHolder(void *hFormService, void *hUsingHolder);
    // The service's form object.
    void *obtainFormServiceCMFormRef(void *hCMFormService);
    // Whether the service works under hHolder (or hHolder itself).
    bool obtainFormServiceIsUsingUnderHolder(void *hFormService, void *hHolder);
    void designFormSetDirtyObjectUpdatedCallback(void *hFormService, TDirtyObjectUpdatedCallback callback);
    // The routines and values pass unchanged and stay registered for the
    // service's life; the callback answers whether the window has unsaved
    // changes.
    void designFormRecoverableSetRecoveryInfo(void *hFormService, void *handle, qint64 formID,
                                              void *autoSaveCallback, void *recoverCallback, void *Jump);
    void designFormRecoverableSetRecoveryInfoWithKey(void *hFormService, void *handle, qint64 formID,
                                                     void *autoSaveCallback, void *recoverCallback, void *Jump);
    void designFormRecoverableSetIsFormModifiedCallback(void *hFormService, void *handle, qint64 formID,
                                                        void *callback);
    void designFormPrepareDuplicateObject(void *hFormService, void *hObject);
    void designFormPrepareExistingObject(void *hFormService, void *hObject);
    void designFormPrepareNewObject(void *hFormService, void *hParentObject,
                                    libkorInterface::TCMObjectType objectTypeIndex);
    void designFormPrepareExternalFileSource(void *hFormService, const QString &filePath, void *hParent);
    // False when loading failed; the core library tells the user why.
    bool designFormFetch(void *hFormService);
    bool designFormIsNew(void *hFormService);
    bool designFormIsUsingExternalFileSource(void *hFormService);
    libkorInterface::TCMDesignFormMode designFormObtainDesignFormMode(void *hFormService);
    // A TCMSaveInRemoteResult ordinal: 0 saved.
    qint32 designFormSave(void *hFormService, bool saveAs);
    TPropertySet designFormObtainProperties_General(void *hFormService, libkorInterface::TCMObjectType objectType);
    TPropertySet designFormObtainProperties_ObjectRelated(void *hFormService, void *hObject);
    // The UTF-8 SQL as the core library gives it, not decoded.
    QByteArray designFormObtainSQL(void *hFormService, bool saveAs, const QString &newName);
    // previewTypeInt 0: the statement saving would run; 1 and 2: the
    // definition before and after the edit.
    QByteArray designFormObtainSQLForPreviewType(void *hFormService, qint32 previewTypeInt);
    bool designFormValidateJSON(void *hFormService, const QString &JSON);
    bool designFormIsNameAvailable(void *hFormService, const QString &name);
    void *designFormGetContextObjectRef(void *hFormService);
    void *designFormGetDirtyObjectRef(void *hFormService);
    void *designFormGetControlService(void *hFormService,
                                      libkorInterface::TCMObjectDesignControlServiceKey controlServiceKey);
    // A variant map, or nil.
    void *designFormGetShortcutVariant(void *hFormService);
    bool designFormSQLtoDirtyObject(void *hFormService, const QString &sql, bool uniquifyConflictingName);
    void designFormChangeDirtyObjectParentHolder(void *hCMFormService, void *hCMHolder);
    bool designFormSchemaCreate(void *hCMServer, const QString &name);
    // One property of an object as one text (no context handle).
    void designFormSetConcatedPropertiesString(void *hCMBase, const QString &inputStr, qint32 prop, qint32 version);
    QString designFormObtainConcatedPropertiesString(void *hCMBase, qint32 prop, qint32 version);
    // Raw texts: the caller decodes them (UTF-8) and hands them to stringFree.
    char *designFormObtainQueryScript(void *hCMBase, qint32 prop, bool explain);
    char *designFormGuessStageExpression(const char *stageOperator, libkorInterface::TCCConnType connType,
                                         qint32 version);
    char *designFormObtainExecFunctionScript(void *hCMBase, const QString &script);
    TPropertySet designFormObtainJSONSchemaPropertySupport(void *handle, quint8 flag);
    char *designFormObtainClipboardText(void *hCMFormService, const QList<void *> &objectList);
    // Form profiles: loaded from filePath, or from the listed profile
    // hCMProfile when filePath is empty; saved to the profile in use or as
    // a new one.
    bool formLoadProfile(void *hCMFormService, void *hCMProfile, const QString &filePath);
    bool formSaveProfile(void *hCMFormService);
    bool formSaveAsNewProfile(void *hCMFormService, const QString &newName);
    void formPerformActionWithMap(void *hCMFormService, void *map, const QString &usageMeta);

    // ---- Connection form; function and package run statements (CCZelmora_ConnForm.cpp)
    // The connection editor's form services. The dirty-object callback sees a
    // working copy only once it is a whole connection (its own settings, SSL
    // and tunnel objects). The test blocks the calling thread and posts its
    // progress and failure with the form service as subject; its result is a
    // TCMTestConnectionStatus ordinal. Saving is designFormSave for a
    // connection (it makes a new SQLite 3 file asked for, never over an
    // existing one).
    void connFormSetDirtyObjectUpdatedCallback(void *hFormService, TDirtyObjectUpdatedCallback callback);
    void connFormCompleteWorkingCopy(void *hFormService);
    qint32 connFormTestConnnection(void *hFormService, TAskPasswordCallback callback, void *hProfile);
    void connFormCancelTestConnection(void *hFormService);
    bool connFormDiscoverMembers(void *hCMFormService);
    void connFormUpdateParent(void *hFormService, void *hParent);
    qint32 connFormSave(void *hFormService, bool saveAs);
    // Settings profiles of the working copy: a new saved profile copied from
    // hProfile (nil when refused), and renaming a saved one.
    void *connFormDuplicateProfile(void *hCMFormService, void *hProfile);
    bool connFormRenameProfile(void *hCMFormService, void *hProfile, const QString &newName);
    // A new saved profile copied from the default settings.
    void *connFormAddProfile(void *hCMFormService);
    // The statement that runs a stored function or package (one entry: the
    // core library tells them apart by the object), and whether it can be
    // debugged.
    QString obtainFunctionRunSQL(void *hCMBase);
    QString obtainPackageRunSQL(void *hCMBase);
    bool checkFunctionIsDebuggable(void *hCMBase, bool muteError);
    bool checkPackageIsDebuggable(void *hCMBase);
    // A profile's settings as the program's link, or (MongoDB) as the
    // database's connection string; taking one in changes that profile.
    QString connFormExportToZelmoraURI(void *hCMFormService, void *hProfile);
    QString connFormExportToURI(void *hCMFormService, void *hProfile);
    bool connFormImportFromZelmoraURI(void *hCMFormService, void *hProfile, const QString &uri);
    bool connFormImportFromURI(void *hCMFormService, void *hProfile, const QString &uri);

    // ---- Links carried out by the core library (CCZelmora_ConnChooser.cpp)
    // Blocking; for a worker thread. Features: the further kinds of link the
    // caller accepts, or nil for none. True when the library handled the
    // link; it shows why it did not through its callbacks.
    bool handleURIForFeatures(const QString &URI, const QStringList *Features, void *UserInfo);
    // handleURIForFeatures with no features; a non-empty ErrorCode shows
    // ErrorMessage and opens nothing. Blocking; for a worker thread.
    bool handleURI(const QString &URI, void *FilterFunc, const QString &ErrorCode, const QString &ErrorMessage,
                   void *UserInfo);
    // The link of an object (Scheme "zelmora"); never with a secret, at most
    // the password placeholder. Empty when the object has none.
    QString generateURI(void *Info, const QString &ForAction, bool ShowHostInfo, bool ShowPassword,
                        const QString &Scheme);
    bool isSupportZelmoraURI(void *Info);
    // The routine the core library tells of each link it carried out; nil
    // takes it away.
    void setHandleURIUIAction(KorHandleURIUIActionFn uiActionCallback);
    // Two connections' link settings side by side, appended to the three
    // lists alike: the keys, the values of selectedServerRef and those of
    // uriServerRef (icmProvideURIInfo when that is nil). The lists are not
    // cleared first.
    void obtainURIServerDisplayProperties(void *selectedServerRef, void *uriServerRef, void *icmProvideURIInfo,
                                          StringListTarget &outKeys, StringListTarget &outSelectedServerValues,
                                          StringListTarget &outURIServerValues);

    // ---- Table viewer (CCZelmora_TableView.cpp)
    // hFormService: a form service of FormTypeTableView. Pages count from 1.
    // Failures are told by the core library through the error callback;
    // tableViewFormObtainLastError gives the last one.
    void prepareTableViewForm(void *hFormService, void *hObject);
    bool fetchTableViewForm(void *hFormService, bool quickMode);
    void refreshTableViewForm(void *hFormService);
    void stopTableViewForm(void *hFormService);
    bool allowPaginationTableViewForm(void *hFormService);
    void firstPageTableViewForm(void *hFormService);
    void lastPageTableViewForm(void *hFormService);
    void nextPageTableViewForm(void *hFormService);
    void previousPageTableViewForm(void *hFormService);
    void updatePageTableViewForm(void *hFormService, qint32 page);
    void firstRowTableViewForm(void *hFormService);
    void lastRowTableViewForm(void *hFormService);
    void nextRowTableViewForm(void *hFormService);
    void previousRowTableViewForm(void *hFormService);
    void updateRowTableViewForm(void *hFormService, qint32 row);
    void updateUseLimitTableViewForm(void *hFormService, bool useLimit, qint32 limit);
    void updateLimitNumberTableViewForm(void *hFormService, qint32 limit);
    bool sortFieldByTableViewForm(void *hCMFormService, const QString &fieldName,
                                  libkorInterface::TCMTableColumnSortType sortType);
    void beginTransactionTableViewForm(void *hFormService);
    void commitTableViewForm(void *hFormService);
    void rollbackTableViewForm(void *hFormService);
    void addRowTableViewForm(void *hFormService);
    void deleteRowTableViewForm(void *hFormService, qint32 index);
    // data encoded in the code page `encoding`; an empty text is an empty
    // value, not NULL.
    void updateCellTableViewForm(void *hFormService, quint32 encoding, qint32 columnIndex, qint32 rowIndex,
                                 const QString &data);
    // data read as text in the system's code page, at most dataLength bytes
    // of it (up to a zero byte); nil data makes the cell NULL.
    void updateCellTableViewForm(void *hFormService, quint32 encoding, qint32 columnIndex, qint32 rowIndex,
                                 const char *data, qint64 dataLength);
    void setBlobDataTableViewForm(void *hFormService, qint32 columnIndex, qint32 rowIndex, const QByteArray &data);
    void setNullCellTableViewForm(void *hFormService, qint32 columnIndex, qint32 rowIndex);
    void cancelCellTableViewForm(void *hFormService, qint32 columnIndex, qint32 rowIndex);
    void cancelAllTableViewForm(void *hFormService);
    void postAllTableViewForm(void *hFormService, bool syncRecordsToRelatedServices);
    bool applyFilter(void *hFormService);
    void clearFilter(void *hFormService);
    bool appendFilterTableViewForm(void *hFormService, const QString &fieldName, qint32 criteria, qint32 valueType,
                                   const QString &value, qint32 filterOperator, bool negate);
    bool removeFilterTableViewForm(void *hFormService, const QString &fieldName);
    bool isAppliedFilterTableViewForm(void *hFormService);
    bool isFieldAppliedFilterTableViewForm(void *hFormService, const QString &fieldName);
    bool isAppliedSortTableViewForm(void *hFormService);
    bool isFieldAppliedSortTableViewForm(void *hFormService, const QString &fieldName);
    libkorInterface::TCMTableColumnSortType obtainAppliedFieldSortTypeTableViewForm(void *hFormService,
                                                                                   const QString &fieldName);
    void *tableViewFormObtainDataset(void *hFormService);
    qint32 tableViewFormObtainPage(void *hFormService);
    qint32 tableViewFormObtainPageCount(void *hFormService);
    qint64 tableViewFormObtainTotalRows(void *hFormService);
    qint32 tableViewFormObtainLimit(void *hFormService);
    bool tableViewFormObtainUseLimit(void *hFormService);
    qint32 tableViewFormObtainCurrentRow(void *hFormService);
    QString tableViewFormObtainLastError(void *hFormService);
    void *tableViewFormObtainFilters(void *hFormService);
    // Filter profiles: named filter lists kept as the table viewer's profile
    // files. saveAs false saves to the profile in use, when there is one.
    void saveFilterProfile(void *hFormService, bool saveAs, const QString &profilename);
    void loadFilterProfile(void *hFormService, const QString &profilename);
    void deleteFilterProfile(void *hFormService, const QString &profilename);
    void closeProfileTableViewForm(void *hCMFormService);
    // The profile in use; empty for none.
    QString tableViewFormObtainFilterProfile(void *hFormService);
    // Filter scripts: a filter as one line of text, read against the
    // table's columns and never taken as SQL; what does not parse is told
    // through the error callback. The made filter is released with
    // freeFilterSortInstance.
    void restructureFilterToScriptTableViewForm(void *hCMFormService);
    void restructureFilterFromScriptTableViewForm(void *hCMFormService);
    QString obtainFilterScriptTableViewForm(void *hCMFormService, void *hCMObject);
    void *createFilterFromFilterScriptTableViewForm(void *hCMFormService, const QString &script);
    QString tableViewFormObtainFilterScriptText(void *hCMFormService);
    void tableViewFormUpdateFilterScriptText(void *hCMFormService, const QString &script);
    // The sort order's script form ("city" ASC, "age" DESC), in the same
    // manner as the filter's.
    void restructureSortToScriptTableViewForm(void *hCMFormService);
    void restructureSortFromScriptTableViewForm(void *hCMFormService);
    QString tableViewFormObtainSortScriptText(void *hCMFormService);
    void tableViewFormUpdateSortScriptText(void *hCMFormService, const QString &script);
    // Forgets every sort, filter, script and the profile in use.
    void clearAllHistoryTableViewForm(void *hFormService);
    // Requests the viewer cannot serve here: each tells the user so.
    void prepareForeignTableViewForm(void *hFormService);
    void openQueryEditorTableViewForm(void *hFormService);
    void openQueryEditorTableViewForm(void *hFormService, const QString &sql);
    void *obtainFormServiceForTableViewFormColumn(void *hFormService, qint32 columnIndex);
    void updateRawModeTableViewForm(void *hFormService, bool rawMode);
    void applyAIResultTableViewForm(void *hCMFormService, void *result);

    // ---- Data profiling and tree viewer (CCZelmora_Profiling.cpp)
    // A profiling is made by a start for a table view form, a dataset under
    // a form service or a charts data source; the obtain members give nil
    // before. Starting runs the profiling to its end on the calling thread.
    void *obtainAnalyzeDatasetDataController(void *hDataProfiling);
    void *obtainCSDataProfiling(void *hFormService);
    void *obtainCSDataProfiling(void *hFormService, void *hDataset);
    void *obtainCSDataProfilingInCharts(void *hFormService, void *hChartsDataSource);
    bool obtainDataProfilingMode(void *hFormService, void *hDataset);
    bool obtainDataProfilingModeInCharts(void *hFormService, void *hChartsDataSource);
    libkorInterface::TCMDataProfilingState obtainDataProfilingState(void *hDataProfiling, qint32 dataIndex);
    void *obtainDataQualityDiagram(void *hDataProfiling, qint32 dataIndex);
    void *obtainDataStatisticsDiagram(void *hDataProfiling);
    void *obtainZDPContext(void *hDataProfiling);
    double obtainProposedWidthOfDataDistributionDiagram(void *hDataProfiling);
    void setZDPContextTimerControl(void *hDataProfiling, void *vfTimerControl);
    void showDataProfilingDataStatistics(void *hDataProfiling, qint64 columnIndex);
    bool obtainColumnQualityAndDistributionDiagramIsCompact(void *hDataProfiling);
    void updateColumnQualityAndDistributionDiagramLayout(void *hDataProfiling, bool isCompact);
    bool startDataProfilingTableViewForm(void *hFormService);
    bool startDataProfilingInDataset(void *hFormService, void *hDataset);
    bool startDataProfilingInCharts(void *hFormService, void *hChartsDataSource);
    void exitDataProfilingTableViewForm(void *hFormService);
    void exitDataProfilingInDataset(void *hFormService, void *hDataset);
    void exitDataProfilingInCharts(void *hFormService, void *hChartsDataSource);
    // The value is passed also for a NULL cell (then as the empty text).
    qint32 obtainDataProfilingSpotlightMenuMask(void *hDataProfiling, qint32 dataIndex, bool isNull,
                                                const QString &dataValue);
    void dataProfilingSpotlightThisValue(void *hDataProfiling, qint32 dataIndex, bool isNull, const QString &dataValue);
    void dataProfilingSpotlightAdd(void *hDataProfiling, qint32 dataIndex, bool isNull, const QString &dataValue);
    void dataProfilingSpotlightInvert(void *hDataProfiling);
    void dataProfilingSpotlightRemove(void *hDataProfiling, qint32 dataIndex, bool isNull, const QString &dataValue);
    void dataProfilingSpotlightRemoveAll(void *hDataProfiling);
    // A column's statistics as the core library's JSON text; empty for a
    // column the profiling does not have.
    QString obtainDataProfilingColumnStatistics(void *hDataProfiling, qint32 dataIndex);
    void useCountWaiterBeginUse(void *waiter);
    void useCountWaiterEndUse(void *waiter);
    // The tree viewer (CCZelmora_TreeView.cpp): the rows of a table read
    // in batches into one dataset that the tree dataset members show.
    void prepareTableTreeViewForm(void *hCMFormService, void *hCMBase);
    void fetchTableTreeViewForm(void *hCMFormService);
    bool canFetchMoreDataTableTreeViewForm(void *hCMFormService);
    bool fetchNodeDataTableTreeViewForm(void *hCMFormService, void *nodeRef);
    void fetchIncompleteNodesTableTreeViewForm(void *hCMFormService);
    void fetchAllDataTableTreeViewForm(void *hCMFormService);
    void refreshTableTreeViewForm(void *hCMFormService, bool fetchAll);
    void stopTableTreeViewForm(void *hCMFormService);
    bool obtainTreeDatasetNodeIsNewlyFetched(void *hCMFormService, void *nodeRef);
    bool obtainTreeDatasetNodeIsUnread(void *hCMFormService, void *nodeRef);
    void setTreeDatasetNodeIsUnread(void *hCMFormService, void *nodeRef, bool isUnread);
    bool postAllTableTreeViewForm(void *hCMFormService);
    void cancelAllTableTreeViewForm(void *hCMFormService);
    void *tableTreeViewFormObtainDataset(void *hCMFormService);

    // ---- Data tool forms (CCZelmora_DataTools.cpp)

    // ---- Cloud account and sign-in (CCZelmora_CloudAccount.cpp)

    // ---- Cloud projects, synchronisation and activity (CCZelmora_CloudProjects.cpp)

    // ---- Import and export forms; flow control (CCZelmora_ImportExport.cpp)

    // ---- Database tool forms (CCZelmora_DatabaseTools.cpp)

    // ---- Dataset cells and raw data (CCZelmora_DatasetCells.cpp)
    // hDataset (hCMBase for the stacked datasets) is a result-set handle.
    // Indexes are 0-based. Cell texts cross in the dataset's display code
    // page, names and paths in UTF-8. Raw bytes stay the core library's.
    // The six state questions (row status, changed and editable flags)
    // answer 0 or false for a nil handle without asking the core library.
    libkorInterface::TCCConnType obtainDatasetConnType(void *hDataset);
    qint32 obtainNumberOfColumns(void *hDataset);
    qint32 obtainNumberOfRows(void *hDataset);
    qint32 obtainNumberOfRowsWithStatus(void *hDataset, libkorInterface::TCCDatasetRowStatusFlag status);
    bool obtainFieldIsEditable(void *hDataset, qint32 index);
    QString obtainFieldDisplayNameAtIndex(void *hDataset, qint32 index);
    QString obtainFieldNameAtIndex(void *hDataset, qint32 index);
    qint32 obtainNumberOfPendingRecordsWithStatus(void *hDataset, libkorInterface::TCCDatasetRowStatusFlag status);
    libkorInterface::TCMDatasetFieldType obtainFieldTypeAtIndex(void *hDataset, qint32 index);
    libkorInterface::TCMDatasetValueType obtainValueTypeAtIndex(void *hDataset, qint32 columnIndex, qint32 rowIndex);
    qint32 obtainFieldLength(void *hDataset, qint32 index);
    QString obtainDisplayData(void *hDataset, qint32 columnIndex, qint32 rowIndex);
    // The same for a caller that holds the dataset's display code page, which
    // never changes for one dataset: one call to the core library less a cell.
    QString obtainDisplayData(void *hDataset, qint32 columnIndex, qint32 rowIndex, quint32 codePage);
    // The same into text, in place when nothing else holds its storage: a
    // caller that keeps one string for its cells allocates nothing per cell.
    void obtainDisplayData(void *hDataset, qint32 columnIndex, qint32 rowIndex, quint32 codePage, QString &text);
    // The display texts of a row's cells in one call, one after another in
    // bytes: ends[i] is where column i's text ends, sizes[i] the cell's byte
    // size as obtainRawData has it; only the columns whose wanted flag is set
    // bring their text. False when the row cannot be read.
    bool obtainDisplayRow(void *hDataset, qint32 rowIndex, const std::vector<quint8> &wanted, QByteArray &bytes,
                          std::vector<qint64> &ends, std::vector<qint64> &sizes);
    // A number that grows with every change to any dataset's cells, rows or
    // columns; valid while the core library is loaded, read atomically.
    const quint64 *obtainResultEditCounter();
    // A cell's bytes in the dataset's code page as text, in text's own
    // storage where it can.
    static void DecodeCellText(const char *bytes, qsizetype size, quint32 codePage, QString &text);
    QString obtainStringData(void *hDataset, qint32 columnIndex, qint32 rowIndex);
    QString obtainMinifiedStringData(void *hDataset, qint32 columnIndex, qint32 rowIndex);
    quint32 obtainDisplayDataEncoding(void *hDataset);
    bool obtainDataIsNull(void *hDataset, qint32 columnIndex, qint32 rowIndex);
    bool obtainDataIsExist(void *hDataset, qint32 columnIndex, qint32 rowIndex);
    bool obtainDataIsValid(void *hDataset, qint32 columnIndex, qint32 rowIndex);
    void obtainRawData(void *hDataset, qint32 columnIndex, qint32 rowIndex, const char *&displayData, qint64 &size);
    void obtainBFileDirectoryAndFileName(void *hDataset, qint32 columnIndex, qint32 rowIndex, QString &dir,
                                         QString &name);
    void updateBFileDirectoryAndFileName(void *hDataset, qint32 columnIndex, qint32 rowIndex,
                                         const QByteArray &directoryName, const QByteArray &fileName);
    libkorInterface::TCCDatasetRowStatusFlag obtainRowStatus(void *hDataset, qint32 index);
    bool obtainColumnIsChanged(void *hDataset, qint32 columnIndex);
    bool obtainCellIsChanged(void *hDataset, qint32 columnIndex, qint32 rowIndex);
    bool obtainCellIsEditable(void *hDataset, qint32 columnIndex, qint32 rowIndex);
    bool obtainDatasetIsEditable(void *hDataset);
    bool obtainDatasetIsChanged(void *hDataset);
    // searchDatasetInfo: the address of an STSearchDatasetInfo record.
    void searchDataset(void *hDataset, void *searchDatasetInfo);
    void searchAndReplaceDataset(void *hDataset, void *searchDatasetInfo, bool isReplaceAll);
    void expandDocumentField(void *hDataset, qint32 columnIndex);
    void collapseDocumentField(void *hDataset, qint32 columnIndex);
    void collapseAllDocumentFields(void *hDataset);
    bool obtainDocumentFieldIsExpanded(void *hDataset, qint32 columnIndex);
    void *expandArrayCellAsArrayDataset(void *hCMBase, qint32 columnIndex, qint32 rowIndex, bool muteError);
    void collapseArrayDatasetAt(void *hCMBase, void *hTargetDataset);
    QString obtainFullPathForArrayDataset(void *hCMBase, qint32 columnIndex, qint32 rowIndex);
    qint32 obtainStackedDatasetsCount(void *hCMBase);
    void *obtainStackedDatasetAtIndex(void *hCMBase, qint32 index);
    QString obtainStackedDatasetDescription(void *hCMBase);
    bool obtainStackedDatasetIsRoot(void *hCMBase);
    qint32 obtainRootColumnFromStackedDataset(void *hCMBase, qint32 currentColumnIndex);
    qint32 obtainRootRowFromStackedDataset(void *hCMBase, qint32 currentRowIndex);
    qint32 obtainColumnAtDatasetFromStackedDataset(void *hCMBase, void *hAtCMBase);
    qint32 obtainRowAtDatasetFromStackedDataset(void *hCMBase, void *hAtCMBase);
    void *restoreAsRootDataset(void *hCMBase);
    // No context handle.
    libkorInterface::TCMFieldTypeCategory obtainFieldTypeCategory(libkorInterface::TCMDatasetFieldType fieldType);
    QString obtainFormattedFieldTypeString(void *hCMBase);
    void addRowToDataset(void *hDataset, void *hCMHolder);
    void addRowToDatasetWithObject(void *hDataset, void *hCMHolder, void *hCMBase);
    bool insertDocumentToDataset(void *hDataset, void *hCMHolder, const char *data, qint64 dataLength);
    bool updateDocumentInDataset(void *hDataset, void *hCMHolder, qint32 rowIndex, const char *data, qint64 dataLength);
    void deleteRowInDataset(void *hDataset, void *hCMHolder, qint32 index);
    // Bytes as they are; nil with length 0 makes the cell NULL.
    void updateCellInDataset(void *hDataset, void *hCMHolder, qint32 columnIndex, qint32 rowIndex, const char *data,
                             qint64 dataLength);
    // The text in the dataset's display code page.
    void updateCellInDataset(void *hDataset, void *hCMHolder, qint32 columnIndex, qint32 rowIndex, const QString &data);
    void updateCellInDatasetWithValueType(void *hDataset, void *hCMHolder, qint32 columnIndex, qint32 rowIndex,
                                          const char *data, qint64 dataLength,
                                          libkorInterface::TCMDatasetValueType valueType);
    void cancelCellInDataset(void *hDataset, void *hCMHolder, qint32 columnIndex, qint32 rowIndex);
    void cancelAllInDataset(void *hDataset, void *hCMHolder);
    void *obtainDatasetForDisplay(void *hDataset);
    void fetchBlob(void *hDataset, void *hFormService, qint32 columnIndex, qint32 rowIndex);
    void fetchAndObtainBFile(void *hDataset, void *hFormService, qint32 columnIndex, qint32 rowIndex,
                             const char *&displayData, qint64 &size);
    QString obtainInsertStatementAtIndex(void *hDataset, void *hFormService, qint32 rowIndex);
    QString obtainUpdateStatementAtIndex(void *hDataset, void *hFormService, qint32 rowIndex);
    QString obtainInsertStatementInBatch(void *hDataset, void *hFormService, const QList<qint32> &rows,
                                         qint64 batchSize);
    QString obtainCopyAsData(void *hDataset, libkorInterface::TCMDatasetCopyAsFormat format,
                             const QList<qint32> &columns, const QList<qint32> &records, bool includeFieldName,
                             bool includeData);
    void deleteCellInDataset(void *hDataset, void *hCMHolder, qint32 columnIndex, qint32 rowIndex);
    void setCellGUIDInDataset(void *hDataset, void *hCMHolder, qint32 columnIndex, qint32 rowIndex);
    void setCellGUIDInDataset(void *hDataset, void *hCMHolder, qint32 columnIndex, qint32 rowIndex, bool withHyphen,
                              bool isUpperCase);
    void setCellTypeInDataset(void *hDataset, void *hCMHolder, qint32 columnIndex, qint32 rowIndex,
                              libkorInterface::TCMDatasetValueType valueType);

    // ---- Dataset tree and document nodes (CCZelmora_DatasetTree.cpp)
    // A row as a tree of nodes; the caller frees the tree, its nodes die
    // with it. Texts cross as UTF-8 unless named _Ansi (bytes as they are).
    void *constructDatasetTreeFromRow(void *hDataset, qint32 rowIndex);
    bool saveDatasetTreeToRow(void *hDataset, qint32 rowIndex, void *hDatasetTree, void *&hErrorNode);
    void freeDatasetTree(void *hDatasetTree);
    QString obtainDatasetNodeShellString(void *hDataset, void *hDatasetNode);
    bool validateShellString(const QString &shellString);
    bool validateShellString(const QByteArray &shellString);
    QString obtainKeyFromDatasetNode(void *hDatasetNode);
    QString obtainDisplayValueFromDatasetNode(void *hDatasetNode);
    QString obtainStringValueFromDatasetNode(void *hDatasetNode);
    void obtainRawValueFromDatasetNode(void *hDatasetNode, const char *&rawValue, qint64 &size);
    libkorInterface::TCMDatasetValueType obtainValueTypeFromDatasetNode(void *hDatasetNode);
    void *obtainParentNodeFromDatasetNode(void *hDatasetNode);
    qint32 obtainIndexFromDatasetNode(void *hDatasetNode);
    void setKeyToDatasetNode(void *hDatasetNode, const QString &key);
    void setValueToDatasetNode(void *hDatasetNode, const QString &value);
    void setRawValueToDatasetNode(void *hDatasetNode, const char *rawValue, qint64 size);
    void setGUIDToDatasetNode(void *hDatasetNode);
    void setGUIDToDatasetNode(void *hDatasetNode, bool withHyphen, bool isUpperCase);
    void changeTypeForDatasetNode(void *hDatasetNode, libkorInterface::TCMDatasetValueType valueType);
    qint32 obtainChildNodesCountFromDatasetNode(void *hParentNode);
    void *obtainChildNodeFromDatasetNode(void *hParentNode, qint32 index);
    void *addChildNodeToDatasetNode(void *hParentNode);
    void *insertChildNodeToDatasetNode(void *hParentNode, qint32 index);
    void deleteChildNodeAtDatasetNode(void *hParentNode, void *hChildNode);
    void deleteAllChildNodesAtDatasetNode(void *hParentNode);
    QString obtainJsonStringFromDatasetRow(void *hDataset, qint32 rowIndex);
    QByteArray obtainJsonStringFromDatasetRow_Ansi(void *hDataset, qint32 rowIndex);
    // The dataset as a tree of nodes (rows under folders, or all under the
    // root in flatten mode).
    void setFlattenModeForTreeDataset(void *hDataset, bool isFlatten);
    void *obtainRootNodeFromTreeDataset(void *hDataset);
    void *obtainParentNodeFromTreeDatasetNode(void *hDataset, void *nodeRef);
    qint32 obtainChildNodesCountFromTreeDatasetNode(void *hDataset, void *parentNodeRef);
    void *obtainChildNodeFromTreeDatasetNode(void *hDataset, void *parentNodeRef, qint32 index);
    qint32 obtainIndexOfNodeFromTreeDatasetNode(void *hDataset, void *nodeRef);
    // errorNo 1 when the text is an error message rather than a value; a
    // lenForDisplay of 0 or more keeps that many bytes of the text.
    QString obtainStringDataFromTreeDatasetNode(void *hDataset, void *nodeRef, qint32 columnIndex, qint32 &errorNo,
                                                qint32 lenForDisplay);
    void *obtainVariantMapDataFromTreeDatasetNode(void *hDataset, void *nodeRef, bool forPreview);
    void *addNodeToTreeDataset(void *hDataset, void *parentNodeRef);
    void deleteNodeInTreeDataset(void *hDataset, void *nodeRef);
    void updateNodeInTreeDataset(void *hDataset, void *nodeRef, void *mapDataRef);

    // ---- SQL running and sessions (CCZelmora_SQL.cpp)

    // ---- Virtual groups, favorites, recents and jumps (CCZelmora_Groups.cpp)
    // The user's lists of places. A jump names an object with the window
    // kind (TCMFormType ordinal) and level to open it in. The object
    // overloads send a vector of exactly that one handle.
    void *addVirtualGroup(void *hHolder, libkorInterface::TCMVirtualGroupType vgroupType);
    bool addObjectToVirtualGroup(void *hCMBase, void *hVGroup);
    bool addObjectToVirtualGroup(const QList<void *> &objectList, void *hVGroup);
    bool removeObjectFromVirtualGroup(void *hCMBase);
    bool removeObjectFromVirtualGroup(const QList<void *> &objectList);
    QString obtainDefaultFavoriteName(void *hCMObject, qint32 formType);
    QString jumpObtainFormLocalizedDescription(void *hCMJump);
    void addFavorite(qint32 index, const QString &name, void *hCMObject, qint32 formType, qint32 formLevel);
    void removeFavorite(qint32 index);
    void removeAllRecents();
    // One recent, by its jump or its recent file object; false when it is
    // not listed.
    bool removeRecent(void *hCMObject);
    void addContinue(const QString &name, void *hCMObject, qint32 formType, qint32 formLevel);
    void removeAllContinues();
    void saveContinues();
    void addStartupByJumpParams(const QString &name, void *hCMObject, qint32 formType, qint32 formLevel);
    void addStartupByJumpHandle(void *hCMJump);
    void removeStartup(qint32 index);
    void loadStartups();
    void saveStartups();
    // Asks the core library to open the jump's object; the request comes
    // back as "JumpOpenFormForObject", whose follow-up information the
    // receiving window lets go of with freeJumpFollowUpInfo.
    void jumpTo(void *hJump);
    void freeJumpFollowUpInfo(void *hJumpFollowUpInfo);
    // Puts the object at the front of the recents, opened in formType.
    void reportAddToRecents(void *hObject, qint32 formType);


    // ---- Operations, SQL splitter, parser cache and identifier cache (CCZelmora_Operations.cpp)
    // The core library's running jobs: an ID of 1 or more names a running
    // operation; queryNamedOperationID answers below 1 when no operation of
    // that name runs on that subject (nil: no subject).
    qint32 beginOperation();
    qint32 beginNamedOperation(const QString &operationName, void *operationSubject);
    void endOperation(qint32 operationID);
    bool isOperationCancelled(qint32 operationID);
    void cancelOperation(qint32 operationID);
    void cancelAllOperation(void *operationSubject);
    qint32 queryNamedOperationID(const QString &operationName, void *operationSubject);
    // Parses several statements once and hands out the result (the core
    // library's) of the statement at a byte position, nil where none lies.
    void *beginParserCache(libkorInterface::TCCConnType connType);
    void parserCacheParseMultipleSQL(void *hParser, const char *sql, qint64 length);
    void *parserCacheObtainParserResult(void *hParser, qint64 pos);
    void endParserCache(void *hParser);
    // The statement under a caret: begin over the text's bytes, ask once,
    // end at once. Byte offsets, 0-based; a negative start or a length of 0
    // means that no statement lies at the position. The start may point at
    // blanks, which the caller skips.
    void *beginSplitter(libkorInterface::TCCConnType connType, const char *sql, qint64 length);
    void getSQLInPosition(void *splitterRef, qint64 position, qint64 &startPosition, qint64 &length);
    void endSplitter(void *splitterRef);
    // The identifier cache of code completion lives from start to stop.
    void startCollectingIdentifiers();
    void stopCollectingIdentifiers();
    // Called once per cached identifier (KorIdentifierCache.h), during the
    // obtaining call and on its thread.
    using IdentifierDataCallback = void (*)(void *userCallbackInfo, qint32 kind, const char *name,
                                            const char *parentName);
    // The schema, database or connection whose names stand for the holder;
    // nil when there is nothing to cache, and callers skip the fetch.
    void *idCacheObtainFetchHolder(void *hCMHolder, bool acceptServer);
    bool idCacheHolderHasTooManyIdentifiers(void *hFetchHolder);
    void idCacheFetchCacheObjectIdentifiers(void *hFetchHolder, bool fetchSystemObjects);
    // Names are byte strings (UTF-8), passed as they are.
    void idCacheFetchSchemaIdentifiers(void *hFetchHolder, const QByteArray &schemaName);
    void idCacheFetchFields(void *hFetchHolder, const QByteArray &schemaName, const QByteArray &tableName);
    // Hands the cached identifiers of the holder (those under the named
    // parent, grandparent and great-grandparent; empty names do not narrow)
    // to onDataCallback and answers how many; 0 when nothing is cached.
    // typeFlags 0 asks for every kind.
    qint32 idCacheObtainIdentifiers(void *hCMHolder, quint32 typeFlags, IdentifierDataCallback onDataCallback,
                                    void *userCallbackInfo);
    qint32 idCacheObtainIdentifiers(void *hCMHolder, const QByteArray &parentName, const QByteArray &grandParentName,
                                    const QByteArray &greatGrandParentName, quint32 typeFlags,
                                    IdentifierDataCallback onDataCallback, void *userCallbackInfo);
    void freeObjectIdentifiers(void *hIdentifiers);
    // Milliseconds since 1970 of the holder's last full fetch; -1 for never.
    qint64 idCacheObtainLastUpdateTime(void *hCMHolder);
    void clearIdentifiersCache(void *hCMHolder);
    // hCMContext: the context object (getContext).
    void clearAllIdentifiersCache(void *hCMContext);

    // ---- Charts workspace form service: callbacks and workspace operations (CCZelmora_ChartsService.cpp)
    // One open workspace is one form service of FormTypeChartsWorkspace;
    // every window of it passes that service (hCMFormService). The routines
    // below are kept by the core library and called from any of its threads,
    // each with the window (uiForm) and its form identifier first.
    using TChartsAskPasswordCallback = quint8 (*)(void *generalInfo, void *passwordInfos);
    using TChartsServerConnectingCallback = void (*)(void *uiForm, std::int64_t formID, void *hChartsDataSource,
                                                     void *hServer);
    using TChartsServerEndConnectingCallback = void (*)(void *uiForm, std::int64_t formID, void *hChartsDataSource,
                                                        void *hServer, quint8 connected);
    // Append the chosen path (or new name) as UTF-8 to the string vector and
    // answer true; false leaves it empty.
    using TChartsBrowseImageCallback = quint8 (*)(void *uiForm, std::int64_t formID, void *pathVector);
    using TChartsRenameCallback = quint8 (*)(void *uiForm, std::int64_t formID, const char *currentName,
                                             void *nameVector);
    void chartsWorkspaceFormSetAskPasswordCallbackFunc(void *hCMFormService, TChartsAskPasswordCallback callback);
    void chartsWorkspaceFormSetServerBeginConnectingCallbackFunc(void *hCMFormService, void *uiForm, qint64 formID,
                                                                 TChartsServerConnectingCallback callback);
    void chartsWorkspaceFormSetServerEndConnectingCallbackFunc(void *hCMFormService, void *uiForm, qint64 formID,
                                                               TChartsServerEndConnectingCallback callback);
    void chartsWorkspaceFormSetServerStatusBecomeClosedCallbackFunc(void *hCMFormService, void *uiForm, qint64 formID,
                                                                    TChartsServerConnectingCallback callback);
    void chartsWorkspaceFormSetBrowseImageCallbackFunc(void *hCMFormService, void *uiForm, qint64 formID,
                                                       TChartsBrowseImageCallback callback);
    void chartsWorkspaceFormSetRenameCallbackFunc(void *hCMFormService, void *uiForm, qint64 formID,
                                                  TChartsRenameCallback callback);
    void chartsWorkspaceFormChangeFileServerFilePathCallbackFunc(void *hCMFormService, void *uiForm, qint64 formID,
                                                                 void *callback);
    // needSave: unsaved changes; canClose: the workspace may close now.
    void chartsWorkspaceFormPrepareClose(void *hCMFormService, bool &needSave, bool &canClose);
    // In place of the preparation calls of the form service: the sample workspace.
    void chartsWorkspaceFormPrepareSampleFileSource(void *hCMFormService);
    void *chartsWorkspaceObtainDVContext(void *hCMFormService);
    // nil when the object has no diagram.
    void *chartsWorkspaceFormObtainDiagram(void *hCMFormService, void *hChartsDataSource);
    QString chartsWorkspaceFormObtainSnapshotPath(void *hCMFormService, void *hChartsObject);
    void chartsWorkspaceFormRunRightClickAction(void *hCMFormService, void *hRightClickAction);
    void chartsRunRightClickAction(void *hRightClickAction);
    void chartsWorkspaceFormRunUIResponseAction(void *hCMFormService, void *hUIResponseAction);
    void chartsWorkspaceFormRunUIResponseActionWithResult(void *hCMFormService, void *hUIResponseAction,
                                                          bool uiResponseResult);
    bool chartsWorkspaceFormCanPrintObject(void *hCMFormService, void *hChartsObject);
    // filePath: the UTF-8 bytes of the file, empty for the printer.
    void chartsWorkspaceFormPrintObject(void *hCMFormService, void *hChartsObject,
                                        libkorInterface::TCMChartsPrintType fileType, const char *filePath);
    bool chartsWorkspaceFormHasPendingChangesToApply(void *hCMFormService, void *hChartsObject);
    bool chartsWorkspaceFormHasPendingChangesToDiscard(void *hCMFormService, void *hChartsObject);
    bool chartsWorkspaceFormHasSQLCriteriaPendingChanges(void *hCMFormService, void *hChartsObject,
                                                         void *hSQLCriteriaObject);
    bool chartsWorkspaceFormDiscardPendingChanges(void *hCMFormService, void *hChartsObject);
    bool chartsWorkspaceFormApplyChanges(void *hCMFormService, void *hChartsObject);
    bool chartsWorkspaceFormRefreshData(void *hCMFormService, void *hChartsObject);
    bool chartsWorkspaceFormCloseObjectDesign(void *hCMFormService, void *hChartsObject);
    bool chartsWorkspaceFormCloseAllObjectsDesign(void *hCMFormService);
    bool chartsWorkspaceFormCloseAllObjectsDesignExcept(void *hCMFormService, void *hChartsObject);
    libkorInterface::TCMJsonForwardCompatibleState chartsWorkspaceFormObtainForwardCompatibleState(
        void *hCMFormService, void *hChartsObject);
    // showingObjectList: the objects open in tabs.
    bool chartsWorkspaceFormDeleteChartsObjects(void *hCMFormService, const QList<void *> &objectList,
                                                const QList<void *> &showingObjectList);
    bool chartsWorkspaceFormAreChartsObjectsCopyable(void *hCMFormService, const QList<void *> &objectList);
    void chartsWorkspaceFormDuplicateChartsObjects(void *hCMFormService, const QList<void *> &objectList);

    // --- W: workspace window (CCZelmora_WorkspaceWindow.cpp) ---
    // Reloads a cloud object from its cloud; false when it could not.
    bool zelmoraSyncConflictReload(void *hObject, void *clientContext);
    // --- end W ---

    // ---- Charts workspace form service: data sources and their sources (CCZelmora_ChartsDataSources.cpp)
    bool chartsWorkspaceFormOpenDataSourceDesign(void *hCMFormService, void *hChartsDataSource);
    qint32 chartsWorkspaceFormObtainNumberOfDataSources(void *hCMFormService, bool includeIncompatible);
    void *chartsWorkspaceFormObtainDataSource(void *hCMFormService, qint32 index, bool includeIncompatible);
    // The new data source and its diagram are written to the references.
    bool chartsWorkspaceFormAddDataSource(void *hCMFormService, const QString &name, const QList<void *> &objectList,
                                          void *&hChartsDataSource, void *&hDiagram);
    bool chartsWorkspaceFormDuplicateDataSource(void *hCMFormService, void *hChartsDataSource,
                                                bool openAfterDuplicated);
    QString chartsWorkspaceFormObtainDataSourceName(void *hCMFormService, void *hChartsDataSource);
    // A name no data source of the workspace has yet.
    QString chartsWorkspaceFormObtainNewDataSourceName(void *hCMFormService);
    bool chartsWorkspaceFormSetDataSourceName(void *hCMFormService, void *hChartsDataSource, const QString &name);
    bool chartsWorkspaceFormIsDataSourceNameAvailable(void *hCMFormService, const QString &name);
    bool chartsWorkspaceFormDeleteDataSources(void *hCMFormService, const QList<void *> &objectList);
    bool chartsWorkspaceFormIsDataSourceDeleted(void *hCMFormService, void *hChartsDataSource);
    bool chartsWorkspaceFormUpdateDataSourceMode(void *hCMFormService, void *hChartsDataSource, bool isArchiveMode);
    quint32 chartsWorkspaceFormObtainNumberOfSourceServers(void *hCMFormService, void *hChartsDataSource);
    void *chartsWorkspaceFormObtainSourceServer(void *hCMFormService, void *hChartsDataSource, qint32 index);
    libkorInterface::TCMChartsDataSourceServerOwnership chartsWorkspaceFormObtainSourceServerOwnership(
        void *hCMFormService, void *hChartsDataSource, void *hServer);
    void chartsWorkspaceFormAddSourceServers(void *hCMFormService, void *hChartsDataSource,
                                             const QList<void *> &objectList);
    void chartsWorkspaceFormAddSourceServer(void *hCMFormService, void *hChartsDataSource, void *hServer);
    bool chartsWorkspaceFormRemoveSourceServer(void *hCMFormService, void *hChartsDataSource, void *hServer);
    bool chartsWorkspaceFormAddDataSourceWithLinkServers(void *hCMFormService, const QString &name,
                                                         const QList<void *> &objectList, void *&hChartsDataSource,
                                                         void *&hDiagram);
    bool chartsWorkspaceFormAddLinkServersToDataSource(void *hCMFormService, void *hChartsDataSource,
                                                       const QList<void *> &objectList);
    // A workspace connection being edited (a working copy): a new one, or an
    // existing one. It ends in exactly one of AddDataSourceWithImportServer,
    // AddImportServerToDataSource, EditImportServer, CancelImportServer.
    void chartsWorkspaceFormPrepareImportServer(void *hCMFormService, libkorInterface::TCCConnType connType,
                                                qint32 serviceProvider, void *&hOutServer);
    void chartsWorkspaceFormPrepareImportServer(void *hCMFormService, void *hServer);
    void chartsWorkspaceFormReprepareImportServer(void *hCMFormService, void *hRefServer, void *hImportServer);
    bool chartsWorkspaceFormValidateAndAssignImportServerUUID(void *hCMFormService, void *hChartsDataSource,
                                                              void *hImportServer);
    void chartsWorkspaceFormCancelImportServer(void *hCMFormService, void *hServer);
    bool chartsWorkspaceFormAddDataSourceWithImportServer(void *hCMFormService, const QString &name,
                                                          void *hImportServer, void *&hChartsDataSource,
                                                          void *&hDiagram);
    bool chartsWorkspaceFormAddImportServerToDataSource(void *hCMFormService, void *hChartsDataSource, void *hServer);
    bool chartsWorkspaceFormEditImportServer(void *hCMFormService, void *hChartsDataSource);
    bool chartsWorkspaceFormConvertLinkedServerToImportServer(void *hCMFormService, void *hChartsDataSource,
                                                              void *hServer);
    bool chartsWorkspaceFormCheckIsSourceServerEditable(void *hCMFormService, void *hChartsDataSource, void *hServer);
    bool chartsWorkspaceFormCheckIsSourceServerInUse(void *hCMFormService, void *hChartsDataSource, void *hServer);
    bool chartsWorkspaceFormCheckIsSourceServerPasswordChangeable(void *hCMFormService, void *hChartsDataSource,
                                                                  void *hServer);
    void chartsWorkspaceFormPrepareDuplicateServerToZelmora(void *hCMFormService, void *hServer, void *&hOutServer);
    void chartsWorkspaceFormFinishDuplicateServerToZelmora(void *hCMFormService, void *hServer);
    bool chartsWorkspaceFormCreateServerInZelmora(void *hCMFormService, void *hChartsDataSource, void *hServer);
    bool chartsWorkspaceFormReplaceSourceServer(void *hCMFormService, void *hChartsDataSource, void *hSourceServer,
                                                void *hNewServer);
    bool chartsWorkspaceFormPrepareImportFile(void *hCMFormService, void *hChartsFileServer,
                                              void *&hChartsDataSourceImportFileSession);
    bool chartsWorkspaceFormAddDataSourceWithImportFile(void *hCMFormService, const QString &name,
                                                        void *hChartsDataSourceImportFileSession,
                                                        void *&hChartsDataSource, void *&hDiagram);
    bool chartsWorkspaceFormAddImportFileToDataSource(void *hCMFormService, void *hChartsDataSource,
                                                      void *hChartsDataSourceImportFileSession);
    bool chartsWorkspaceFormUpdateImportFileInDataSource(void *hCMFormService, void *hChartsDataSource,
                                                         void *hChartsFileServer,
                                                         void *hChartsDataSourceImportFileSession);
    void chartsWorkspaceFormCancelImportFile(void *hCMFormService, void *hChartsDataSourceImportFileSession);
    bool chartsWorkspaceFormChangeLinkedFilePath(void *hCMFormService, void *hChartsDataSource,
                                                 void *hChartsFileServer, const QString &newFilePath);
    // hSetting: nil when the object needs none; otherwise released by exactly
    // one DismissDataStructureSetting.
    bool chartsWorkspaceFormPrepareDataStructureSettingWithObject(void *hCMFormService, void *hChartsDataSource,
                                                                  void *hBase, void *&hSetting);
    bool chartsWorkspaceFormPrepareDataStructureSettingWithJoinTreeNode(void *hCMFormService, void *hChartsDataSource,
                                                                        void *hNode, void *&hSetting);
    QStringList chartsWorkspaceFormObtainDataStructureSettingTableOriginalFieldValues(void *hCMFormService,
                                                                                      void *hChartsDataSource,
                                                                                      void *hSetting,
                                                                                      const QString &fieldName);
    bool chartsWorkspaceFormAddFieldToDataStructureSetting(void *hCMFormService, void *hChartsDataSource,
                                                           void *hSetting, const QString &fieldName);
    bool chartsWorkspaceFormRemoveFieldInDataStructureSetting(void *hCMFormService, void *hChartsDataSource,
                                                              void *hSetting, const QString &fieldName);
    bool chartsWorkspaceFormUpdateDataStructureSetting(void *hCMFormService, void *hChartsDataSource, void *hSetting);
    void chartsWorkspaceFormDismissDataStructureSetting(void *hCMFormService, void *hChartsDataSource, void *hSetting);

    // ---- Charts workspace form service: join trees, custom fields and previews (CCZelmora_ChartsJoinTrees.cpp)
    bool chartsWorkspaceFormAddJoinTreeNode(void *hCMFormService, void *hChartsDataSource, void *hBase, void *hSetting);
    QString chartsWorkspaceFormObtainAvailableJoinTreeNodeDisplayName(
        void *hCMFormService, void *hChartsDataSource, libkorInterface::TCMChartsDataSourceJoinTreeNodeType nodeType);
    bool chartsWorkspaceFormIsJoinTreeNodeNameAvailable(void *hCMFormService, void *hChartsDataSource,
                                                        const QString &displayName);
    bool chartsWorkspaceFormAddJoinTreeQueryNode(void *hCMFormService, void *hChartsDataSource, void *hHolder,
                                                 const QString &displayName, const QString &sql);
    bool chartsWorkspaceFormUpdateJoinTreeQueryNode(void *hCMFormService, void *hChartsDataSource, void *hNode,
                                                    const QString &newDisplayName, const QString &newSQL);
    bool chartsWorkspaceFormPrepareNewJoinTreeAggregationPipeline(void *hCMFormService, void *hChartsDataSource,
                                                                  void *hSrcHolder, void *&hFile);
    bool chartsWorkspaceFormPrepareJoinTreeAggregationPipelineWithNode(void *hCMFormService, void *hChartsDataSource,
                                                                       void *hSrcNode, void *&hFile);
    bool chartsWorkspaceFormAddJoinTreeAggregationPipelineNode(void *hCMFormService, void *hChartsDataSource,
                                                               void *hForm, void *hFile, const QString &displayName);
    bool chartsWorkspaceFormUpdateJoinTreeAggregationPipelineNode(void *hCMFormService, void *hChartsDataSource,
                                                                  void *hSrcNode, void *hForm, void *hFile);
    QString chartsWorkspaceFormObtainFormattedAggregationPipelineScript(void *hCMFormService, void *hChartsDataSource,
                                                                        const QString &script);
    bool chartsWorkspaceFormRemoveJoinTreeNode(void *hCMFormService, void *hChartsDataSource, void *hNode);
    bool chartsWorkspaceFormUpdateJoinTreeNodeWithDataStructureSetting(void *hCMFormService, void *hChartsDataSource,
                                                                       void *hNode, void *hSetting);
    bool chartsWorkspaceFormUpdateJoinTreeNodeDisplayName(void *hCMFormService, void *hChartsDataSource, void *hNode,
                                                          const QString &newDisplayName);
    // hHolder: the node's connection; sql: the node's statement.
    bool chartsWorkspaceFormObtainJoinTreeNodeInfo(void *hCMFormService, void *hChartsDataSource, void *hNode,
                                                   void *&hHolder, QString &displayName, QString &sql);
    bool chartsWorkspaceFormAddJoinTreeNodeJoin(void *hCMFormService, void *hChartsDataSource, void *hSourceNode,
                                                void *hTargetNode);
    // A new, empty join to fill and hand to UpdateJoinTreeNodeJoin.
    void *chartsWorkspaceFormObtainNewJoin();
    bool chartsWorkspaceFormUpdateJoinTreeNodeJoin(void *hCMFormService, void *hChartsDataSource, void *hOldJoin,
                                                   void *hNewJoin);
    bool chartsWorkspaceFormRemoveJoinTreeNodeJoin(void *hCMFormService, void *hChartsDataSource, void *hJoin);
    // hChartsChart: the data source whose join tree is meant.
    bool chartsWorkspaceFormClearJoinTree(void *hCMFormService, void *hChartsChart);
    quint32 chartsWorkspaceFormObtainJoinTreeNodeCount(void *hCMFormService, void *hChartsChart);
    void *chartsWorkspaceFormObtainChartsChartField(void *hCMFormService, void *hChartsDataSource,
                                                    const QString &fieldFullDisplayName);
    void *chartsWorkspaceFormObtainCustomField(void *hCMFormService, void *hChartsDataSource, const QString &fieldUUID);
    // The add and edit members give a working copy, ended by exactly one
    // UpdateCustomField (false keeps it open) or CancelUpdateCustomField.
    // A nil list of depending fields passes an empty vector.
    void *chartsWorkspaceFormAddCustomConcatField(void *hCMFormService, void *hChartsDataSource,
                                                  const QString &appendingFieldUUID,
                                                  const QStringList *dependingFieldUUIDs);
    void *chartsWorkspaceFormAddCustomMappedField(void *hCMFormService, void *hChartsDataSource,
                                                  const QString &appendingFieldUUID);
    void *chartsWorkspaceFormAddCustomChangeTypeField(void *hCMFormService, void *hChartsDataSource,
                                                      const QString &appendingFieldUUID);
    void *chartsWorkspaceFormAddCustomSortedField(void *hCMFormService, void *hChartsDataSource,
                                                  const QString &appendingFieldUUID);
    void *chartsWorkspaceFormAddCustomCalculatedField(void *hCMFormService, void *hChartsDataSource,
                                                      const QString &appendingFieldFullDisplayName,
                                                      const QStringList *dependingFields);
    void *chartsWorkspaceFormEditCustomField(void *hCMFormService, void *hChartsDataSource, void *customField);
    bool chartsWorkspaceFormUpdateCustomField(void *hCMFormService, void *hChartsDataSource, void *customField);
    bool chartsWorkspaceFormCancelUpdateCustomField(void *hCMFormService, void *hChartsDataSource, void *customField);
    bool chartsWorkspaceFormRemoveCustomField(void *hCMFormService, void *hChartsDataSource, void *customField);
    void chartsWorkspaceFormVerifyCustomField(void *hCMFormService, void *hChartsDataSource, void *customField);
    bool chartsWorkspaceFormObtainCustomFieldErrorAtRow(void *dataset, const QString &fieldUUID, qint64 rowIndex,
                                                        QString &errorMsg);
    QStringList chartsWorkspaceFormObtainCustomFieldAvailableValues(void *hCMFormService, void *hChartsDataSource,
                                                                    void *customField);
    // Appends the field handles to fieldList (not cleared; nil ones left out).
    bool chartsWorkspaceFormObtainAllDataSourceFields(void *hCMFormService, void *hChartsDataSource,
                                                      void *currentCustomField,
                                                      libkorInterface::TCMChartsFieldSortType fieldSortType,
                                                      QList<void *> &fieldList);
    QString chartsWorkspaceFormObtainChartFieldFullDisplayName(void *hCMFormService, void *hChartsDataSource,
                                                               void *field);
    QString chartsWorkspaceFormObtainChartFieldIdentifier(void *hCMFormService, void *hChartsDataSource, void *field);
    void chartsWorkspaceFormUpdatedFieldSortType(void *hCMFormService);
    bool chartsWorkspaceFormUpdateCustomCalculatedFieldFunctionStarState(void *hCMFormService,
                                                                         const QString &functionFullName, bool star);
    bool chartsWorkspaceFormUnstarAllCustomCalculatedFieldFunctions(void *hCMFormService);
    bool chartsWorkspaceFormDataSourcePreviewFirstPage(void *hCMFormService, void *hChartsDataSource);
    bool chartsWorkspaceFormDataSourcePreviewLastPage(void *hCMFormService, void *hChartsDataSource);
    bool chartsWorkspaceFormDataSourcePreviewNextPage(void *hCMFormService, void *hChartsDataSource);
    bool chartsWorkspaceFormDataSourcePreviewPreviousPage(void *hCMFormService, void *hChartsDataSource);
    qint64 chartsWorkspaceFormDataSourcePreviewObtainPage(void *hCMFormService, void *hChartsDataSource);
    qint64 chartsWorkspaceFormDataSourcePreviewObtainLimitNumber(void *hCMFormService, void *hChartsDataSource);
    bool chartsWorkspaceFormDataSourcePreviewObtainUseLimit(void *hCMFormService, void *hChartsDataSource);
    bool chartsWorkspaceFormDataSourcePreviewUpdatePage(void *hCMFormService, void *hChartsDataSource, qint32 page);
    bool chartsWorkspaceFormDataSourcePreviewUpdateUseLimit(void *hCMFormService, void *hChartsDataSource,
                                                            bool useLimit, qint32 limit);
    bool chartsWorkspaceFormDataSourcePreviewUpdateLimitNumber(void *hCMFormService, void *hChartsDataSource,
                                                               qint32 limit);
    // Unix seconds, UTC; 0 when never loaded (shown as "--").
    qint64 chartsWorkspaceFormObtainDataSourceLastUpdateTime(void *hCMFormService, void *hChartsDataSource);
    void chartsWorkspaceFormDataSourceSaveFilters(void *hCMFormService, void *hChartsDataSource);
    void chartsWorkspaceFormDataSourceSaveSorts(void *hCMFormService, void *hChartsDataSource);
    void chartsWorkspaceFormDataSourceSaveProjections(void *hCMFormService, void *hChartsDataSource);
    void chartsWorkspaceFormDataSourceEmbeddedFormBeginEdit(void *hCMFormService, void *hChartsDataSource);
    void chartsWorkspaceFormDataSourceEmbeddedFormEndEdit(void *hCMFormService, void *hChartsDataSource, bool isEdited);

    // ---- Command manager and recovery of unsaved work (CCZelmora_Commands.cpp)
    // The parameters (nil: this process's own, program path left out) go to
    // the command manager as one text, joined by CommandManagerText.
    bool commandManagerIsValidCommand(const QStringList *argsList);
    bool commandManagerShouldRunJobInBackground(const QStringList *argsList);
    bool commandManagerShouldRunJobWithNewInstance(const QStringList *argsList);
    bool commandManagerShouldRunJobInSetupContext(const QStringList *argsList);
    // Runs the job to its end.
    bool commandManagerExecuteCommand(const QStringList *argsList);
    QString commandManagerGenerateCommand(qint32 kind, void *handle);
    // Whether automatically saved work waits to be recovered.
    bool requireRecover();
    void RecoverFormPrepare(void *hCMFormService);
    void RecoverFormCancel(void *hCMFormService);
    void RecoverFormRecover(void *hCMFormService);

    // ---- Debugger, query window and maintenance (CCZelmora_Debugger.cpp)

    // ---- Automation, console and connection files (CCZelmora_Automation.cpp)

    // ---- Server file browser, server monitor and firewall (CCZelmora_ServerTools.cpp)

    // ---- Data pump, database files and field guessing (CCZelmora_DataPump.cpp)

    // ---- GridFS (CCZelmora_GridFS.cpp)

    // ---- MongoDB, Redis, schema analysis and script parsing (CCZelmora_NoSQL.cpp)

    // ---- Charts workspace form: charts (CCZelmora_Charts.cpp)
    // Field-name lists (StringListTarget.h): each item's object is the
    // TCMDatasetFieldType ordinal of the field (ChartsFieldTypeToDatasetFieldType);
    // the caller owns them.
    static libkorInterface::TCMDatasetFieldType ChartsFieldTypeToDatasetFieldType(qint32 chartsFieldType);
    bool chartsWorkspaceFormOpenChartDesign(void *hCMFormService, void *hChartsChart);
    qint32 chartsWorkspaceFormObtainNumberOfCharts(void *hCMFormService);
    // hDiagram is nil while no charts library draws.
    bool chartsWorkspaceFormAddChart(void *hCMFormService, const QString &name, void *hChartsDataSource,
                                     void *&hChartsChart, void *&hDiagram);
    bool chartsWorkspaceFormDuplicateChart(void *hCMFormService, void *hChartsChart, bool openAfterDuplicated);
    void *chartsWorkspaceFormObtainChart(void *hCMFormService, qint32 index);
    QString chartsWorkspaceFormObtainChartName(void *hCMFormService, void *hChartsChart);
    QString chartsWorkspaceFormObtainNewChartName(void *hCMFormService);
    bool chartsWorkspaceFormSetChartName(void *hCMFormService, void *hChartsChart, const QString &name);
    void *chartsWorkspaceFormObtainChartDataSource(void *hCMFormService, void *hChartsChart);
    void chartsWorkspaceFormSetChartDataSource(void *hCMFormService, void *hChartsChart, void *hChartsDataSource);
    // hChartsCharts must not be nil.
    void chartsWorkspaceFormSetChartsDataSource(void *hCMFormService, const QList<void *> *hChartsCharts,
                                                void *hChartsDataSource);
    // Appends the fields (never nil ones) to fieldList without clearing it.
    bool chartsWorkspaceFormFetchDataSourceFields(void *hCMFormService, void *hChartsDataSource,
                                                  libkorInterface::TCMChartsFieldSortType fieldSortType,
                                                  QList<void *> &fieldList);
    void chartsWorkspaceFormRefreshDataSourcePropertyControl(void *hCMFormService, void *hChartsDataSource);
    std::unique_ptr<class StringObjectList> chartsWorkspaceFormObtainAllFieldsFromDataSource(void *hCMFormService,
                                                                                       void *hChartsDataSource);
    std::unique_ptr<class StringObjectList> chartsWorkspaceFormObtainAllFieldsForChartFilters(void *hCMFormService,
                                                                                        void *hChartsChart);
    std::unique_ptr<class StringObjectList> chartsWorkspaceFormObtainAllFieldsForChartHavingFilters(void *hCMFormService,
                                                                                              void *hChartsChart);
    // fieldSubInfoList receives a new list (what it held is not freed).
    std::unique_ptr<class StringObjectList> chartsWorkspaceFormObtainAllFieldsForChartSorts(
        void *hCMFormService, void *hChartsChart, std::unique_ptr<QStringList> &fieldSubInfoList);
    std::unique_ptr<class StringObjectList> chartsWorkspaceFormObtainAllAggregateFieldsForChartSorts(
        void *hCMFormService, void *hChartsChart, std::unique_ptr<QStringList> &fieldSubInfoList);
    QString chartsWorkspaceFormObtainFilterHint(void *hCMFormService, void *hChartsObject, const QString &str,
                                                bool obtainHintInValueList);
    quint8 chartsWorkspaceFormUpdateChartType(void *hCMFormService, void *hChartsChart, qint32 chartType);
    // nil when the core library gives no list.
    std::unique_ptr<QList<qint32>> chartsWorkspaceFormObtainSupportChartTypes(void *hCMFormService,
                                                                            void *hChartsChart);
    void chartsWorkspaceFormRefreshChartPropertyControl(void *hCMFormService, void *hChartsChart);
    quint32 chartsWorkspaceFormObtainChartsPropertiesColorSeriesTemplateCount(void *hCMFormService,
                                                                             void *hChartsChart);
    libkorInterface::TCMChartsColorSeriesTemplate chartsWorkspaceFormObtainChartsPropertiesColorSeriesTemplateEnum(
        void *hCMFormService, void *hChartsChart, quint32 index);
    void chartsWorkspaceFormApplyChartsPropertiesColorSeriesTemplate(
        void *hCMFormService, void *hChartsChart, libkorInterface::TCMChartsColorSeriesTemplate tmplateEnum);
    void chartsWorkspaceFormResetChartsPropertiesColorSeriesValues(void *hCMFormService, void *hChartsChart);
    quint32 chartsWorkspaceFormObtainColorSeriesTemplateCount(void *hCMFormService);
    // TColor values: the framework's 0x00BBGGRR.
    QList<quint32> chartsWorkspaceFormObtainColorSeriesValues(void *hCMFormService, quint32 index);
    void chartsWorkspaceFormChartSaveFilters(void *hCMFormService, void *hChartsChart);
    void chartsWorkspaceFormChartSaveHavingFilters(void *hCMFormService, void *hChartsChart);
    void chartsWorkspaceFormChartSaveSorts(void *hCMFormService, void *hChartsChart);

    // ---- Charts workspace form: chart fields, ranges and time values (CCZelmora_ChartFields.cpp)
    qint32 chartsWorkspaceFormObtainMetricsSize(void *hCMFormService, void *hChartsChart);
    QString chartsWorkspaceFormObtainMetricName(void *hCMFormService, void *hChartsChart, qint32 metricIndex);
    QString chartsWorkspaceFormObtainMetricTooltip(void *hCMFormService, void *hChartsChart, qint32 metricIndex);
    qint32 chartsWorkspaceFormObtainMetricChartFieldsSize(void *hCMFormService, void *hChartsChart,
                                                          qint32 metricIndex);
    qint32 chartsWorkspaceFormObtainMetricChartFieldsLimit(void *hCMFormService, void *hChartsChart,
                                                           qint32 metricIndex);
    void *chartsWorkspaceFormObtainMetricChartField(void *hCMFormService, void *hChartsChart, qint32 metricIndex,
                                                    qint32 fieldIndex);
    QString chartsWorkspaceFormObtainMetricChartFieldFullDisplayName(void *hCMFormService, void *hChartsChart,
                                                                     void *chartField);
    bool chartsWorkspaceFormCopyAndInsertMetricChartField(void *hCMFormService, void *hChartsChart,
                                                          void *sourceChartField, qint32 targetMetricIndex,
                                                          qint32 targetFieldIndex);
    bool chartsWorkspaceFormCopyAndReplaceMetricChartField(void *hCMFormService, void *hChartsChart,
                                                           void *sourceChartField, qint32 targetMetricIndex,
                                                           qint32 targetFieldIndex);
    bool chartsWorkspaceFormMoveMetricChartField(void *hCMFormService, void *hChartsChart, qint32 sourceMetricIndex,
                                                 qint32 sourceFieldIndex, qint32 targetMetricIndex,
                                                 qint32 targetFieldIndex);
    bool chartsWorkspaceFormSwapMetricChartField(void *hCMFormService, void *hChartsChart, qint32 sourceMetricIndex,
                                                 qint32 sourceFieldIndex, qint32 targetMetricIndex,
                                                 qint32 targetFieldIndex);
    bool chartsWorkspaceFormDeleteMetricChartField(void *hCMFormService, void *hChartsChart, qint32 metricIndex,
                                                   qint32 fieldIndex);
    // objectList must not be nil.
    bool chartsWorkspaceFormDeleteMetricChartFields(void *hCMFormService, void *hChartsChart,
                                                    const QList<void *> *objectList);
    bool chartsWorkspaceFormClearMetricChartFields(void *hCMFormService, void *hChartsChart, qint32 metricIndex);
    bool chartsWorkspaceFormRenameMetricChartField(void *hCMFormService, void *hChartsChart, qint32 metricIndex,
                                                   qint32 fieldIndex, const QString &newName);
    // The enumeration lists are always made, possibly empty; in menu order.
    QList<libkorInterface::TCMChartsAggregateType> chartsWorkspaceFormObtainAvailableAggregateTypes(
        void *hCMFormService, void *hChartsChart, qint32 metricIndex, qint32 fieldIndex);
    bool chartsWorkspaceFormUpdateMetricChartFieldAggregateType(
        void *hCMFormService, void *hChartsChart, qint32 metricIndex, qint32 fieldIndex,
        libkorInterface::TCMChartsAggregateType newAggregateType);
    bool chartsWorkspaceFormCheckMetricChartFieldSupportActAsGroup(void *hCMFormService, void *hChartsChart,
                                                                   qint32 metricIndex, qint32 fieldIndex,
                                                                   bool &actedAsGroup);
    bool chartsWorkspaceFormUpdateMetricChartFieldActAsGroup(void *hCMFormService, void *hChartsChart,
                                                             qint32 metricIndex, qint32 fieldIndex);
    bool chartsWorkspaceFormObtainMetricChartFieldSortType(void *hCMFormService, void *hChartsChart,
                                                           void *hChartsChartField,
                                                           libkorInterface::TCMTableColumnSortType &sortType);
    bool chartsWorkspaceFormObtainMetricChartFieldIsFiltered(void *hCMFormService, void *hChartsChart,
                                                             void *hChartsChartField);
    void chartsWorkspaceFormQuickFilterMetricChartField(void *hCMFormService, void *hChartsChart, qint32 metricIndex,
                                                        qint32 fieldIndex, qint32 criteria, const QString &value);
    void chartsWorkspaceFormRemoveMetricChartFieldFilter(void *hCMFormService, void *hChartsChart, qint32 metricIndex,
                                                         qint32 fieldIndex);
    void chartsWorkspaceFormRemoveAllMetricChartFieldFilters(void *hCMFormService, void *hChartsChart);
    QList<libkorInterface::TCMChartsSortCategory> chartsWorkspaceFormObtainMetricChartFieldSupportedSortCategories(
        void *hCMFormService, void *hChartsChart, qint32 metricIndex, qint32 fieldIndex);
    void chartsWorkspaceFormQuickSortMetricChartField(void *hCMFormService, void *hChartsChart, qint32 metricIndex,
                                                      qint32 fieldIndex, bool sortAsc,
                                                      libkorInterface::TCMChartsSortCategory sortCategory);
    void chartsWorkspaceFormRemoveAllMetricChartFieldSorts(void *hCMFormService, void *hChartsChart);
    bool chartsWorkspaceFormCheckMetricChartFieldSupportRange(void *hCMFormService, void *hChartsChart,
                                                              qint32 metricIndex, qint32 fieldIndex);
    // A working copy, ended by exactly one Update (true) or Cancel.
    void *chartsWorkspaceFormEditMetricChartFieldRange(void *hCMFormService, void *hChartsChart, qint32 metricIndex,
                                                       qint32 fieldIndex);
    bool chartsWorkspaceFormCancelUpdateMetricChartFieldRange(void *hCMFormService, void *hChartsChart,
                                                              qint32 metricIndex, qint32 fieldIndex);
    bool chartsWorkspaceFormUpdateMetricChartFieldRange(void *hCMFormService, void *hChartsChart, qint32 metricIndex,
                                                        qint32 fieldIndex);
    bool chartsWorkspaceFormRemoveMetricChartFieldRangeInfo(void *hCMFormService, void *hChartsChart,
                                                            qint32 metricIndex, qint32 fieldIndex);
    QStringList chartsWorkspaceFormObtainDefaultCustomRangeStopValues(
        void *hCMFormService, libkorInterface::TCMChartsFieldType fieldType,
        libkorInterface::TCMChartsAggregateType aggregateType, const QString &minValueStr, const QString &maxValueStr);
    bool chartsWorkspaceFormObtainFormattedRangeValueFromISODateTime(
        void *hCMFormService, libkorInterface::TCMChartsFieldType fieldType,
        libkorInterface::TCMChartsAggregateType aggregateType, const QString &isoDateTime, QString &formattedValue);
    QString chartsWorkspaceFormPreviewMetricChartFieldCustomRanges(void *hCMFormService, void *hChartsChart,
                                                                   libkorInterface::TCMChartsFieldType fieldType,
                                                                   libkorInterface::TCMChartsAggregateType aggregateType,
                                                                   void *hChartFieldRangeInfo);
    QString chartsWorkspaceFormCalculateBinSizeOfChartField(void *hCMFormService, void *hChartsChart,
                                                            qint32 metricIndex, qint32 fieldIndex);
    // True when the count was asked for; "ChartsChartFieldMiscInfoUpdated"
    // (user info 1) says when it is there.
    bool chartsWorkspaceFormFetchChartFieldDistinctCount(void *hCMFormService, void *hChartsChart, qint32 metricIndex,
                                                         qint32 fieldIndex);
    // The same for the minimum and maximum (user info 2), read then from the
    // chart's properties 13 and 14.
    bool chartsWorkspaceFormChartUpdateRangeFieldMinMaxValues(void *hCMFormService, void *hChartsDataSource,
                                                              void *hChartsChartField);
    QList<libkorInterface::TCMChartsValueOperation> chartsWorkspaceFormObtainAvailableValueOperations(
        void *hCMFormService, void *hChartsChart, qint32 metricIndex, qint32 fieldIndex);
    bool chartsWorkspaceFormUpdateMetricChartFieldValueOperation(
        void *hCMFormService, void *hChartsChart, qint32 metricIndex, qint32 fieldIndex,
        libkorInterface::TCMChartsValueOperation newValueOperation);
    QString chartsWorkspaceFormConvertToRawData(void *hCMFormService, void *hChartsChart,
                                                const QString &fieldFullDisplayName, const QString &displayData);
    QString chartsWorkspaceFormConvertToDisplayData(void *hCMFormService, void *hChartsChart,
                                                    const QString &fieldFullDisplayName, const QString &rawData);
    bool chartsWorkspaceFormIsValidDisplayData(void *hCMFormService, void *hChartsChart,
                                               const QString &fieldFullDisplayName, const QString &displayData,
                                               bool isList);
    // A time structure (libkorInterface::STChartsTimeStructure) is freed with
    // FreeSTChartsTimeStructure exactly once.
    void *chartsWorkspaceFormObtainNewSTChartsTimeStructure();
    bool chartsWorkspaceFormConvertISODateTimeToSTChartsTimeStructure(void *hCMFormService,
                                                                      libkorInterface::TCMChartsFieldType fieldType,
                                                                      const QString &isoDateTime,
                                                                      void *timeStructure);
    QString chartsWorkspaceFormConvertISODateTimeFromSTChartsTimeStructure(
        void *hCMFormService, libkorInterface::TCMChartsFieldType fieldType,
        libkorInterface::TCMChartsAggregateType aggregateType, void *timeStructure);
    void chartsWorkspaceFormFreeSTChartsTimeStructure(void *timeStructure);

    // ---- Charts workspace form: dashboards and presentation (CCZelmora_Dashboards.cpp)
    bool chartsWorkspaceFormOpenDashboardDesign(void *hCMFormService, void *hChartsDashboard);
    qint32 chartsWorkspaceFormObtainNumberOfDashboards(void *hCMFormService);
    // The new dashboard and its drawing are written to the references (the
    // drawing stays nil while the charts library draws nothing).
    bool chartsWorkspaceFormAddDashboard(void *hCMFormService, const QString &name, void *&hChartsDashboard,
                                         void *&hDiagram);
    bool chartsWorkspaceFormDuplicateDashboard(void *hCMFormService, void *hChartsDashboard, bool openAfterDuplicated);
    void *chartsWorkspaceFormObtainDashboard(void *hCMFormService, qint32 index);
    QString chartsWorkspaceFormObtainDashboardName(void *hCMFormService, void *hChartsDashboard);
    QString chartsWorkspaceFormObtainNewDashboardName(void *hCMFormService);
    bool chartsWorkspaceFormSetDashboardName(void *hCMFormService, void *hChartsDashboard, const QString &name);
    bool chartsWorkspaceFormDeleteDashboards(void *hCMFormService, const QList<void *> &objectList);
    void chartsWorkspaceFormRefreshDashboardPropertyControl(void *hCMFormService, void *hChartsDashboard);
    // hChartsDashboard may be a chart presented alone.
    void chartsWorkspaceFormBeginPresentation(void *hCMFormService, void *hChartsDashboard,
                                              void *&hChartsPresentationDashboard);
    void chartsWorkspaceFormEndPresentation(void *hCMFormService, void *hChartsPresentationDashboard);
    bool chartsWorkspaceFormRunPresentationDataPipeline(void *hCMFormService, void *hChartsPresentationDashboard);
    // One record per chart in the core library's order, chartName left empty
    // for the caller to fill; empty when the core library's two lists differ
    // in length. A nil chart handle is kept.
    QList<libkorInterface::STChartListResult> chartsWorkspaceFormObtainDashboardChartList(
        void *hCMFormService, void *hChartsDashboard, const libkorInterface::STChartsDashboardChartListFilterInfo &filterInfo);
    // The chart-type codes (0 to 22) of the charts the dashboard shows; never nil.
    QList<qint32> chartsWorkspaceFormObtainUsedChartType(void *hCMFormService, void *hChartsDashboard);
    bool chartsWorkspaceFormUpdateIntervalRefreshTimer(void *hCMFormService, void *hChartObject,
                                                       libkorInterface::TCMChartsIntervalRefreshType intervalType,
                                                       qint64 customIntervalValue,
                                                       libkorInterface::TCMChartsIntervalRefreshTimeUnit customIntervalUnitType);

    // ---- Charts workspace form: validity, relations, undo and source connections (CCZelmora_ChartsValidity.cpp)
    // Whether the object (or the connection or table of a data source, or
    // the data source of a chart) is still used by other workspace objects.
    // DeleteDataSouceCheckInUse is spelled so, without the r.
    bool chartsWorkspaceFormDeleteDataSouceCheckInUse(void *hCMFormService, void *hChartsDataSource);
    bool chartsWorkspaceFormDeleteDataSourceServerCheckInUse(void *hCMFormService, void *hChartsDataSource,
                                                             void *hServer);
    bool chartsWorkspaceFormDeleteDataSourceTableCheckInUse(void *hCMFormService, void *hChartsDataSource, void *hNode);
    bool chartsWorkspaceFormDeleteChartCheckInUse(void *hCMFormService, void *hChartsChart);
    bool chartsWorkspaceFormDeleteChartDataSourceInUse(void *hCMFormService, void *hChartsChart,
                                                       void *hChartsDataSource);
    // Empty when the core library gives no text.
    QString chartsWorkspaceFormObtainPendingObjectWarningMessage(void *hCMFormService, void *hCMObject);
    bool chartsWorkspaceFormObtainIsValid(void *hCMFormService, void *hCMObject);
    // 0 the normal icon; 1 and 2 its two marked variants.
    qint32 chartsWorkspaceFormObtainObjectDisplayStatus(void *hCMFormService, void *hCMObject);
    QString chartsWorkspaceFormObtainInvalidObjectErrorMessage(void *hCMFormService, void *hCMObject);
    // forceSilence: validate without showing messages.
    bool chartsWorkspaceFormValidateWorkspace(void *hCMFormService, bool forceSilence);
    bool chartsWorkspaceFormValidateDataSource(void *hCMFormService, void *hChartsDataSource, bool forceSilence);
    bool chartsWorkspaceFormValidateChart(void *hCMFormService, void *hChartsChart, bool forceSilence);
    bool chartsWorkspaceFormValidateDashboard(void *hCMFormService, void *hChartsDashboard, bool forceSilence);
    // The answer comes as "ChartsObjectRelationFetched", whose information
    // is the object's relation handle. Read relations only between Lock and
    // Unlock; the two lists are handle vectors of further relation handles
    // that belong to the relation: read them with handleVectorCount and
    // handleVectorItem, never free them. The getters take no context handle.
    void chartsWorkspaceFormFetchObjectRelation(void *hCMFormService, void *hCMObject, bool postRelated);
    void chartsWorkspaceFormLockObjectRelations(void *hCMFormService);
    void chartsWorkspaceFormUnlockObjectRelations(void *hCMFormService);
    void *chartsWorkspaceFormGetObjectRelationObject(void *objectRelationHandle);
    void *chartsWorkspaceFormGetObjectRelationUsingList(void *objectRelationHandle);
    void *chartsWorkspaceFormGetObjectRelationUsedByList(void *objectRelationHandle);
    // Undo and redo run on a worker thread between the two session brackets,
    // which are called on the main thread.
    bool chartsWorkspaceFormUndo(void *hCMFormService);
    bool chartsWorkspaceFormRedo(void *hCMFormService);
    void chartsWorkspaceFormBeginUndoSession(void *hCMFormService);
    void chartsWorkspaceFormEndUndoSession(void *hCMFormService);
    void chartsWorkspaceFormNotifyActionBegin(void *hCMFormService);
    void chartsWorkspaceFormNotifyActionDone(void *hCMFormService);
    QString chartsWorkspaceFormObtainIncompatibleObjectErrorMessage(void *hCMFormService, void *hCMObject);
    bool chartsWorkspaceFormOpenServer(void *hCMFormService, void *hChartsDataSource, void *hServer,
                                       bool needFetchServerInfo);
    bool chartsWorkspaceFormCloseServer(void *hCMFormService, void *hServer);
    bool chartsWorkspaceFormChangeConnectionPassword(void *hCMFormService, void *hServer);
    void chartsWorkspaceFormResetAllServerPasswordsAndClearLocalCache(void *hCMFormService);
    void chartsWorkspaceFormResetServerPasswords(void *hCMFormService, void *hChartsObject);
    // The holder that owns the workspace (a project or the application context).
    void *chartsWorkspaceFormObtainWorkspaceOwner(void *hCMFormService);
    // Identifies the workspace file (the key of per-workspace settings).
    QString chartsWorkspaceFormObtainChartsWorkspaceHashedPath(void *hCMFormService);
    bool chartsWorkspaceFormSetupWorkspaceFromDataObject(void *hCMFormService, void *hBase);
    bool chartsWorkspaceFormSetupWorkspaceFromSQL(void *hCMFormService, void *hHolder, const QString &sqlName,
                                                  const QString &sql);
    bool chartsWorkspaceFormCheckHolderAndSQLIsValidForWorkspace(void *hCMFormService, void *hHolder,
                                                                 const QString &sql);

    // ---- Charts workspace form: parameters (CCZelmora_ChartsParameters.cpp)
    void *chartsWorkspaceFormObtainParameterCollection(void *hCMFormService);
    bool chartsWorkspaceFormOpenParameterCollectionDesign(void *hCMFormService, void *parameterCollection);
    // The parameter handles, nil ones left out; nil when the core library
    // gives no list.
    std::unique_ptr<QList<void *>> chartsWorkspaceFormObtainParameters(void *hCMFormService,
                                                                       bool includeDataSourceRetrievalParameter,
                                                                       bool includeClientAttributeParameter);
    // A working copy, ended by exactly one successful UpdateParameter or one
    // CancelUpdateParameter.
    void *chartsWorkspaceFormAddParameter(void *hCMFormService);
    void *chartsWorkspaceFormEditParameter(void *hCMFormService, void *parameter);
    void *chartsWorkspaceFormObtainParameterControlService(void *hCMFormService, void *dirtyParameter,
                                                           void *origParameter, bool forPresentation);
    bool chartsWorkspaceFormUpdateParameter(void *hCMFormService, void *dirtyParameter, void *origParameter,
                                            bool forPresentation);
    bool chartsWorkspaceFormCancelUpdateParameter(void *hCMFormService, void *parameter);
    bool chartsWorkspaceFormDuplicateParameter(void *hCMFormService, void *parameter);
    bool chartsWorkspaceFormSetParameterName(void *hCMFormService, void *parameter, const QString &name);
    QString chartsWorkspaceFormObtainParameterIdentifier(void *hCMFormService, const QString &parameterName);
    bool chartsWorkspaceFormIsParameterIdentifier(void *hCMFormService, const QString &str);
    QString chartsWorkspaceFormObtainParameterSupportLevelsDisplayName(void *hCMFormService, qint32 levels);

    // ---- AI assistant (CCZelmora_AI.cpp)

    // ---- Aggregation pipeline form (CCZelmora_Pipeline.cpp)

    // ---- Data modelling (CCZelmora_Modelling.cpp)

    // ---- Links, display names and shared conversions (CCZelmora_Links.cpp)
    // Whether the link given after "-uri" is to be opened by the desktop
    // rather than by this process; URI then holds the link to open, as the
    // core library left it.
    bool needToRedirectURI(QString &URI);

    // ---- Statement parser (CCZelmora_Parser.cpp)

    // ---- Options object (CCZelmora_Options.cpp)
    // Numbered properties of the options object and of its AI assistant
    // configurations (hCMObject is one of those). A setter answers false and
    // changes nothing when the object has no property of that number and
    // type; a getter then answers empty, false or 0.
    bool optionsSetStringProperty(void *hCMObject, qint32 propIndex, const QString &value);
    bool optionsSetBoolProperty(void *hCMObject, qint32 propIndex, bool value);
    bool optionsSetIntProperty(void *hCMObject, qint32 propIndex, qint32 value);
    bool optionsSetUIntProperty(void *hCMObject, qint32 propIndex, quint32 value);
    bool optionsSetInt64Property(void *hCMObject, qint32 propIndex, qint64 value);
    bool optionsSetDoubleProperty(void *hCMObject, qint32 propIndex, double value);
    QString optionsGetStringProperty(void *hCMObject, qint32 propIndex);
    bool optionsGetBoolProperty(void *hCMObject, qint32 propIndex);
    qint32 optionsGetIntProperty(void *hCMObject, qint32 propIndex);
    quint32 optionsGetUIntProperty(void *hCMObject, qint32 propIndex);
    qint64 optionsGetInt64Property(void *hCMObject, qint32 propIndex);
    double optionsGetDoubleProperty(void *hCMObject, qint32 propIndex);
    // The objects of a list property: their count and the one at an index.
    qint32 optionsGetListCount(void *hCMObject, qint32 propIndex);
    void *optionsGetListItem(void *hCMObject, qint32 propIndex, qint32 index);
    // A new AI configuration at the end of the options object's list.
    void *optionsAddAIAssistantConfig(void *hCMOptions);
    // Every AI configuration leaves the list; their handles die.
    void optionsRemoveAllAIAssistantConfigs(void *hCMOptions);
    void optionsRemoveAIAssistantConfig(void *hCMOptions, void *hConfig);

    // ---- Filter, sort and projection lists (CCZelmora_Filters.cpp)
    // A new, empty, temporary list (objType Filters, Sorts or Projections)
    // to fill and read; nil when the core library makes none. Released with
    // freeFilterSortInstance.
    void *createInstanceForLoadingExistingFilterSort(libkorInterface::TCMObjectType objType);
    void freeFilterSortInstance(void *instance);
    // The items of a filter, sort or projection list as clipboard text, and
    // that text added back to the end of a list of the same kind (false,
    // with the list unchanged, for any other text).
    QString copyAsClipboardStringFromExistingFilterSort(void *existingInstance);
    bool pasteClipboardStringToExistingFilterSort(const QString &clipboardString, void *existingInstance);
    // The display text of a relative date; empty when there is none.
    QString obtainFilterDynamicDateTimeDisplay(libkorInterface::TCMFilterDynamicDateTime dynamicDateTime,
                                               const QString &dynamicDateTimeValue,
                                               libkorInterface::TCMFilterDynamicDateTimeUnit dynamicDateTimeUnit);

    // ---- Import and export forms and flow control
    // The flow controller runs its form service's job: startFlow on the
    // calling thread until the job ends; stop, pause and resume from another.
    void startFlow(void *hFlowController);
    void stopFlow(void *hFlowController);
    void pauseFlow(void *hFlowController);
    void resumeFlow(void *hFlowController);
    void *exportFormObtainFlowControllerCSRef(void *hCMFormService);
    void *exportFormObtainExportCMRef(void *hCMFormService);
    void prepareExportForm(void *hCMFormService, libkorInterface::TCMObjectType profileType);
    void exportFormSetParamCallback(void *hCMFormService, void *uiForm, qint64 formID, void *paramCallbackFunc);
    void verifyExportFileFormatSupportProperties(void *hCMFormService);
    bool validateExportProperty(void *hCMFormService, libkorInterface::TCMExportProperty ExportProperty);
    bool validateExportFilesProperty(void *hCMFormService, libkorInterface::TCMExportFileProperty ExportFileProperty);
    void *importFormObtainFlowControllerCSRef(void *hCMFormService);
    void importFormSetImportType(void *hCMFormService, qint32 importTypeEnum);
    void importFormAddQuery(void *hCMFormService, const QString &sourceFile, const QString &queryName,
                            const QString &query);
    void importFormModifyQuery(void *hCMFormService, void *hCMTableMapping, const QString &newQueryName,
                               const QString &newQuery);
    void importFormDeleteQuery(void *hCMFormService, void *hCMTableMapping);
    bool importFormPreparePossibleRecordDelimiter(void *hCMFormService);
    bool importFormPrepareFixedWidth(void *hCMFormService);
    bool importFormPreparePossibleTagIdentifiers(void *hCMFormService);
    bool importFormPrepareTableMappings(void *hCMFormService);
    bool importFormPrepareFieldMappings(void *hCMFormService);
    void importFormPreparePreviews(void *hCMFormService);
    void importFormPrepareFieldMappingsResultPreview(void *hCMFormService, void *hCMTableMapping);
    void importFormPrepareStart(void *hCMFormService);
    void importFormSmartMatchFieldMappings(void *hCMFormService, void *hCMTableMapping);
    void importFormDirectMatchFieldMappings(void *hCMFormService, void *hCMTableMapping);
    void importFormUnmatchFieldMappings(void *hCMFormService, void *hCMTableMapping);
    void *importFormDuplicateFieldMapping(void *hCMFormService, void *hCMTableMapping, void *hCMFieldMapping);
    bool importFormReassignFieldTypes(void *hCMFormService, bool guessType, void *hCMTableMapping,
                                      void *hCMFieldMapping);
    bool importFormInsertSourceWithTableMapping(void *hCMFormService, void *hCMImportSourceInsertAfter,
                                                const QString &newSourcePath, void *&hNewCMImportSource);
    // The ODBC data sources (or, with drivers, the installed drivers) of the
    // driver manager: each a name and its description.
    QList<QPair<QString, QString>> importListOdbcSources(bool drivers);
    bool importFormInsertODBCSourceWithTableMapping(void *hCMFormService, void *hCMImportSourceInsertAfter,
                                                    const QString &newConnStr, void *&hNewCMImportSource);
    bool importFormUpdateSourceWithTableMapping(void *hCMFormService, void *hCMImportSource,
                                                const QString &newSourcePath);
    void importFormRemoveTableMapping(void *hCMFormService, void *hCMTableMapping);
    void importFormMoveTableMapping(void *hCMFormService, void *hCMSourceTableMapping, void *hCMTargetTableMapping,
                                    bool afterTarget);
    void importFormMoveTableMappingGroup(void *hCMFormService, void *hCMSourceTableMapping,
                                         void *hCMTargetTableMapping, bool afterTarget);
    void importFormMergeTableMapping(void *hCMFormService, void *hCMSourceTableMapping, void *hCMTargetTableMapping);
    void importFormExtractTableMapping(void *hCMFormService, void *hCMSourceTableMapping);
    void importFormGroupTableMappings(void *hCMFormService);
    bool importFormRefreshFilePreview(void *hCMFormService, void *hCMImportSource);
    void *importFormCreateDataFormatting(void *hCMFormService, void *hFromExistingFormatting);
    void importFormDeleteDataFormatting(void *hCMFormService, void *hCMDataFormatting);
    void importFormPasteDataFormatting(void *hCMFormService, void *hCMSourceTableMapping,
                                       void *hCMTargetTableMapping);
    void importFormRemoveImportSource(void *hCMFormService, void *hCMImportSource);
    void importFormNotifyPropertyChanged(void *hCMFormService, libkorInterface::TCMImportProperty importProperty);
    void importFormNotifyTableMappingPropertyChanged(void *hCMFormService, void *hCMTableMapping,
                                                     libkorInterface::TCMImportProperty importProperty);
    void importFormNotifyFieldPropertyChanged(
        void *hCMFormService, libkorInterface::TCMImportFieldDataFormattingProperty importFieldDataFormattingProperty);
    // Without a source: the core library works out every support flag anew
    // (read them as properties of the form object). With one: the answer.
    void importFormVerifyIsSupportProperty(void *hCMFormService,
                                           libkorInterface::TCMImportWizardFormProperty formProperty);
    bool importFormVerifyIsSupportProperty(void *hCMFormService, void *hCMImportSource,
                                           libkorInterface::TCMImportWizardFormProperty formProperty);
    bool importFormValidateImportConfigurations(void *hCMFormService,
                                                libkorInterface::TCMImportProperty importProperty);
    bool importFormValidateTableMapping(void *hCMFormService,
                                        libkorInterface::TCMImportTableMappingProperty tableMappingProperty);
    bool importFormValidateFieldMapping(void *hCMFormService,
                                        libkorInterface::TCMImportFieldMappingProperty fieldMappingProperty);
    QString importFormObtainFormattedDateTimeExample(void *hCMFormService,
                                                     libkorInterface::TCMDateTimeOrder dateTimeOrder,
                                                     libkorInterface::TCMDateOrder dateOrder,
                                                     const QString &dateDelimiter, bool useYearDelimiter,
                                                     const QString &yearDelimiter, const QString &timeDelimiter);
    bool importFormObtainFieldTypeDefaultLengthAndScale(void *hCMFormService, libkorInterface::TCCConnType connType,
                                                        const QString &fieldType, qint32 &length, qint32 &scale);
    void importFormRefreshTableMappingProperties(void *hCMFormService, void *hCMTableMapping);
    void importFormRefreshCustomFieldFormatPropertiesForFieldMapping(void *hCMFormService, void *hCMTableMapping,
                                                                     void *hCMFieldMapping);
    // A relative-date preset as kind, amount text and unit.
    void convertFeaturedDynamicDateTime(libkorInterface::TCMFilterFeaturedDynamicDateTime featuredDynamicDateTime,
                                        libkorInterface::TCMFilterDynamicDateTime &dynamicDateTime,
                                        QString &dynamicDateTimeValue,
                                        libkorInterface::TCMFilterDynamicDateTimeUnit &dynamicDateTimeUnit);
    // The condition of a filter list for a database system: the text after
    // WHERE (empty when nothing filters) with "?" for each value, and the
    // values in order (qint64, double, QString, or a null QVariant). False
    // with errorMessage set when the list cannot be turned into SQL.
    bool filtersObtainWhereClause(void *hCMFilters, libkorInterface::TCCConnType connType, QString &whereText,
                                  QVariantList &parameters, QString &errorMessage);
    // The sample values of field fieldName of hCMObject (a data source, or a
    // custom field's working copy): sampleValueList is cleared and gets the
    // distinct values of the field, in the core library's order. Blocking:
    // call it on a worker thread.
    void obtainFilterSampleValueList(void *hCMFormService, void *hCMObject, const QString &fieldName,
                                     QStringList &sampleValueList);
    // The TCMFilterValueType ordinal that value, typed into a filter
    // condition, has for connType's database system (fvtUndefined for a
    // blank value).
    qint32 guessFieldValueType(const QString &value, libkorInterface::TCCConnType connType);

    // ---- Shared by the families
    // The command text of a parameter list: items joined by one blank, an
    // item quoted (inner quotes doubled) when it holds a quote, a blank, a
    // control character or a zero; one empty item alone gives two quotes.
    static QString CommandManagerText(const QStringList &parameters);
    // The program's command-line parameters, without the program path.
    static QStringList commandLineParameters();

    // ---- The AI assistant centre, the connectivity test and the logs
    // The chat endpoint libkor derives from a provider and a host.
    QString aiAssistantGetChatAPIEndpoint(libkorInterface::TCMAIAssistantProvider provider, const QString &host);
    // The provider's model names; false and the server's text in error.
    bool aiAssistantObtainModels(libkorInterface::TCMAIAssistantProvider provider, const QString &host,
                                 const QString &key, QStringList &models, QString &error);
    // A TCMAIAssistantTestModelConnectionResult; the error text with Error.
    int aiAssistantTestModelConnection(libkorInterface::TCMAIAssistantProvider provider, const QString &host,
                                       const QString &key, const QString &model, QString &error);
    void aiAssistantCancelTestModelConnection();
    // A connectivity settings object for one test (filled through
    // TCMZwsConnectivitySettings), freed with zwsFreeConnectivitySettings.
    void *zwsCreateConnectivitySettings();
    // One request to url through the settings object; diagnosis says why not.
    bool zwsTestConnectivity(void *connectivitySettings, const QString &url, QString &diagnosis);
    void zwsFreeConnectivitySettings(void *connectivitySettings);
    bool loggingExportLogs(const QString &path, QString &error);

    // ---- The AI assistant centre's chat sessions (CCZelmora_AIAssistantChat.cpp).
    // config is an AI configuration of the options object, or nil for the
    // session's own. The list-out members clear the list first, so a failed
    // call leaves it empty. Requests, retries and their outcome come as the
    // "CSAIAssistantCenter…" notifications.
    void *aiAssistantAddSession(const QString &name, void *config);
    bool aiAssistantDeleteSession(void *session);
    bool aiAssistantUpdateSession(void *session, const QString &name, void *config);
    bool aiAssistantClearSession(void *session);
    void aiAssistantObtainSessions(QList<void *> &outSessions);
    QString aiAssistantObtainLatestRawMessage(void *session);
    void aiAssistantFetchChatHistoryCached(void *session, QList<void *> &outChatHistory);
    void aiAssistantSendRequest(void *session, const QString &request, void *config);
    void aiAssistantCancelRequest(void *session);
    void aiAssistantRetry(void *session, void *error, void *config);
    void *aiAssistantFork(void *session, void *msg);
    // A nil question adds an empty line.
    void aiAssistantObtainSampleQuestions(QStringList &outQuestions);
    bool aiAssistantSearchBeforeMessage(void *session, void *msg, const QString &text, bool needFetch,
                                        QList<void *> &outMessages);
    // Variants holding maps, each the caller's (variantDelete).
    void aiAssistantSearchAllSessions(const QString &text, QList<void *> &outResults);
    // A TCMAIAssistantChatMessageType.
    libkorInterface::TCMAIAssistantChatMessageType aiAssistantMessageObtainType(void *msg);
    QString aiAssistantMessageObtainText(void *msg);
    QString aiAssistantSessionObtainName(void *session);
    // What the session has attached; each call replaces that kind's set. May
    // be called on a background thread.
    void aiAssistantSetAttachForms(void *session, const QList<void *> &forms);
    void aiAssistantSetAttachObjects(void *session, const QList<void *> &objects, bool includesType,
                                     bool includesPkey, bool includesFkey);
    // The session's instructions and the description of its attached objects;
    // blocking (it reads the databases' catalogues).
    QString aiAssistantObtainAssistantProperties(void *session);

    // ---- Saved AI queries (CCZelmora_AIAssistantQueries.cpp). A run blocks
    // until the answer is complete: it belongs on a worker thread. Its
    // handle is nil when it was cancelled or failed; a failure posts
    // "CSAIAssistantCenterExecuteQueryFailed" (subject the query) first.
    // The inputs, by TCMAIAssistantQueryInputType, are variants that stay
    // the caller's.
    void *aiAssistantExecuteQuery(void *usingObject, void *query, void *config,
                                  const QList<QPair<qint32, void *>> &inputs);
    void aiAssistantCancelExecuteQuery(void *query);
    void aiAssistantFreeQueryResult(void *queryResult);
    bool aiAssistantMarkQueryAsPinned(void *query, bool pin);
    // Posts the ticked rows of a table-view AI result's AI dataset into the
    // page of the table view behind tableViewFormService; false with the
    // reason in error. Blocks: a worker's call.
    bool aiAssistantFillTableView(void *resultDataset, void *tableViewFormService, QString &error);
    // Continues the result's query session as a new chat; the chat centre
    // announces the new session.
    bool aiAssistantContinueQuerySession(void *queryResult);

    // ---- Cloud accounts and sign-in (CCZelmora_CloudAccount.cpp). Signing
    // in and out return at once; the outcome comes as the "Zws…"
    // notifications.
    bool zelmoraIDObtainIsValidZelmoraID(const QString &zelmoraID);
    bool zelmoraIDObtainIsValidUserName(const QString &userName);
    bool zelmoraIDObtainIsValidPassword(const QString &password, void *reserved);
    void zwsFetchCloudInstanceInfoAsync(const QString &cloudInstanceUUID);
    QString zwsObtainCloudInstanceUUIDOfSignInSession(void *signInSession);
    QString zwsObtainCloudInstanceAvatarImagePath(const QString &cloudInstanceUUID);
    void zwsObtainCloudInstanceServerInfo(const QString &cloudInstanceUUID, QString &outCompanyName,
                                          QString &outServerName);
    QString zwsObtainCloudInstanceWebURL(const QString &cloudInstanceUUID);
    QString zwsObtainCloudInstanceTermsURL(const QString &cloudInstanceUUID);
    QString zwsObtainCloudInstanceForgotPasswordURL(const QString &cloudInstanceUUID, const QString &userID);
    QString zwsObtainCloudInstanceTwoFAHelpURL(const QString &cloudInstanceUUID, const QString &userID);
    bool zwsObtainCloudInstanceSignInIdPIsSupported(const QString &cloudInstanceUUID, qint32 identityProvider);
    QString zwsRetrieveErrorMessage(qint32 errorTicket);
    QString zwsPeekErrorMessage(qint32 errorTicket);
    void zwsDiscardErrorMessage(qint32 errorTicket);
    // The caller frees the record's urls.
    libkorInterface::STZwsConnectivityTestingURLs zwsObtainConnectivityTestingURLs_PublicWebsite(bool isLanguageCS);
    libkorInterface::STZwsConnectivityTestingURLs zwsObtainConnectivityTestingURLs_ZelmoraWebsite();
    libkorInterface::STZwsConnectivityTestingURLs zwsObtainConnectivityTestingURLs_ZelmoraWebService();
    // Blocks on the network: call it from a worker. A refusal comes as
    // "ZwsSignInFailed" with an error ticket.
    bool zwsCreateUser(const QString &cloudInstanceUUID, const QString &userID, const QString &firstName,
                       const QString &lastName, const QString &password, libkorInterface::TCMZwsEmailLanguage language,
                       bool acceptAgreement, void *clientContext);
    bool zwsResendVerifyEmail(const QString &cloudInstanceUUID, const QString &userID, void *clientContext);
    bool zelmoraSyncIsSignedIn(const QString &cloudInstanceUUID);
    bool zelmoraSyncIsUnderMaintenance(const QString &cloudInstanceUUID);
    // Signed in, but the service ended the session: the user must sign in
    // again.
    bool zelmoraSyncIsExpired(const QString &cloudInstanceUUID);
    qint32 zelmoraSyncObtainSignedInIdP(const QString &cloudInstanceUUID);
    QString zelmoraSyncObtainUserAvatarImagePath(const QString &cloudInstanceUUID);
    // Blocking: upload a prepared PNG as the user's avatar, or remove it.
    bool zelmoraSyncUpdateUserAvatar(const QString &cloudInstanceUUID, const QString &path, void *clientContext);
    bool zelmoraSyncDeleteUserAvatar(const QString &cloudInstanceUUID, void *clientContext);
    // The cloud manager's switches: the storage notice seen, the local
    // copies of a signed-out cloud dropped, saves pushed at once.
    bool zelmoraSyncSetUsageExceedHistoryAsRead(void *hCloud, void *clientContext);
    bool zelmoraSyncClearCloudInstanceInfo(void *hCloud, void *clientContext);
    void zelmoraSyncSetEnablePushSync(void *hCloud, bool enable);
    // The on-prem server window's Test Connection.
    bool cloudDesignFormTestConnnection(void *hCMFormService);
    QString zelmoraSyncObtainUserAvatarImagePathWithUUID(const QString &cloudInstanceUUID, const QString &userUUID);
    // Owned by the core library; nil when signed out.
    void *zelmoraSyncObtainUserData(const QString &cloudInstanceUUID);
    void zelmoraSyncFetchUserInfoAndQuotaAsync(const QString &cloudInstanceUUID);
    bool zelmoraSyncFetchAllUserInfos(const QString &cloudInstanceUUID);
    libkorInterface::STZws2FAInfo zelmoraSyncObtain2FAInfo(void *zws2FAInfoRef);
    bool zelmoraSyncFeatureIsSupported(const QString &cloudInstanceUUID, libkorInterface::TCMAppFeature feature);
    void zelmoraSyncSignIn(void *hCloud, const QString &zelmoraID, const QString &password, void *clientContext);
    void zelmoraSyncSignInAcceptAgreement(void *hCloud, void *observedUserInfo, bool acceptAgreement,
                                          void *clientContext);
    void zelmoraSyncSignIn2FA(void *hCloud, void *observedUserInfo, const QString &verificationCode,
                              void *clientContext);
    void zelmoraSyncSignIn2FAResendCode(void *hCloud, void *observedUserInfo, void *clientContext);
    bool zelmoraSyncSignInIdP(void *hCloud, qint32 identityProvider, void *clientContext);
    void zelmoraSyncSignOut(void *hCloud, void *clientContext);
    void zelmoraSyncCancelSignIn(void *hCloud);
    void zelmoraSyncCancelSignOut(void *hCloud);
    // Blocking: sends the cloud's personal-profile settings as last written.
    void zelmoraSyncUpdateCloudPersonalProfileSettings(void *hCloud);

    // ---- Cloud projects, synchronisation and activities
    // (CCZelmora_CloudSync.cpp). The lists of the caller are only appended to.
    bool zelmoraSyncProjectAdd(void *hCloud, const QString &projectName, void *&hOutProject, void *clientContext);
    bool zelmoraSyncProjectQuit(void *hProject, void *clientContext);
    bool zelmoraSyncBigSync(void *hCloud, bool includeServers, bool includeModels, bool includeChartsWorkspaces,
                            void *clientContext);
    bool zelmoraSyncUploadPending(void *hCloud, bool &warningOccur, void *clientContext);
    bool zelmoraSyncFetchConflictDetails(void *hCloud, void *clientContext);
    bool zelmoraSyncProjectMemberFetchCandidatesCached(
        void *hProject, qint64 sizeToGet, QList<libkorInterface::STCloudProjectMemberCandidateInfo> &outCandidateList);
    bool zelmoraSyncProjectMemberFetchMembersWithInfo(void *hProject,
                                                      QList<libkorInterface::STCloudProjectMemberInfo> &outMemberList);
    bool zelmoraSyncProjectMemberAdd(void *hProject,
                                     const QList<libkorInterface::STCloudProjectMemberAddEntry> &entryList,
                                     QList<libkorInterface::STCloudProjectMemberInfo> &outSuccessMemberList,
                                     void *clientContext);
    // A nil success list passes nil output vectors.
    bool zelmoraSyncProjectMemberUpdate(void *hProject,
                                        const QList<libkorInterface::STCloudProjectMemberUpdateEntry> &entryList,
                                        QList<libkorInterface::STCloudProjectMemberUpdateEntry> *outSuccessEntryList,
                                        void *clientContext);
    bool zelmoraSyncProjectMemberRemove(void *hProject, const QStringList &userUUIDList,
                                        QStringList *outSuccessUserUUIDList, void *clientContext);
    bool zelmoraSyncProjectMemberCanModifyMember(libkorInterface::TCMCloudProjectRights rights);
    bool zelmoraSyncFetchObjectInfo(void *hObject, void *clientContext);
    bool zelmoraSyncFileDownload(void *hFile, void *clientContext);
    bool zelmoraSyncConflictKeepServer(void *hObject, void *clientContext);
    bool zelmoraSyncConflictKeepServerMultiple(const QList<void *> &objectList, void *clientContext);
    bool zelmoraSyncConflictKeepLocal(void *hObject, void *clientContext);
    bool zelmoraSyncConflictKeepLocalMultiple(const QList<void *> &objectList, void *clientContext);
    bool zelmoraSyncConflictKeepBoth(void *hObject, const QString &newName, void *&hNewObject, void *clientContext);
    bool zelmoraSyncConflictReUpload(void *hObject, void *clientContext);
    bool zelmoraSyncConflictUploadMultiple(const QList<void *> &objectList, void *clientContext);
    bool zelmoraSyncActivityFetchActivityTemplatesCached(void *hCloud,
                                                         QList<libkorInterface::STCloudActivityTemplate> &outTemplates);
    bool zelmoraSyncActivityFetchActivityTemplates(void *hCloud, libkorInterface::TCMCloudLanguage language,
                                                   QList<libkorInterface::STCloudActivityTemplate> &outTemplates);
    bool zelmoraSyncActivityFetchProjectActivitiesCached(void *hProject, QString &outJsonString);
    bool zelmoraSyncActivityFetchProjectActivitiesOlder(void *hProject, qint64 unixTime, qint64 limit,
                                                        QString &outJsonString, bool &noMoreActivity);
    bool zelmoraSyncActivityFetchProjectActivitiesNewer(void *hProject, qint64 unixTime, qint64 limit,
                                                        QString &outJsonString);
    bool zelmoraSyncActivityFetchProjectActivitiesNewest(void *hProject, qint64 limit, QString &outJsonString);
    bool zelmoraSyncActivityFetchObjectActivitiesCached(void *hObject, QString &outJsonString);
    bool zelmoraSyncActivityFetchObjectActivitiesOlder(void *hObject, qint64 unixTime, qint64 limit,
                                                       QString &outJsonString, bool &noMoreActivity);
    bool zelmoraSyncActivityFetchObjectActivitiesNewer(void *hObject, qint64 unixTime, qint64 limit,
                                                       QString &outJsonString);
    bool zelmoraSyncActivityFetchObjectActivitiesNewest(void *hObject, qint64 limit, QString &outJsonString);
    // Asks the core library to open a cloud object named by UUIDs only.
    bool zelmoraSyncJumpOpenChartsWorkspace(const QString &cloudInstanceUUID, const QString &projectUUID,
                                            const QString &chartsWorkspaceUUID);
    bool zelmoraSyncJumpOpenModel(const QString &cloudInstanceUUID, const QString &projectUUID,
                                  const QString &modelUUID);
    bool zelmoraSyncJumpOpenQuery(const QString &cloudInstanceUUID, const QString &projectUUID,
                                  const QString &serverUUID, const QString &catalogName, const QString &schemaName,
                                  const QString &queryUUID);
    bool zelmoraSyncJumpOpenPipeline(const QString &cloudInstanceUUID, const QString &projectUUID,
                                     const QString &serverUUID, const QString &schemaName,
                                     const QString &pipelineUUID);
    // A copy of a workspace file joins a cloud project, pending upload.
    bool zelmoraSyncProjectAddWorkspaceFile(void *hProject, const QString &path, void *&hOutFile);
    // A synchronised file's state and the revision it was last in step with.
    libkorInterface::TCMCloudSyncStatus zelmoraSyncObtainObjectSyncStatus(void *hObject, qint64 &revision);

    // ---- Display names and conversions
    QString dbTypeNameFromCMConnType(libkorInterface::TCCConnType ConnType);
    QString modelingMethodNameFromEnum(qint32 modelingMethod);
    QString databaseBrandNameFromEnum(libkorInterface::TCCConnType ConnType, qint32 ServiceProvider);
    QString versionNumToProductVersionStr(libkorInterface::TCCConnType ConnType, qint32 VersionNum);
    QString versionNumToProductVersionStr_Edition(libkorInterface::TCCConnType ConnType, qint32 VersionNum);
    QString serviceProviderVersionNumToProductVersionStr(libkorInterface::TCCConnType ConnType,
                                                         qint32 ServiceProvider, qint32 VersionNum);
    QString serviceProviderVersionNumToProductStr(libkorInterface::TCCConnType ConnType, qint32 ServiceProvider,
                                                  qint32 VersionNum);
    QString serviceProviderVersionNumToVersionStr(libkorInterface::TCCConnType ConnType, qint32 ServiceProvider,
                                                  qint32 VersionNum);
    bool validateDynamicDateTime(libkorInterface::TCMFilterDynamicDateTime dynamicDateTime,
                                 const QString &dynamicDateTimeValue,
                                 libkorInterface::TCMFilterDynamicDateTimeUnit dynamicDateTimeUnit);
    // A value of a date or time field that the relative date takes at its
    // start, now; empty for other field types and refused relative dates.
    QString obtainFilterDynamicDateTimeSampleValue(libkorInterface::TCMDatasetFieldType fieldType,
                                                   libkorInterface::TCMFilterDynamicDateTime dynamicDateTime,
                                                   const QString &dynamicDateTimeValue,
                                                   libkorInterface::TCMFilterDynamicDateTimeUnit dynamicDateTimeUnit);
    // The UTF-8 of a jump action's name, undecoded; empty when there is none.
    QByteArray translateCCJumpActionName(libkorInterface::TCMObjectType ObjectType,
                                         libkorInterface::TCMFormType FormType,
                                         libkorInterface::TCMJumpType JumpType);
    // Whether objects of objectType (TCMObjectType) have the property
    // propertyEnum; hCMBase is the object asked under, or nil.
    bool obtainPropertyIsSupported(void *hCMBase, qint32 objectType, qint32 propertyEnum);

    // ---- Aggregation pipeline designer (CCZelmora_AggregationPipeline.cpp)
    // hCMFormService: a form service of FormTypeAggregationPipelineForm_MONGODB.
    // Stage indexes count from 0; UpToStage -2 previews the whole pipeline
    // and its output. Progress comes as the "CMAggregationPipelineForm..."
    // notifications. Preview blocks until the run ends: for a worker thread.
    void *aggregationPipelineFormAddStage(void *hCMFormService, const QString &StageOp, const QString &StageMQL,
                                          bool StageEnabled);
    void aggregationPipelineFormDeleteStage(void *hCMFormService, qint32 StageIndex);
    void aggregationPipelineFormPreview(void *hCMFormService, bool RefreshSource, qint32 UpToStage);
    void aggregationPipelineFormPreviewStop(void *hCMFormService);
    void *aggregationPipelineFormGetStagePreviewDataset(void *hCMFormService, qint32 StageIndex);
    void *aggregationPipelineFormGetOutputPreviewDataset(void *hCMFormService);
    void aggregationPipelineFormUpdateStageOp(void *hCMFormService, qint32 StageIndex, const QString &StageOp);
    void aggregationPipelineFormUpdateStageMQLFromControl(void *hCMFormService, qint32 StageIndex);
    void aggregationPipelineFormUpdateStageControlFromMQL(void *hCMFormService, qint32 StageIndex);
    void aggregationPipelineFormResetStagesPreviewStatusStartingFromIndex(void *hCMFormService, qint32 StageIndex);
    QString aggregationPipelineFormObtainMQL(void *hCMFormService);
    libkorInterface::TCMAggregateBuilderAssignStatus aggregationPipelineFormAssignAggregateBuilderInfo(
        void *hCMFormService, const QString &script);
    void aggregationPipelineFormImportScript(void *hCMFormService, const QString &script, KorAskIntFn callback);
    void *aggregationPipelineFormGetZAPContext(void *hCMFormService);
    void *aggregationPipelineFormGetZAPDiagram(void *hCMFormService);
    void aggregationPipelineFormSetDiagramDarkMode(void *hCMFormService, bool IsDarkMode);
    void aggregationPipelineFormSetDiagramHasPreviewControl(void *hCMFormService, bool HasPreviewControl);
    void aggregationPipelineFormStartDiagramPreviewStatusAnimationTimer(void *hCMFormService);
    void aggregationPipelineFormStopDiagramPreviewStatusAnimationTimer(void *hCMFormService);
    void aggregationPipelineFormLoadFromExternalPath(void *hCMFormService, const QString &fullPath);
    void aggregationPipelineFormReplaceCMAggregationPipeline(void *hCMFormService, void *PipelineObject);
    void aggregationPipelineFormSetDiagramFontNameAndSize(void *hCMFormService, const QString &fontName,
                                                          qint32 fontSize);
    void aggregationPipelineFormSelectDiagramStageAtIndex(void *hCMFormService, qint32 stageIndex);
    void aggregationPipelineFormReloadFromExternalPath(void *hCMFormService, const QString &fullPath);
    QString aggregationPipelineFormObtainMQLFromExternalPath(void *hCMFormService, const QString &fullPath);
    void aggregationPipelineFormSetFormatScriptCallback(void *hCMFormService, void *uiForm, qint64 formID,
                                                        KorFormatScriptFn formatScripptCallbackFunc);
    // What the designer window reads and changes besides (libkor's pipeline
    // designer family). A stage's status is a TZAPPreviewStatus; false for an
    // index that is not a stage.
    struct TAggregationPipelineStageInfo {
        QString Op;
        QString MQL;
        QString ParseMQLErrMsg;
        bool Enabled = false;
        qint32 Status = 0;
    };
    void aggregationPipelineFormMoveStage(void *hCMFormService, qint32 FromIndex, qint32 ToIndex);
    qint32 aggregationPipelineFormGetStagesCount(void *hCMFormService);
    bool aggregationPipelineFormObtainStageInfo(void *hCMFormService, qint32 StageIndex,
                                                TAggregationPipelineStageInfo &Info);
    void aggregationPipelineFormSetStageMQL(void *hCMFormService, qint32 StageIndex, const QString &StageMQL);
    void aggregationPipelineFormObtainSource(void *hCMFormService, QString &Collection, qint32 &SampleMode,
                                             qint32 &SampleSize);
    void aggregationPipelineFormSetCollection(void *hCMFormService, const QString &Collection);
    void aggregationPipelineFormSetSample(void *hCMFormService, qint32 SampleMode, qint32 SampleSize);
    // -1 the source, -2 the output, else a stage.
    qint32 aggregationPipelineFormGetNodePreviewStatus(void *hCMFormService, qint32 NodeIndex);
    void aggregationPipelineFormStagePreviewClicked(void *hCMFormService, qint32 StageIndex);
    void aggregationPipelineFormDeleteKeyPressed(void *hCMFormService);
    // The server's explain reply for the pipeline over its whole collection;
    // false with the reason. Blocks: call it on a worker thread.
    bool aggregationPipelineFormExplain(void *hCMFormService, QString &Explained, QString &Error);

    // ---- SQL runs, database files, field guesses, sentinels, GridFS lists,
    // tool-form lists and model objects (CCZelmora_Peripheral.cpp)
    // initCommands run in order before sql; nil or empty passes none. A
    // SQL result belongs to the caller until freeDatasetResult. errMsg is
    // emptied first and holds the failure's text after a failed run.
    void *runSQLAndGetFirstDatasetResult(void *hCMBase, const QString &sql, const QStringList *initCommands,
                                         bool requireLogging);
    void *runSQLAndGetLastDatasetResult(void *hCMBase, const QString &sql, const QStringList *initCommands,
                                        bool requireLogging, bool muteError);
    bool runSQL(void *hCMBase, const QString &sql, const QStringList *initCommands, bool requireLogging,
                bool shouldPopErr, QString &errMsg);
    bool runSQLWithSession(void *hCMSession, const QByteArray &sql, const QStringList *initCommands,
                           bool requireLogging, bool shouldPopErr, QString &errMsg);
    bool runSQLWithSession(void *hCMSession, const QString &sql, const QStringList *initCommands,
                           bool requireLogging, bool shouldPopErr, QString &errMsg);
    void freeDatasetResult(void *hSQLResult);
    void *obtainDatasetForResult(void *hSQLResult);
    // A borrowed session is used by one thread at a time and given back on
    // every path; isDirtySession when the borrower changed its state.
    void *acquireConnectedSession(void *hCMBase);
    void releaseConnectedSession(void *hCMBase, void *hConnSession, bool isDirtySession);
    void stopQuery(void *hCMFormService);
    bool attachDatabase(void *hCMObject, const QString &fileName, const QString &databaseName, bool isEncrypted,
                        const QString &password);
    bool encryptDatabase(void *hCMObject, const QString &password);
    bool decryptDatabase(void *hCMObject);
    QString guessFieldType(const QString &fieldName, libkorInterface::TCCConnType connType);
    bool guessFieldIsPrimaryKey(const QString &fieldName, libkorInterface::TCCConnType connType);
    qint32 guessFieldLength(const QString &fieldType, libkorInterface::TCCConnType connType);
    qint32 guessFieldDecimal(const QString &fieldType, libkorInterface::TCCConnType connType);
    // A variant list (freed with variantListDelete) of maps: the masters
    // ("name", "ip", "port"), or a master's Sentinels ("ip", "port"); nil on
    // failure. Blocks: for a thread-centre thread.
    void *redisConnFormDiscoverSentinelMasters(void *hCMFormService, void *hProfile,
                                               KorPopAskConnPasswordDialogFn askPasswordCallback);
    void *redisConnFormDiscoverSentinelsInMaster(void *hCMFormService, void *hProfile, const QString &master,
                                                 KorPopAskConnPasswordDialogFn askPasswordCallback);
    // The find builder's script as UTF-8 bytes; a script is read as data
    // and never run.
    QByteArray findBuilderFormObtainFindScript(void *hCMFormService);
    libkorInterface::TCMFindBuilderAssignStatus findBuilderFormAssignFindInfo(void *hCMFormService,
                                                                             const QString &script);
    libkorInterface::TCMFindBuilderAssignStatus findBuilderFormAssignFindInfoForCharts(void *hCMFormService,
                                                                                      const QString &script);
    // A nil list gives 0 without a call; an empty one still calls.
    qint32 gridfsFormDeleteFiles(void *hCMFormService, const QStringList *fileIDList);
    qint32 gridfsFormUploadFiles(void *hCMFormService, const QStringList *filePathList);
    // optionsStrings is emptied, then gets one entry per item: its text
    // with its number (-1 when it is no number) as the object.
    void designFormObtainMiscList(void *hCMFormService, libkorInterface::TCMMiscInfo miscEnum, bool refresh,
                                  void *miscParams, StringListTarget *optionsStrings);
    // The items of a misc list text: separated by BEL, each "text:number"
    // split at its last colon.
    static QList<QPair<QString, qint64>> splitMiscList(const QString &list);
    libkorInterface::TCMJsonForwardCompatibleState modelWorkspaceFormObtainForwardCompatibleState(
        void *hCMFormService, void *hModelWorkspaceObject);
    QString modelWorkspaceFormObtainIncompatibleObjectErrorMessage(void *hCMFormService, void *hCMObject);

    // ---- The tool, debugger, query, maintenance, automation, console,
    // server-tool, data-pump, GridFS, MongoDB, Redis, schema-analysis and
    // data-modelling members that no window calls
    // (CCZelmora_PeripheralTools.cpp): each is one call of its entry.
    void *sqlFileExecutorFormObtainFlowControllerCSRef(void *hFormService);
    void prepareSQLFileExecutorForm(void *hFormService);
    void *dataSyncFormObtainCompareFlowControllerCSRef(void *hFormService);
    void dataSyncFormPrepareMapping(void *hFormService);
    void dataSyncFormPrepareCompare(void *hFormService);
    void *dataSyncFormObtainDeploymentFormCSRef(void *hFormService);
    void dataSyncFormUpdateTableMappingTargetTableName(void *hFormService, void *mapping, const QString &targetName);
    void dataSyncFormPrepareDefaultKeyMappingForTableMapping(void *hFormService, void *mapping);
    void dataSyncFormPrepareDefaultFieldMappingForTableMapping(void *hFormService, void *mapping);
    QString dataSyncFormObtainTableMappingSQLPreview(void *hFormService, void *mapping, bool forSourceTable);
    void dataSyncFormUpdateCheckStatus(void *hFormService, void *compareResult, qint32 rowDifferentType, bool toStatus);
    void dataSyncFormPrepareDeploy(void *hFormService);
    qint32 dataSyncCompareResultObtainNumberOfColumns(void *hCMCompareResult, bool forSourceTable);
    QString dataSyncCompareResultObtainFieldName(void *hCMCompareResult, qint32 columnIndex, bool forSourceTable);
    qint32 dataSyncCompareResultObtainNumberOfRows(void *hCMCompareResult, qint32 rowTypeForDispaly);
    void *dataSyncCompareResultObtainRow(void *hCMCompareResult, qint32 rowIndex, qint32 rowType);
    void *dataSyncConstructDatasetTreeFromRow(void *hCMDataSyncCompareResultDatasetRow, bool forSourceTable);
    libkorInterface::TCMDataSyncRowDifferenceType dataSyncCompareResultObtainRowDifferentType(void *hCMCompareResult, qint32 rowIndex, qint32 rowTypeForDispaly);
    bool dataSyncCompareResultObtainRowIsSelected(void *hCMCompareResult, qint32 rowIndex, qint32 rowTypeForDispaly);
    void dataSyncCompareResultSetRowSelection(void *hCMCompareResult, qint32 rowIndex, qint32 rowTypeForDispaly, bool selected);
    QString dataSyncCompareResultObtainDisplayData(void *hCMCompareResult, qint32 columnIndex, qint32 rowIndex, bool forSourceTable, qint32 rowTypeForDispaly);
    QString dataSyncCompareResultObtainData(void *hCMCompareResult, qint32 columnIndex, qint32 rowIndex, bool forSourceTable, qint32 rowTypeForDispaly);
    bool dataSyncCompareResultObtainDataIsUnmatched(void *hCMCompareResult, qint32 columnIndex, qint32 rowIndex, bool forSourceTable, qint32 rowTypeForDispaly);
    qint32 dataSyncCompareResultObtainNumberOfRowSelected(void *hCMCompareResult, qint32 rowTypeForDispaly);
    libkorInterface::TCMDataSyncRowDifferenceType dataSyncCompareResultObtainNodeDifferenceType(void *hCMCompareResult, void *sourceNode, void *targetNode, qint32 rowIndex, bool forSourceTable, qint32 rowType);
    qint32 dataSyncCompareResultObtainChildNodesCountFromDatasetNodes(void *hCMCompareResult, void *sourceNode, void *targetNode);
    QString dataSyncCompareResultObtainTreeNodeDescription(void *hCMCompareResult, void *targetNode, qint32 rowIndex, qint32 rowTypeForDispaly);
    void *dataTransferFormObtainFlowControllerCSRef(void *hCMFormService);
    void *dataTransferFormObtainDataTransferCMRef(void *hCMFormService);
    QString dataTransferFormObtainFilterScript(void *hCMFormService, void *table);
    void dataTransferFormRestructureFilterFromScript(void *hCMFormService, const QString &script);
    bool dataTransferFormGenerateRecordsetConditions(void *hCMFormService, void *table);
    QString dataTransferFormObtainSQLPreviewScript(void *hCMFormService, void *table);
    void dataTransferFormInsertSourceObject(void *hCMFormService, void *sourceObject);
    void dataTransferFormClearObjectsSelection(void *hCMFormService);
    void dataTransferFormUpdateSelectedObjectRefsWithSourceSchema(void *hCMFormService);
    void dataTransferFormConstructObjectSelectionTreeWithSourceSchema(void *hCMFormService);
    void dataTransferFormRefreshOptionsPage(void *hCMFormService);
    void dataTransferFormCancelOptionsPage(void *hCMFormService);
    void dataGenerationFormFetchTables(void *hCMFormService);
    void dataGenerationFormFetchTableFields(void *hCMFormService, void *dgoTable);
    void dataGenerationFormClearObjectsSelection(void *hCMFormService);
    bool dataGenerationFormVerifyObjectProperties(void *hCMFormService, void *obj);
    void dataGenerationFormResetObjectProperties(void *hCMFormService, void *obj);
    void *dataGenerationFormObtainFlowControllerCSRef(void *hCMFormService);
    void dataGenerationFormPrepareTablesGenerateOrder(void *hCMFormService);
    void dataGenerationFormClearAllPreviews(void *hCMFormService);
    void dataGenerationFormPreparePreview(void *hCMFormService, void *obj, bool forceRegenerate, bool resetSeed);
    void dataGenerationFormCopyObject(void *hCMFormService, void *obj);
    void *dataDictionaryFormObtainFlowControllerCSRef(void *hCMFormService);
    bool dataDictionaryFormObjectSelectionTreeEndUseConnection(void *hCMFormService, void *obj);
    bool dataDictionaryFormObjectSelectionTreeFetchSchemas(void *hCMFormService, void *obj);
    bool dataDictionaryFormObjectSelectionTreeFetchTables(void *hCMFormService, void *obj);
    bool dataDictionaryFormObjectSelectionTreeFetchViews(void *hCMFormService, void *obj);
    bool dataDictionaryFormObjectSelectionTreeFetchFunctions(void *hCMFormService, void *obj);
    bool dataDictionaryFormObjectSelectionTreeFetchMaterializedViews(void *hCMFormService, void *obj);
    bool dataDictionaryFormObjectSelectionTreeFetchSequences(void *hCMFormService, void *obj);
    void dataDictionaryFormGenerateLayoutDefaultValues(void *hCMFormService);
    QString dataDictionaryFormObtainPdfFileNameWithTimestamp(void *hCMFormService, const QString &filePath);
    void dataDictionaryFormRefreshTemplateProperties(void *hCMFormService, qint32 index);
    void *dataDictionaryFormCreateDirtyObjectFromSourceObject(void *hCMFormService, void *obj);
    void *dataMaskingFormObtainFlowControllerCSRef(void *hCMFormService);
    void *dataMaskingFormObtainImportWizardFormService(void *hCMFormService);
    void *dataMaskingFormObtainExportWizardFormService(void *hCMFormService);
    void *dataMaskingFormObtainDataTransferFormService(void *hCMFormService);
    void dataMaskingFormFetchTables(void *hCMFormService);
    bool dataMaskingFormValidateTargetTables(void *hCMFormService);
    bool dataMaskingFormValidateTargetTableFields(void *hCMFormService);
    void dataMaskingFormFetchFieldsForAllTargetTables(void *hCMFormService);
    void dataMaskingFormPrepareDataMaskingStages(void *hCMFormService);
    QString dataMaskingFormObtainWarningMessageForDataMaskingStage(void *hCMFormService, qint32 stage);
    bool dataMaskingFormAddMaskingStage(void *hCMFormService, const QString &tableName, const QString &fieldName);
    void dataMaskingFormCopyTechnique(void *hCMFormService, qint32 rowIndex);
    void dataMaskingFormReloadAllStagePreviews(void *hCMFormService);
    void dataMaskingFormClearAllPreviews(void *hCMFormService);
    bool dataMaskingFormValidateDataMaskingStages(void *hCMFormService);
    void dataMaskingFormPrepareSummary(void *hCMFormService);
    void dataMaskingFormReloadAllSummaryPreviews(void *hCMFormService);
    bool dataMaskingFormRefreshOptionsPage(void *hCMFormService);
    void dataMaskingFormCancelOptionsPage(void *hCMFormService);
    void *structureSyncFormObtainCompareFlowControllerCSRef(void *hFormService);
    void *structureSyncFormObtainDeploymentFormCSRef(void *hFormService);
    void structureSyncFormLoadConnSetup(void *hFormService);
    void structureSyncFormSaveConnSetup(void *hFormService);
    void structureSyncFormPrepareCompare(void *hFormService);
    void structureSyncFormUpdateDisplayStructure(void *hFormService, qint32 groupMode);
    void structureSyncFormUpdateCheckedState(void *hCMFormService, void *hCMDisplayInfo, bool checked);
    void structureSyncFormPrepareDeploy(void *hFormService);
    void structureSyncFormSyncToModel(void *hFormService);
    void *deploymentFormObtainFlowControllerCSRef(void *hFormService);
    QString deploymentFormObtainDeploymentScript(void *hFormService);
    void deploymentFormEditDeploymentScriptStart(void *hFormService);
    void deploymentFormEditDeploymentScriptOK(void *hFormService);
    void deploymentFormEditDeploymentScriptCancel(void *hFormService);
    void deploymentFormOpenQueryEditor(void *hFormService);
    bool profileManagerFormLoadProfiles(void *hCMFormService);
    bool profileManagerFormDeleteProfile(void *hCMFormService, qint32 index);
    bool profileManagerFormRenameProfile(void *hCMFormService, qint32 index, const QString &newName);
    bool profileManagerFormAssociateAllProfilesWithTable(void *hCMFormService, void *tableObj);
    bool privilegeManagerFormFetch(void *hCMFormService, void *catalog, const QString &objectName, libkorInterface::TCMObjectType objectType);
    bool roleDesignFormFetchPrivileges(void *hCMFormService, const QString &catalogName);
    void *findInDBFormObtainFlowControllerCSRef(void *hFormService);
    void findInDBFormExecuteResultActionAtIndex(void *hCMFormService, qint32 parentIndex, qint32 childIndex);
    void *backupFormObtainFlowControllerCSRef(void *hCMFormService);
    void *backupFormObtainBackupCMRef(void *hCMFormService);
    void backupFormPrepare(void *hCMFormService, void *hCMSchema);
    void *backupNoSQLFormObtainBackupNoSQLCMRef(void *hCMFormService);
    void *backupNoSQLFormObtainFlowControllerCSRef(void *hCMFormService);
    void backupNoSQLFormPrepare(void *hCMFormService, void *hCMHolder);
    void backupNoSQLFormUpdateProgress(void *hCMFormService);
    void *restoreFormObtainFlowControllerCSRef(void *hFormService);
    void restoreFormPrepareStart(void *hFormService);
    void *restoreFormCreateTempCMBackupFileWithPath(void *holder, const QString &backupPath);
    void restoreFormFreeTempCMBackupFile(void *backupFileHandle);
    void *restoreNoSQLFormCreateTempCMBackupFile(const QString &backupFilePath);
    void restoreNoSQLFormFreeTempCMBackupFile(void *hCMBackupFileNoSQL);
    void *restoreNoSQLFormObtainRestoreNoSQLCMRef(void *hCMFormService);
    void *restoreNoSQLFormObtainFlowControllerCSRef(void *hCMFormService);
    void restoreNoSQLFormPrepare(void *hCMFormService, void *hCMBackupFileNoSQL, void *hCMHolder);
    void restoreNoSQLFormUpdateProgress(void *hCMFormService);
    void loadHistoryLogs(void *hCMFormService);
    void reloadHistoryLogs(void *hCMFormService);
    void filterHistoryLogs(void *hCMFormService);
    void clearHistoryLogs(void *hCMFormService);
    void copyObjectsDeleteService(void *hCopyObjectsService);
    void *copyObjectsObtainFlowControllerCSRef(void *hCopyObjectsService);
    void *sqlServerBackupFormObtainFlowControllerCSRef(void *hCMFormService);
    void *sqlServerBackupFormObtainCMSQLServerBackupRef(void *hCMFormService);
    void sqlServerBackupFormPrepare(void *hFormService);
    void sqlServerBackupFormPrepareStart(void *hFormService);
    bool sqlServerBackupFormLoadExisting(void *hCMFormService, void *hCMSQLServerBackupFile);
    void *sqlServerRestoreFormObtainFlowControllerCSRef(void *hCMFormService);
    void sqlServerRestoreFormPrepare(void *hCMFormService);
    bool sqlServerRestoreFormBuildRestorePlan(void *hCMFormService, void *hCMBackupFile);
    bool sqlServerRestoreFormPrepareAvailableMarkedTransactions(void *hCMFormService);
    void sqlServerRestoreFormRemoveDevice(void *hCMFormService, void *hCMRestoreDevice);
    void sqlServerRestoreFormClearRestorePlanSelections(void *hCMFormService);
    QString sqlServerRestoreFormObtainRestoreSQLs(void *hCMFormService);
    void sqlServerRestoreFormPrepareStart(void *hCMFormService);
    void runDebugger(void *hCMFormService);
    void startDebugSession(void *hCMFormService);
    void endDebugSession(void *hCMFormService);
    bool continueDebgging(void *hCMFormService);
    bool terminateDebugging(void *hCMFormService);
    bool stepOver(void *hCMFormService);
    bool stepInto(void *hCMFormService);
    bool stepOut(void *hCMFormService);
    bool stepEnd(void *hCMFormService);
    bool addVariableToWatchList(void *hCMFormService, const QString &variableName);
    bool removeVariableFromWatchList(void *hCMFormService, const QString &variableName);
    bool addBreakPoint(void *hCMFormService, qint32 lineNumber);
    bool removeBreakPoint(void *hCMFormService, void *hIdentifier, qint32 lineNumber);
    bool enableBreakPoint(void *hCMFormService, void *hIdentifier, qint32 lineNumber);
    bool disableBreakPoint(void *hCMFormService, void *hIdentifier, qint32 lineNumber);
    bool setVariableValue(void *hCMFormService, void *hIdentifier, const QString &variableName, const QString &value);
    bool jumpToBreakPoint(void *hCMFormService, void *hIdentifier);
    qint32 getLineNumberOffset(void *hCMFormService);
    bool debuggerFormFetch(void *hFormService, void *hObject);
    void runQuery(void *hCMFormService);
    void explainQuery(void *hCMFormService);
    void postAllAfterExecute(void *hCMFormService, void *hDataset);
    void updatePageAfterExecute(void *hCMFormService, void *hDataset, qint64 page);
    void updateUseLimitAfterExecute(void *hCMFormService, void *hDataset, bool useLimit, qint64 limit);
    void updateLimitNumberAfterExecute(void *hCMFormService, void *hDataset, qint64 limit);
    void previousPageAfterExecute(void *hCMFormService, void *hDataset);
    void nextPageAfterExecute(void *hCMFormService, void *hDataset);
    void firstPageAfterExecute(void *hCMFormService, void *hDataset);
    void lastPageAfterExecute(void *hCMFormService, void *hDataset);
    void previousRowAfterExecute(void *hCMFormService, void *hDataset);
    void nextRowAfterExecute(void *hCMFormService, void *hDataset);
    void firstRowAfterExecute(void *hCMFormService, void *hDataset);
    void lastRowAfterExecute(void *hCMFormService, void *hDataset);
    void updateRowAfterExecute(void *hCMFormService, void *hDataset, qint32 row);
    void updateDataProfilingModeAfterExecute(void *hCMFormService, void *hDataset, bool dataProfilingMode);
    void pinResultAfterExecute(void *hCMFormService, void *resultMap);
    void unpinResultAfterExecute(void *hCMFormService, void *resultMap);
    void queryFormSetDiagramsDarkMode(void *hCMFormService, bool IsDarkMode);
    void queryFormPrintDiagram(void *hCMFormService, void *explainMap, const QString &path);
    void queryFormSearchNode(void *hCMFormService, void *explainMap, const QString &searchString);
    void queryFormFilterNodeType(void *hCMFormService, void *explainMap, const QString &nodeTypes);
    void queryFormSetDiagramHighCostThreshold(void *hCMFormService, void *explainMap, double highCostThreshold);
    void queryFormSetOverlayPanelWidth(void *hCMFormService, void *explainMap, qint32 overlayPanelWidth);
    void queryFormNextSearchResultInDiagram(void *hCMFormService, void *explainMap, bool backward);
    void queryFormDeselectInDiagram(void *hCMFormService, void *explainMap);
    void maintainFormExecute(void *hCMFormService);
    void maintainFormFetchRowsCount(void *hCMFormService);
    void *maintainFormObtainObjectMaintainerRef(void *hCMFormService);
    void maintainActionFormPrepare(void *hCMFormService, void *hCMObject);
    bool maintainActionFormFetch(void *hCMFormService);
    void *maintainActionFormObtainControlService(void *hCMFormService);
    void *maintainActionFormConstructAction(void *hCMFormService);
    QString automationFormCopyMailSettings(void *hCMFormService);
    void automationFormPasteMailSettings(void *hCMFormService, const QString &src);
    bool automationFormSendTestMail(void *hCMFormService);
    bool automationFormStartBatchJob(void *hCMFormService);
    bool automationFormSetTaskSchedule(void *hCMFormService);
    bool automationFormDeleteTaskSchedule(void *hCMFormService);
    void *automationFormAddJobToSelectedJobs(void *hCMFormService, void *jobInfo, qint32 index);
    void automationFormDeleteJobInSelectedJobs(void *hCMFormService, void *jobInfo);
    void automationFormReorderJobInSelectedJobs(void *hCMFormService, void *jobInfo, qint32 direction);
    void automationFormSetJobExtraParam(void *hCMFormService, void *jobInfo, const QString &paramKey, const QString &paramValue);
    void automationFormClearJobExtraParams(void *hCMFormService, void *jobInfo);
    QString automationFormGetJobExtraParamValueByKey(void *hCMFormService, void *jobInfo, const QString &paramKey);
    bool automationFormShouldSetupJobParameterControls(void *hCMFormService, void *jobInfo);
    void *automationFormObtainJobParameterControls(void *hCMFormService, void *jobInfo);
    bool automationFormApplyJobParameterControlsToJobInfo(void *hCMFormService, void *jobInfo);
    bool automationFormIsSupportUseAttachment(void *hCMFormService, void *jobInfo);
    void automationFormUpdateUseAttachment(void *hCMFormService, void *jobInfo, bool useAttachment);
    void automationFormToggleUseAttachment(void *hCMFormService, void *jobInfo);
    void automationFormEnableHistory(void *hCMFormService);
    bool consoleFormParseCommandAndVerifyRunnable(void *hCMFormService, const QString &command);
    void consoleFormRun(void *hCMFormService);
    void consoleFormStop(void *hCMFormService);
    QString consoleFormOtainCurrentPrefix(void *hCMFormService);
    QString consoleFormObtainCurrentHistoryMsg(void *hCMFormService);
    QString consoleFormObtainPreviousHistoryMsg(void *hCMFormService, bool changeCurrentIndex);
    QString consoleFormObtainNextHistoryMsg(void *hCMFormService, bool changeCurrentIndex);
    QString consoleFormObtainFirstHistoryMsg(void *hCMFormService, bool changeCurrentIndex);
    QString consoleFormObtainLastHistoryMsg(void *hCMFormService, bool changeCurrentIndex);
    QString consoleObtainConnectionString(void *hCMBase);
    void serverMonitorAddMonitoringServer(void *hCMFormService, void *hCMBase, const QString &host, qint32 port);
    void serverMonitorRemoveMonitoringServer(void *hCMFormService, void *hCMBase, const QString &host, qint32 port);
    void serverMonitorStartProcessList(void *hCMFormService);
    void serverMonitorStopProcessList(void *hCMFormService);
    void serverMonitorRefreshProcessList(void *hCMFormService);
    void *serverMonitorObtainProcessList(void *hCMFormService);
    void serverMonitorRefreshStatus(void *hCMFormService);
    void *serverMonitorObtainStatus(void *hCMFormService, const QString &filterStr);
    void serverMonitorRefreshVariables(void *hCMFormService);
    void *serverMonitorObtainVariables(void *hCMFormService, const QString &filterStr);
    void serverMonitorSetVariable(void *hCMFormService, const QString &serverName, const QString &variableName, const QString &variableValue);
    void serverMonitorRefreshCluster(void *hCMFormService);
    void *serverMonitorObtainCluster(void *hCMFormService, const QString &filterStr);
    void serverMonitorEndProcess(void *hCMFormService, const QString &serverName, const QString &processID, const QString &serial);
    void serverMonitorAddOnTopProcess(void *hCMFormService, const QString &serverName, const QString &processID);
    void serverMonitorCancelOnTopProcess(void *hCMFormService, const QString &serverName, const QString &processID);
    void serverMonitorCancelAllOnTopProcess(void *hCMFormService);
    qint32 serverMonitorGetNumberOfOnTopProcess(void *hCMFormService);
    void commandMonitorStart(void *hCMFormService, void *hCMServer);
    void commandMonitorStop(void *hCMFormService, void *hCMServer);
    bool commandMonitorIsRunning(void *hCMFormService, void *hCMServer);
    bool firewallRuleFormSetFirewallRule(void *hCMFormService, void *hCMBase, const QString &ruleName, const QString &startIPAddress, const QString &endIPAddress);
    bool firewallRuleFormDeleteFirewallRule(void *hCMFormService, void *hCMBase, const QString &ruleName);
    void *datapumpExportFormGetCMDataPump(void *hCMFormService);
    QString datapumpExportFormObtainPreviewSQL(void *hCMFormService);
    void datapumpExportFormStartDataPump(void *hCMFormService);
    void datapumpExportFormStartProgress(void *hCMFormService);
    void datapumpExportFormStopDataPump(void *hCMFormService);
    void datapumpExportFormStopProgress(void *hCMFormService);
    void *datapumpImportFormGetCMDataPump(void *hCMFormService);
    QString datapumpImportFormObtainPreviewSQL(void *hCMFormService);
    void datapumpImportFormStartDataPump(void *hCMFormService);
    void datapumpImportFormStartProgress(void *hCMFormService);
    void datapumpImportFormStopDataPump(void *hCMFormService);
    void datapumpImportFormStopProgress(void *hCMFormService);
    void materializedViewLogOpenLogTable(void *hCMObject);
    bool viewMasterTable(void *hCMObject);
    void *openSQLiteDatabaseFile(const QString &filePath);
    void gridfsFormPrepare(void *hCMFormService, void *hCMBase);
    void gridfsFormFetchLock(void *hCMFormService);
    void gridfsFormFetchUnlock(void *hCMFormService);
    void gridfsFormRefresh(void *hCMFormService);
    void gridfsFormFirstPage(void *hCMFormService);
    void gridfsFormLastPage(void *hCMFormService);
    void gridfsFormNextPage(void *hCMFormService);
    void gridfsFormPreviousPage(void *hCMFormService);
    void gridfsFormUpdatePage(void *hCMFormService, qint32 page);
    void gridfsFormUpdateLimitRecord(void *hCMFormService, bool useLimit, qint32 limit);
    void gridfsFormSortAsc(void *hCMFormService, qint32 gridFileProperty);
    void gridfsFormSortDesc(void *hCMFormService, qint32 gridFileProperty);
    void gridfsFormSortClear(void *hCMFormService);
    void gridfsFormApplyFilter(void *hCMFormService);
    void gridfsFormClearFilter(void *hCMFormService);
    qint32 gridfsFormDownloadFile(void *hCMFormService, const QString &fileID, const QString &fileName, const QString &contentType, qint64 fileLength, const QString &savePath);
    qint32 gridfsFormRestart(void *hCMFormService, void *hCMBase);
    void gridfsFormRemoveFromList(void *hCMFormService, void *hCMBase);
    QString gridfsFormGetModifiedPath(void *hCMFormService, const QString &gridFilePath, const QString &gridFileContentType);
    qint32 gridfsFormUpdateFileName(void *hCMFormService, const QString &fileID, const QString &fileName);
    qint32 gridfsFormUpdateFileContentType(void *hCMFormService, const QString &fileID, const QString &contentType);
    qint32 gridfsFormUpdateFileAlias(void *hCMFormService, const QString &fileID, const QString &alias);
    qint32 gridfsFormUpdateFileMetaData(void *hCMFormService, const QString &fileID, const QString &metaData);
    QString gridfsFormOpenFile(void *hCMFormService, const QString &fileID, const QString &fileName, const QString &contentType);
    QString gridfsFormPreviewFile(void *hCMFormService, const QString &fileID, const QString &fileName, const QString &contentType);
    void gridfsFormSaveAsFile(void *hCMFormService, const QString &fileID, const QString &fileName, const QString &contentType, const QString &userInputPath);
    void gridfsFormResumeAll(void *hCMFormService);
    void gridfsFormCancelAll(void *hCMFormService);
    void gridfsFormPauseAll(void *hCMFormService);
    void gridfsFormClearProgressListAllFinished(void *hCMFormService);
    bool gridfsFormCanClose(void *hCMFormService);
    void gridfsFormForceClose(void *hCMFormService);
    void mapReduceFormPreview(void *hCMFormService, qint32 stage);
    void mapReduceFormPreviewStop(void *hCMFormService);
    void mapReduceFormPreviewResetAll(void *hCMFormService);
    bool mapReduceFormConvertQueryToFilters(void *hCMFormService);
    bool mapReduceFormConvertSortToSortFields(void *hCMFormService);
    void *mongoDumpFormObtainFlowControllerCSRef(void *hCMFormService);
    void prepareMongoDumpForm(void *hCMFormService, void *hCMBase);
    void *mongoRestoreFormObtainFlowControllerCSRef(void *hCMFormService);
    void prepareMongoRestoreForm(void *hCMFormService, void *hCMBase);
    void *mongoImportFormObtainFlowControllerCSRef(void *hCMFormService);
    void prepareMongoImportForm(void *hCMFormService, void *hCMBase);
    void *mongoExportFormObtainFlowControllerCSRef(void *hCMFormService);
    void prepareMongoExportForm(void *hCMFormService, void *hCMBase);
    void mongoExportFormApplyFiltersToQuery(void *hCMFormService);
    void mongoExportFormApplySortsToSort(void *hCMFormService);
    bool mongoExportFormConvertQueryToFilters(void *hCMFormService);
    bool mongoExportFormConvertSortToSorts(void *hCMFormService);
    void *redisPubSubFormObtainRedisPubSubCMRef(void *hCMFormService);
    void prepareRedisPubSubForm(void *hCMFormService, void *hCMHolder);
    bool redisPubSubStartPubSubMode(void *hCMFormService, bool start);
    bool redisPubSubSaveArchive(void *hCMFormService, const QString &name);
    void redisPubSubClear(void *hCMFormService);
    void *schemaAnalysisFormObtainSchemaVisualizerRef(void *hCMFormService);
    void *schemaAnalysisFormObtainFlowControllerCSRef(void *hCMFormService);
    void schemaAnalysisFormInitVisualizer(void *hCMFormService);
    void schemaAnalysisFormFinalizeVisualizer(void *hCMFormService);
    bool schemaAnalysisFormAnalyzeObjectSchema(void *hCMFormService, void *hCMBase);
    void schemaAnalysisFormShowAnalyzedSchemaScene(void *hCMFormService);
    void schemaAnalysisFormShowSchemaScene(void *hCMFormService, void *hCSSchemaScene);
    libkorInterface::TCMAggregateBuilderAssignStatus aggregateBuilderFormAssignAggregateInfo(void *hCMFormService, const QString &script);
    void *modelExportObtainFlowController(void *hCMFormService);
    void modelExportClearExportObjects(void *hCMFormService);
    void modelExportAddExportObject(void *hCMFormService, void *hExportObject);
    void modelExportVerifySupportOptions(void *hCMFormService);
    void modelExportPrepareStart(void *hCMFormService);
    void *modelWorkspaceFormUpdateModelWorkspaceFormWithModelWorkspace(void *hCMFormService, void *hModelWorkspace);
    bool modelWorkspaceFormSetWorkspaceObjectName(void *hCMFormService, void *hModelWorkspaceObject, const QString &name);
    void modelWorkspaceFormRecordDesignTabHistory(void *hCMFormService, void *hObject);
    void modelWorkspaceFormRecordClosedDesignTab(void *hCMFormService, void *hObject);
    void modelWorkspaceFormRemoveObjectFromTabHistories(void *hCMFormService, void *hObject);
    void modelWorkspaceFormClearClosedDesignTabHistory(void *hCMFormService);
    void modelWorkspaceFormClearDesignTabHistory(void *hCMFormService);
    void modelWorkspaceFormSaveDesignTabHistory(void *hCMFormService);
    void modelWorkspaceFormLoadDesignTabHistory(void *hCMFormService);
    void *modelWorkspaceFormPopNextAvailableClosedDesignTab(void *hCMFormService);
    bool modelWorkspaceFormHasClosedDesignTabs(void *hCMFormService);
    void modelWorkspaceFormCancelReverseFromSchema(void *hCMFormService);
    bool modelWorkspaceFormAfterSaveModelObject(void *hCMFormService, void *hModelWorkspaceModel, void *hOldObject, void *hNewObject);
    bool modelWorkspaceFormRenameModelObject(void *hCMFormService, void *hModelWorkspaceModel, void *hObject, const QString &name);
    bool modelWorkspaceFormDuplicateModelObject(void *hCMFormService, void *hModelWorkspaceModel, void *hObject);
    bool modelWorkspaceFormRefreshProperties(void *hCMFormService, void *hModelWorkspaceModel, void *hObject);
    QString modelWorkspaceFormApplyNamingStandard(void *hCMFormService, void *hModelWorkspaceModel, void *hObject, const QString &name);
    bool modelWorkspaceFormImportSQLToNewModelWorkspace(void *hCMFormService, libkorInterface::TCCConnType connType, const QString &importSQL);
    void modelWorkspaceFormCancelImportSQLToNewModelWorkspace(void *hCMFormService);
    void *modelWorkspaceFormObtainModelByModelObject(void *hCMFormService, void *hObject);
    bool modelWorkspaceFormIsLegacyWorkspaceFile(void *hCMFormService);
    void modelWorkspaceFormPrepareShortcutVariant(void *hCMFormService, void *hModelWorkspaceObject);
    void modelWorkspaceFormOpenWorkspaceQuickSearch(void *hCMFormService);
    bool modelWorkspaceFormOpenModelDesign(void *hCMFormService, void *hModelWorkspaceModel);
    qint32 modelWorkspaceFormAddTableField(void *hCMFormService, void *hTableFieldHandle, qint32 hRow);
    qint32 modelWorkspaceFormInsertTableField(void *hCMFormService, void *hTableFieldHandle, qint32 hRow);
    void modelWorkspaceFormRemoveTableField(void *hCMFormService, void *hTableFieldHandle, qint32 hRow);
    void modelWorkspaceFormMoveUpTableField(void *hCMFormService, void *hTableFieldHandle, qint32 hRow);
    void modelWorkspaceFormMoveDownTableField(void *hCMFormService, void *hTableFieldHandle, qint32 hRow);
    bool modelWorkspaceFormIsExpandableTableField(void *hCMFormService, void *hTableFieldHandle);
    void modelWorkspaceFormExpandOrCollapseTableField(void *hCMFormService, void *hDocumentHandle, void *hTableFieldHandle, bool hExpanded);
    void modelWorkspaceFormChangeTableFieldType(void *hCMFormService, void *hTableHandle, void *hTableFieldHandle, const QString &hType, bool hIsUserDefinedType);
    libkorInterface::TCMModelWorkspaceModelTableDimensionalRoleType modelWorkspaceFormTableDimensionalRoleType(void *hCMFormService, void *hTableHandle);
    libkorInterface::TCMModelWorkspaceModelTableDataVaultComponentType modelWorkspaceFormTableDataVaultComponentType(void *hCMFormService, void *hTableHandle);
    void modelWorkspaceFormEndBulkEditModelObjects(void *hCMFormService, void *hModelWorkspaceModel, void *hBulkEditObject, bool apply);
    void *modelWorkspaceFormBulkEditObtainSourceField(void *hCMFormService, void *hModelWorkspaceModel, void *hBulkEditField);
    void *modelWorkspaceFormBulkEditObtainTableFromField(void *hCMFormService, void *hModelWorkspaceModel, void *hField);
    void modelWorkspaceFormBulkEditSelectFieldsWithMatchingProperty(void *hCMFormService, void *hModelWorkspaceModel, void *hField, qint32 hFieldProperty, bool hSelected, bool hExclusive);
    bool modelWorkspaceFormBulkEditGetFieldIsPrimaryKey(void *hCMFormService, void *hModelWorkspaceModel, void *hField);
    qint32 modelWorkspaceFormBulkEditObtainModifiedFieldCount(void *hCMFormService, void *hModelWorkspaceModel);
    void modelWorkspaceFormRemoveModelTableChild(void *hCMFormService, void *hModelWorkspaceModel, void *hTableChildHandle);
    void modelWorkspaceFormRenameModelTableChild(void *hCMFormService, void *hModelWorkspaceModel, void *hTableChildHandle, const QString &newName);
    void modelWorkspaceFormPrepareNamingStandard(void *hCMFormService, void *hModelWorkspaceNamingStandard);
    void modelWorkspaceFormSaveNamingStandard(void *hCMFormService, void *hModelWorkspaceNamingStandard);
    void modelWorkspaceFormPrepareGlossary(void *hCMFormService, void *hModelWorkspaceGlossary);
    void modelWorkspaceFormExportGlossary(void *hCMFormService, void *hModelWorkspaceGlossary, const QString &filePath);
    void modelWorkspaceFormImportGlossary(void *hCMFormService, void *hModelWorkspaceGlossary, const QString &filePath);
    void modelWorkspaceFormAddGlossaryWord(void *hCMFormService, void *hModelWorkspaceGlossary);
    void modelWorkspaceFormInsertGlossaryWord(void *hCMFormService, void *hModelWorkspaceGlossary);
    void modelWorkspaceFormDeleteGlossaryWord(void *hCMFormService, void *hModelWorkspaceGlossary);
    void modelWorkspaceFormMoveUpGlossaryWord(void *hCMFormService, void *hModelWorkspaceGlossary);
    void modelWorkspaceFormMoveDownGlossaryWord(void *hCMFormService, void *hModelWorkspaceGlossary);
    void modelWorkspaceFormSaveGlossary(void *hCMFormService, void *hModelWorkspaceGlossary);
    void modelWorkspaceFormSetCurrentModelForAddObject(void *hCMFormService, void *hModelWorkspaceDiagram, void *hModelWorkspaceModel);
    bool modelWorkspaceFormAddModelObjectForAddObject(void *hCMFormService, void *hModelWorkspaceDiagram, void *hObject);
    void modelWorkspaceFormRemoveModelObjectForAddObject(void *hCMFormService, void *hModelWorkspaceDiagram, void *hObject);
    void modelWorkspaceFormPrepareAsERDiagram(void *hCMFormService);
    void *modelWorkspaceFormObtainMVContext(void *hCMFormService);
    void *modelWorkspaceFormObtainMVDiagram(void *hCMFormService, void *hModelWorkspaceDiagram);
    void modelWorkspaceFormSaveDiagramView(void *hCMFormService, void *hModelWorkspaceObject, void *vfControl);
    void modelWorkspaceFormRestoreDiagramView(void *hCMFormService, void *hModelWorkspaceObject, void *vfControl);
    bool modelWorkspaceFormAfterSaveDataDictionary(void *hCMFormService, void *hOldObject, void *hNewObject);
    QString modelWorkspaceFormObtainNewWorkspaceObjectName(void *hCMFormService, libkorInterface::TCMObjectType objectType);
    QString modelWorkspaceFormObtainAvailableWorkspaceModelNameByInfo(void *hCMFormService, libkorInterface::TCCConnType connType, qint32 serverVersion, qint32 serviceProvider);
    QString modelWorkspaceFormObtainModelWorkspaceHashedPath(void *hCMFormService);
    QString modelWorkspaceFormObtainSnapshotPath(void *hCMFormService, void *hModelWorkspaceObject);
    void modelWorkspaceFormResetUndoRedo(void *hCMFormService);
    bool modelWorkspaceFormUndo(void *hCMFormService);
    bool modelWorkspaceFormRedo(void *hCMFormService);
    void modelWorkspaceFormBeginUndoSession(void *hCMFormService);
    void modelWorkspaceFormEndUndoSession(void *hCMFormService);
    void modelWorkspaceFormNotifyActionBegin(void *hCMFormService);
    void modelWorkspaceFormNotifyActionDone(void *hCMFormService);
    void modelWorkspaceImportFromDatabaseFormSetImportFromDatabaseType(void *hCMFormService, qint32 useCaseType);
    void modelWorkspaceImportFromDatabaseFormSetSrcServer(void *hCMFormService, void *hServer);
    void modelWorkspaceImportFromDatabaseFormSetSrcCatalog(void *hCMFormService, void *hCatalog);
    void modelWorkspaceImportFromDatabaseFormSetSrcSchema(void *hCMFormService, void *hSchema);
    void modelWorkspaceImportFromDatabaseFormSetSrcModelWorkspaceModel(void *hCMFormService, void *hTrgModelWorkspaceModel);
    void modelWorkspaceImportFromDatabaseFormSetTrgModelWorkspace(void *hCMFormService, void *hModelWorkspace);
    void modelWorkspaceImportFromDatabaseFormSetTrgModelWorkspaceModel(void *hCMFormService, void *hTrgModelWorkspaceModel);
    void modelWorkspaceImportFromDatabaseFormSetTrgCatalog(void *hCMFormService, void *hCatalog, const QString &hTrgToNewCatalogName);
    void modelWorkspaceImportFromDatabaseFormSetTrgSchema(void *hCMFormService, void *hSchema, const QString &hTrgToNewSchemaName);
    void modelWorkspaceImportFromDatabaseFormSetTrgModelNewName(void *hCMFormService, const QString &newName);
    void modelWorkspaceImportFromDatabaseFormSetIsConvertToHybrid(void *hCMFormService, bool isHybrid);
    void modelWorkspaceImportFromDatabaseFormSetTrgModelConnType(void *hCMFormService, libkorInterface::TCCConnType connType);
    void modelWorkspaceImportFromDatabaseFormSetTrgModelVersion(void *hCMFormService, qint32 version);
    void modelWorkspaceImportFromDatabaseFormSetTrgModelModelingMethod(void *hCMFormService, qint32 modelingMethod);
    void modelWorkspaceImportFromDatabaseFormSetTrgModelServiceProvider(void *hCMFormService, qint32 serviceProvider);
    void modelWorkspaceImportFromDatabaseFormSetIsImportToDiagram(void *hCMFormService, bool hIsImportToDiagram);
    void modelWorkspaceImportFromDatabaseFormSetIsConvertRelatedDiagram(void *hCMFormService, bool hIsConvertRelatedDiagram);
    void modelWorkspaceImportFromDatabaseFormSetTrgModelWorkspaceDiagram(void *hCMFormService, void *hModelWorkspaceDiagram);
    bool modelWorkspaceImportFromDatabaseFormImportObjects(void *hCMFormService);
    bool modelWorkspaceImportFromDatabaseFormConvertObjects(void *hCMFormService);
    void modelWorkspaceImportFromDatabaseFormCancelImportFromDatabase(void *hCMFormService);
    void *compareModelWorkspaceFormObtainCompareFlowControllerCSRef(void *hCMFormService);
    void compareModelWorkspaceFormCompareModelWorkspaceWithPair(void *hCMFormService);
    void compareModelWorkspaceFormCompareModelWorkspace(void *hCMFormService);
    void compareModelWorkspaceFormUpdateCheckedState(void *hCMFormService, void *displayInfo, void *childResult, bool checked);
    void compareModelWorkspaceFormUpdateCompareModelWorkspaceResultCheckState(void *hCMFormService, void *modelResult, void *childResult, qint32 checked);
    qint32 compareModelWorkspaceFormGetSelectedObjectCount(void *hCMFormService, void *childResult);
    void compareModelWorkspaceFormCustomMapping(void *hCMFormService, void *childResult, void *schema);
    void compareModelWorkspaceFormCustomMappingForModel(void *hCMFormService, void *modelResult, void *model);
    void compareModelWorkspaceFormSyncModelWorkspace(void *hCMFormService);
    void *modelWorkspaceImportObtainFlowControllerCSRef(void *hCMFormService);
    void modelImportVerifySupportOptions(void *hCMFormService);
    void modelWorkspaceImportPrepareStart(void *hCMFormService);
    void modelImportSetTrgModelWorkspaceDiagram(void *hCMFormService, void *hModelWorkspaceDiagram);
    bool modelWorkspaceImportConvertAndImportObjects(void *hCMFormService);

protected:
    // setupContext with the given parameters in place of the command line.
    bool setupContextWithParameters(bool isBackgroundCommand, bool isFirstInstance, const QStringList &parameters);
};

// The facade; nil before start-up makes it and after shut-down frees it.
extern TCCZelmora *CoreFacade;

// The routine a list-filling entry calls once per item, during the call, on
// the calling thread: nothing for a nil list; otherwise the UTF-8 text (nil
// counting as empty), decoded, goes to the list's AddObject with object.
void CCStringListAddCallback(void *list, const char *text, void *object);

// The routines the member calls hand to the core library: each appends one
// record, its texts decoded (nil as empty), to the QList of records behind
// list.
void CCCloudProjectMemberCandidateInfoAddCallback(void *list, const char *userUUID, const char *userID,
                                                  const char *firstName, const char *lastName,
                                                  const char *avatarImagePath);
void CCCloudProjectMemberInfoAddCallback(void *list, const char *userUUID, std::int32_t rights, const char *userID,
                                         const char *firstName, const char *lastName, const char *avatarImagePath,
                                         unsigned char isRegistered, unsigned char isUserInfoFetched);
