// What the charts workspace entries do, one routine per entry, over the
// workspace of a form service (WorkspaceService.h). A nil or foreign handle
// changes nothing and answers false, nil, zero or an empty text.
#pragma once

#include "WorkspaceService.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korlib::workspace::ops {

using Service = WorkspaceService;

// ---- The workspace as a whole
void prepareClose(Service &ws, bool &needSave, bool &canClose);
void prepareSampleFileSource(Service &ws);
// Whether path is the sample workspace file that prepareSampleFileSource
// opens.
bool isSampleFile(Service &ws, const std::string &path);
// The criteria lists of a data source (filters, sorts, projections) or of a
// chart (data filters, display filters, sorts); none for anything else.
std::vector<void *> criteriaListsOf(Service &ws, void *object);
// The same for an object known to be a top-level one of the workspace, for
// a pass over all of them; the caller holds the store's lock.
std::vector<void *> criteriaListsOfLocked(const KorObject &top);
bool hasPendingChanges(Service &ws, void *object);
bool hasCriteriaPendingChanges(Service &ws, void *object, void *criteria);
bool discardPendingChanges(Service &ws, void *object);
bool applyChanges(Service &ws, void *object);
bool refreshData(Service &ws, void *object);
bool closeObjectDesign(Service &ws, void *object);
bool closeAllObjectDesigns(Service &ws, void *except);
bool deleteObjects(Service &ws, const std::vector<void *> &objects, const std::vector<void *> &showing);
bool areCopyable(Service &ws, const std::vector<void *> &objects);
void duplicateObjects(Service &ws, const std::vector<void *> &objects);

// ---- Data sources
bool openDataSourceDesign(Service &ws, void *dataSource);
bool addDataSourceWithLinks(Service &ws, const std::string &name, const std::vector<void *> &servers,
                            void **dataSource);
bool duplicateDataSource(Service &ws, void *dataSource, bool openAfterDuplicated);
std::string newDataSourceName(Service &ws);
bool setDataSourceName(Service &ws, void *dataSource, const std::string &name);
bool isDataSourceNameAvailable(Service &ws, const std::string &name);
bool deleteDataSources(Service &ws, const std::vector<void *> &dataSources);
bool isDataSourceDeleted(Service &ws, void *dataSource);
bool updateDataSourceMode(Service &ws, void *dataSource, bool archive);

// ---- Source connections
std::vector<SourceServer> sourceServers(Service &ws, void *dataSource);
bool addLinkServers(Service &ws, void *dataSource, const std::vector<void *> &servers);
bool removeSourceServer(Service &ws, void *dataSource, void *server);
void *prepareImportServer(Service &ws, std::uint32_t connType, std::int32_t serviceProvider);
void prepareExistingImportServer(Service &ws, void *server);
void reprepareImportServer(Service &ws, void *reference, void *importServer);
bool validateImportServer(Service &ws, void *dataSource, void *importServer);
void cancelImportServer(Service &ws, void *server);
bool addDataSourceWithImportServer(Service &ws, const std::string &name, void *importServer, void **dataSource);
bool addImportServerToDataSource(Service &ws, void *dataSource, void *server);
bool editImportServer(Service &ws, void *dataSource);
bool convertLinkedServer(Service &ws, void *dataSource, void *server);
bool isSourceServerEditable(Service &ws, void *dataSource, void *server);
bool isSourceServerInUse(Service &ws, void *dataSource, void *server);
bool isSourceServerPasswordChangeable(Service &ws, void *dataSource, void *server);
void *prepareDuplicateServer(Service &ws, void *server);
void finishDuplicateServer(Service &ws, void *copy);
bool createServerInProject(Service &ws, void *dataSource, void *server);
bool replaceSourceServer(Service &ws, void *dataSource, void *source, void *replacement);

// A new, empty data source named name, not yet in the workspace.
std::shared_ptr<KorObject> makeDataSource(Service &ws, const std::string &name);

// ---- Imported files (ImportFiles.cpp)
// A file, or an ODBC source, becomes a source of a data source by importing
// it into a SQLite database of its own: the data source's file server. A
// session carries the import wizard's form service, whose import writes
// into a new file server; for fileServer (a re-import) the new database
// replaces that server's when the session ends.
bool prepareImportFile(Service &ws, void *fileServer, void **session);
// Ends the session, deletes its form service and the database it made.
void cancelImportFile(Service &ws, void *session);
// Run the session's import and put its file server into a new data source
// (whose node is the first imported table), into dataSource, or in place of
// the database of fileServer. False, after telling why, when the import
// fails; the session then stays open, so the user can change it or cancel.
bool addDataSourceWithImportFile(Service &ws, const std::string &name, void *session, void **dataSource);
bool addImportFileToDataSource(Service &ws, void *dataSource, void *session);
bool updateImportFileInDataSource(Service &ws, void *dataSource, void *fileServer, void *session);
// Imports another file into the imported-file connection of the data source
// as its file was imported, under the same table name, so that the data
// source reads the new file's rows. Only a file of one table can take the
// place of a file of one table; false after telling why.
bool changeLinkedFilePath(Service &ws, void *dataSource, void *fileServer, const std::string &path);
// Data-structure settings (WorkspaceSettingOperations.cpp): a working copy
// for a MongoDB collection or node; nil (and true) for a source of fixed
// columns.
bool prepareSettingWithObject(Service &ws, void *dataSource, void *object, void **setting);
bool prepareSettingWithNode(Service &ws, void *dataSource, void *node, void **setting);
// Where a node of a MongoDB connection is edited: the database of that name
// under server, listed first when the connection has not listed its
// databases yet; server itself when it has none of that name.
void *listedDatabaseHolder(const void *context, void *server, const std::string &database);
// Recomputes the copy's fields and preview from a sample of the documents;
// false (after saying why) when they could not be read.
bool updateSetting(Service &ws, void *setting);
// The distinct values of one flattened field in a sample of the documents,
// sorted, as the preview shows them; none when they cannot be read.
std::vector<std::string> settingFieldValues(Service &ws, void *setting, const std::string &fieldName);
bool endSetting(Service &ws, void *setting, bool keep);
// Adds a typed field path (refused with a message when it is not a plain
// field path) or takes a field out; false when nothing changed.
bool editSettingField(Service &ws, void *dataSource, void *setting, const std::string &fieldName, bool add);
// What a node keeps of the working copy: a new setting object under node.
std::shared_ptr<KorObject> storedSetting(Service &ws, void *setting, KorObject *node);
// Stores the working copy in a node of the data source, whose columns
// follow the enabled fields.
bool updateNodeSetting(Service &ws, void *dataSource, void *node, void *setting);
// An aggregation-pipeline node reads the documents its pipeline gives over
// a collection of a MongoDB connection.
struct PipelineNodeSource {
    void *holder = nullptr; // the connection, or a database of it
    std::string database;
    std::string collection;
    std::string pipeline; // JSON array of stage documents
    std::string options;  // the run options, a JSON document; empty for none
};
// The documents a pipeline node's columns are found in.
inline constexpr std::uint64_t PipelineSampleDocuments = 1000;
// Adds a node named name, or gives node a new pipeline; its columns are the
// fields of the documents the pipeline gives. False after telling why when
// the pipeline cannot be run.
bool addPipelineNode(Service &ws, void *dataSource, const PipelineNodeSource &source, const std::string &name);
bool updatePipelineNode(Service &ws, void *dataSource, void *node, const PipelineNodeSource &source);
// What a pipeline node reads, and the connection object it reads through.
bool pipelineOfNode(Service &ws, void *dataSource, void *node, void *&server, PipelineNodeSource &source);

// ---- Join trees
bool addTableNode(Service &ws, void *dataSource, void *object, void *setting);
// A node of table in schema of server, a connection of the data source.
bool addServerTableNode(Service &ws, void *dataSource, void *server, const std::string &schema,
                        const std::string &table);
std::string availableNodeName(Service &ws, void *dataSource, std::uint32_t nodeType);
bool isNodeNameAvailable(Service &ws, void *dataSource, const std::string &name);
bool addQueryNode(Service &ws, void *dataSource, void *holder, const std::string &name, const std::string &sql);
bool updateQueryNode(Service &ws, void *dataSource, void *node, const std::string &name, const std::string &sql);
// Whether sql can stand as the query of a node on the connection holder
// belongs to: checked as a query node is, one statement that only reads,
// never run for its effects; false with why fit to show.
bool isUsableQuery(void *holder, const std::string &sql, std::string &error);
bool removeNode(Service &ws, void *dataSource, void *node);
bool renameNode(Service &ws, void *dataSource, void *node, const std::string &name);
bool nodeInfo(Service &ws, void *dataSource, void *node, void *&holder, std::string &name, std::string &sql);
bool addNodeJoin(Service &ws, void *dataSource, void *sourceNode, void *targetNode);
void *newJoin(const void *context);
bool updateNodeJoin(Service &ws, void *dataSource, void *oldJoin, void *newJoin);
bool removeNodeJoin(Service &ws, void *dataSource, void *join);
bool clearJoinTree(Service &ws, void *dataSource);
std::uint32_t nodeCount(Service &ws, void *dataSource);

// ---- Fields
void *chartField(Service &ws, void *dataSource, const std::string &fullDisplayName);
void *customField(Service &ws, void *dataSource, const std::string &uuid);
// type: the custom field's TCMObjectType.
void *addCustomField(Service &ws, void *dataSource, std::uint32_t type, const std::string &appending,
                     const std::vector<std::string> &depending);
void *editCustomField(Service &ws, void *dataSource, void *field);
bool updateCustomField(Service &ws, void *dataSource, void *copy);
bool cancelCustomField(Service &ws, void *dataSource, void *copy);
bool removeCustomField(Service &ws, void *dataSource, void *field);
// Marks each stored custom field of the data source broken, with why, when
// what it is built from is gone, and sound again when it is back.
void noteBrokenCustomFields(KorObject &dataSource);
void verifyCustomField(Service &ws, void *dataSource, void *copy);
std::vector<std::string> customFieldValues(Service &ws, void *dataSource, void *field);
bool allFields(Service &ws, void *dataSource, void *current, std::uint32_t sortType, std::vector<void *> &fields);
std::string fieldFullName(Service &ws, void *dataSource, void *field);
std::string fieldIdentifier(Service &ws, void *dataSource, void *field);
void fieldSortTypeChanged(Service &ws);
bool setFunctionStar(Service &ws, const std::string &function, bool star);
bool unstarAllFunctions(Service &ws);

// The SQLite database file of a connection object (a data source's source
// connection), or false with why there is none fit to show.
bool databaseOf(void *server, std::string &path, std::string &error);

// ---- Preview and criteria
enum class PageMove { First, Last, Next, Previous };
bool movePreview(Service &ws, void *dataSource, PageMove move);
std::int64_t previewPage(Service &ws, void *dataSource);
std::int64_t previewLimit(Service &ws, void *dataSource);
bool previewUseLimit(Service &ws, void *dataSource);
bool setPreviewPage(Service &ws, void *dataSource, std::int32_t page);
bool setPreviewLimit(Service &ws, void *dataSource, bool useLimit, std::int32_t limit);
std::int64_t lastUpdateTime(Service &ws, void *dataSource);
// which: DataSourceProp::Filters, Sorts or Projections. The edit of the list
// waits to be applied (applyChanges); the rows stay as they are.
void saveCriteria(Service &ws, void *dataSource, std::int32_t which);
// A criteria list as last applied (saved, for a chart's); for one never
// applied, the list without a criterion.
std::optional<forms::ObjectCopy> appliedCriteriaOf(Service &ws, void *list);
// Brings the lists that the rows of dataSource read (as last applied) and
// its mark of waiting edits in step with its lists and their applied states.
void settleAppliedCriteria(Service &ws, KorObject &dataSource);
// Takes what the criteria lists of the data sources hold now as what their
// next edits change them from (after the document was read or restored).
void noteEditedCriteria(Service &ws);
// The same for one list that the service wrote contents into.
void keepEditedCriteria(Service &ws, void *list, const forms::ObjectCopy &contents);
// Takes what the criteria list of target (a data source or chart) holds now
// as saved: one undoable step of target when it differs from the last save.
void recordCriteriaSave(Service &ws, KorObject *target, void *list);
// The rows of dataSource are read from its first page next: other lists
// give other rows, and the page shown before may no longer exist.
void readFromFirstPage(KorObject &dataSource);
// After list of owner (a data source or chart) was changed elsewhere than in
// its editor (an undo, a redo, a discard): "ChartsSQLCriteriaChanged" with
// the list as subject, so that its editors load it again.
void criteriaListChanged(Service &ws, KorObject *owner, void *list);
void embeddedEdit(Service &ws, void *dataSource, bool begin, bool edited);

// Writes the sample workspace to path unless a file is there.
bool writeSampleWorkspace(const std::string &path, std::string &error);

} // namespace korlib::workspace::ops
