// Charts workspace form service: join trees, fields, custom fields, previews
// and criteria.
#include "savedfiles/SavedFiles.h"
#include "KorEntryDecls.h"
#include "KorInterface.h"
#include "forms/FormJson.h"
#include "forms/FormMessages.h"
#include "pipeline/AggregationPipelineForm.h"
#include "resultset/Datasets.h"
#include "store/ObjectStore.h"

#include <mutex>
#include <vector>
#include "workspace/EntrySupport.h"
#include "workspace/WorkspaceKinds.h"
#include "workspace/WorkspaceOperations.h"
#include "workspace/WorkspaceService.h"

using namespace korlib::workspace;
using namespace korlib::workspace::entry;

namespace {
// A change of a data source's join tree is told with the data source as
// subject; the designer reads its diagram again on it.
ZBool treeChanged(const std::shared_ptr<WorkspaceService> &ws, void *dataSource, bool done)
{
    // The operation ran while the arguments were worked out, so the tree is already changed when
    // the designer reads it on this message. A failure posts nothing, which spares the designer
    // from reading an unchanged tree.
    if (done)
        ws->post("ChartsDataSourceJoinTreeChanged", dataSource);
    return flag(done);
}
} // namespace

// Adds a table node from an object and a setting. As in the other entries that change the tree,
// the workspace is tested first because treeChanged posts through it.
extern "C" ZBool kor_chartsWorkspaceFormAddJoinTreeNode(void *context, void *formService, void *dataSource,
                                                        void *object, void *setting)
{
    const auto ws = workspace(context, formService);
    return flag(ws && treeChanged(ws, dataSource, ops::addTableNode(*ws, dataSource, object, setting)));
}

// The data source is checked before a name is worked out, so an unknown one gives no text. The
// name is a proposal for the given node type and adds nothing to the tree.
extern "C" void kor_chartsWorkspaceFormObtainAvailableJoinTreeNodeDisplayName(void *context, void *formService,
                                                                              void *dataSource, std::uint32_t nodeType,
                                                                              char **name)
{
    const auto ws = workspace(context, formService);
    giveText(name, ws && ws->dataSource(dataSource)
                       ? std::optional<std::string>(ops::availableNodeName(*ws, dataSource, nodeType))
                       : std::nullopt);
}

// Availability is judged within one data source, so the same display name may be free in one and
// taken in another.
extern "C" ZBool kor_chartsWorkspaceFormIsJoinTreeNodeNameAvailable(void *context, void *formService,
                                                                    void *dataSource, const char *displayName)
{
    const auto ws = workspace(context, formService);
    return flag(ws && ops::isNodeNameAvailable(*ws, dataSource, text(displayName)));
}

// The holder says where the query runs, and the SQL and the name are taken over as text. Only a
// success makes the designer read the tree again.
extern "C" ZBool kor_chartsWorkspaceFormAddJoinTreeQueryNode(void *context, void *formService, void *dataSource,
                                                             void *holder, const char *displayName, const char *sql)
{
    const auto ws = workspace(context, formService);
    return flag(ws && treeChanged(ws, dataSource, ops::addQueryNode(*ws, dataSource, holder, text(displayName), text(sql))));
}

// Name and SQL are handed over together, so a change to both gives one message and the designer
// reads the tree once.
extern "C" ZBool kor_chartsWorkspaceFormUpdateJoinTreeQueryNode(void *context, void *formService, void *dataSource,
                                                                void *node, const char *newDisplayName,
                                                                const char *newSQL)
{
    const auto ws = workspace(context, formService);
    return flag(ws && treeChanged(ws, dataSource,
                                  ops::updateQueryNode(*ws, dataSource, node, text(newDisplayName), text(newSQL))));
}

// A pipeline is edited as a pipeline file of its own under the connection
// or database it reads; the designer window edits it. The files live as
// long as the library: a node keeps its pipeline once it is saved.
namespace {

// Properties of a pipeline file, as the pipeline designer reads them.
constexpr std::int32_t PipelineCollection = korlib::savedfiles::PipelineFileProp::Collection;
// Holds either the bare stages or a full aggregate command, depending on whether run options have
// to go with them.
constexpr std::int32_t PipelineMQL = korlib::savedfiles::PipelineFileProp::Script;
constexpr std::int32_t PipelineDatabase = korlib::savedfiles::PipelineFileProp::Database;

// Creates a new pipeline file below the object that holder stands for, and returns a plain
// pointer. That pointer stays valid because the list in here owns a reference to the file. Null
// comes back when the holder is unknown or the file cannot be created.
korlib::KorObject *keptPipelineFile(void *holder)
{
    korlib::KorObject *parent = korlib::ObjectStore::instance().find(holder);
    if (!parent)
        return nullptr;
    // Guards the list alone. The file is created before the lock is taken, so the lock is held no
    // longer than the append needs.
    static std::mutex lock;
    // Allocated and not deleted on purpose of lifetime: no destructor runs for it when the program
    // ends, so the files in it are not released while other static objects are being torn down.
    static auto *const files = new std::vector<std::shared_ptr<korlib::KorObject>>;
    std::shared_ptr<korlib::KorObject> made =
        korlib::ObjectStore::create(libkorInterface::AggregationPipelineFile_MONGODB, parent);
    if (!made)
        return nullptr;
    std::lock_guard guard(lock);
    files->push_back(made);
    return made.get();
}

// What the pipeline designer's form service holds: the stages it runs and
// where it reads them. False after telling why when a stage does not parse.
bool pipelineOfForm(void *context, void *pipelineForm, ops::PipelineNodeSource &source)
{
    // One call gives both the pipeline and its holder. Both are needed, because a pipeline without
    // a holder has no connection or database to be read from.
    const auto pipeline = korlib::pipeline::pipelineOfService(context, pipelineForm, &source.holder);
    if (!pipeline || !source.holder) {
        korlib::forms::showError("The aggregation pipeline to save is not open in a pipeline designer.");
        return false;
    }
    std::string error;
    // The stages come back as an empty optional when they do not parse, with the reason in error,
    // so an error is shown only on that path.
    const std::optional<std::string> stages = pipeline->pipelineJson(error);
    if (!stages) {
        korlib::forms::showError(error);
        return false;
    }
    // The window may rewrite the script (its parameters) before it is kept.
    const std::optional<std::string> formatted = pipeline->formatScript(*stages, error);
    // Works on the parsed stages rather than on the raw script, and has its own way to fail. The
    // same error string is used again, and each message is shown before the next step could
    // overwrite it.
    if (!formatted) {
        korlib::forms::showError(error);
        return false;
    }
    // Filled in after both checks have passed. The holder was set earlier, so after a false result
    // the source is only partly filled and must not be used; the callers chain with the and
    // operator and so do not reach it.
    source.pipeline = *formatted;
    source.options = pipeline->options().json();
    source.database = pipeline->database();
    source.collection = pipeline->collection();
    return true;
}

} // namespace

// Hands out an empty pipeline file below the holder. It is not part of the join tree yet: the node
// is added from the designer's form service later on, so no tree change is posted here.
extern "C" ZBool kor_chartsWorkspaceFormPrepareNewJoinTreeAggregationPipeline(void *context, void *formService,
                                                                             void *dataSource, void *holder,
                                                                             void **file)
{
    // Cleared before any check, so each refusal below leaves null for the caller.
    if (file)
        *file = nullptr;
    const auto ws = workspace(context, formService);
    // The output pointer is required here, since without it the new file would be kept with nobody
    // able to reach it.
    if (!ws || !ws->dataSource(dataSource) || !file)
        return 0;
    *file = keptPipelineFile(holder);
    return flag(*file != nullptr);
}

// Opens an existing node's pipeline for editing by copying it into a new file. The node itself is
// not touched; the edited pipeline comes back through UpdateJoinTreeAggregationPipelineNode.
extern "C" ZBool kor_chartsWorkspaceFormPrepareJoinTreeAggregationPipelineWithNode(void *context, void *formService,
                                                                                  void *dataSource, void *node,
                                                                                  void **file)
{
    if (file)
        *file = nullptr;
    const auto ws = workspace(context, formService);
    void *server = nullptr;
    ops::PipelineNodeSource source;
    // pipelineOfNode fills both server and source, so it stands last, after the tests it depends
    // on. The server is what the new file is put under.
    if (!ws || !file || !ops::pipelineOfNode(*ws, dataSource, node, server, source))
        return 0;
    korlib::KorObject *made = keptPipelineFile(server);
    if (!made)
        return 0;
    // The run options go back to the designer as the script's second
    // argument to aggregate, where a saved script keeps them. They come from
    // the file, so only options read back as known ones are written again:
    // any other text would stop the whole script parsing, and the stages
    // with it, or add arguments of its own.
    std::string script = source.pipeline;
    // Stays empty when the node keeps no options and also when the kept ones cannot be read. In
    // both cases the script remains the bare stages.
    std::string options;
    if (!source.options.empty()) {
        std::string message;
        // Reading and writing again is what filters the text: the script receives what json
        // produces from the parsed options, not the text that was stored.
        const std::optional<korlib::pipeline::RunOptions> read =
            korlib::pipeline::RunOptions::fromJson(source.options, message);
        if (read)
            options = read->json();
        else
            korlib::forms::showError("The run options kept in the pipeline node are left off. %s", {message});
    }
    // Wraps the stages only when there are options to carry. With the collection orders, the
    // stages [] and the options {"allowDiskUse":true}, the script becomes
    // db.getCollection("orders").aggregate([], {"allowDiskUse":true}). The collection name goes
    // through the quoting helper rather than being joined in as it is.
    if (!options.empty()) {
        script = "db.getCollection(";
        korlib::forms::json::writeQuoted(script, source.collection);
        script += ").aggregate(" + source.pipeline + ", " + options + ")";
    }
    {
        // The three values are set under one write lock, so a reader that takes the lock does not
        // see a script next to another collection or database. The inner block ends the lock
        // before the file is handed out.
        auto locker = korlib::writing();
        setTextValue(*made, PipelineCollection, source.collection);
        setTextValue(*made, PipelineMQL, script);
        setTextValue(*made, PipelineDatabase, source.database);
    }
    *file = made;
    return 1;
}

// Reads the pipeline from the designer's form service and adds it as a node. The argument before
// the display name is not used.
extern "C" ZBool kor_chartsWorkspaceFormAddJoinTreeAggregationPipelineNode(void *context, void *formService,
                                                                          void *dataSource, void *pipelineForm,
                                                                          void *, const char *displayName)
{
    const auto ws = workspace(context, formService);
    ops::PipelineNodeSource source;
    // The order of the tests matters. pipelineOfForm shows an error when it fails, so it runs only
    // for a known data source, and it fills source, which addPipelineNode on its right then reads.
    return flag(ws && ws->dataSource(dataSource) && pipelineOfForm(context, pipelineForm, source) &&
                treeChanged(ws, dataSource, ops::addPipelineNode(*ws, dataSource, source, text(displayName))));
}

// Takes no display name, so a rename goes through UpdateJoinTreeNodeDisplayName. The last argument
// is not used.
extern "C" ZBool kor_chartsWorkspaceFormUpdateJoinTreeAggregationPipelineNode(void *context, void *formService,
                                                                             void *dataSource, void *node,
                                                                             void *pipelineForm, void *)
{
    const auto ws = workspace(context, formService);
    ops::PipelineNodeSource source;
    // Same chain as for adding: a pipeline that does not parse stops before the node is touched,
    // and the node keeps what it had.
    return flag(ws && ws->dataSource(dataSource) && pipelineOfForm(context, pipelineForm, source) &&
                treeChanged(ws, dataSource, ops::updatePipelineNode(*ws, dataSource, node, source)));
}

// The script is handed back as it came in; what is decided here is whether the data source belongs
// to the workspace, and no text is given if it does not.
extern "C" void kor_chartsWorkspaceFormObtainFormattedAggregationPipelineScript(void *context, void *formService,
                                                                                void *dataSource, const char *script,
                                                                                char **formatted)
{
    const auto ws = workspace(context, formService);
    giveText(formatted, ws && ws->dataSource(dataSource) ? std::optional<std::string>(text(script)) : std::nullopt);
}

// Removes one node by its handle. What becomes of the joins attached to it is up to the operation;
// the designer sees the outcome when it reads the diagram again.
extern "C" ZBool kor_chartsWorkspaceFormRemoveJoinTreeNode(void *context, void *formService, void *dataSource,
                                                           void *node)
{
    const auto ws = workspace(context, formService);
    return flag(ws && treeChanged(ws, dataSource, ops::removeNode(*ws, dataSource, node)));
}

// Replaces the setting of a node that is in the tree, where AddJoinTreeNode uses a setting for a
// new one.
extern "C" ZBool kor_chartsWorkspaceFormUpdateJoinTreeNodeWithDataStructureSetting(void *context, void *formService,
                                                                                  void *dataSource, void *node,
                                                                                  void *setting)
{
    const auto ws = workspace(context, formService);
    return flag(ws && treeChanged(ws, dataSource, ops::updateNodeSetting(*ws, dataSource, node, setting)));
}

// Changes the name alone and still counts as a tree change, because the diagram shows the node by
// its display name.
extern "C" ZBool kor_chartsWorkspaceFormUpdateJoinTreeNodeDisplayName(void *context, void *formService,
                                                                      void *dataSource, void *node,
                                                                      const char *newDisplayName)
{
    const auto ws = workspace(context, formService);
    return flag(ws && treeChanged(ws, dataSource, ops::renameNode(*ws, dataSource, node, text(newDisplayName))));
}

// Looks up a node's holder, name and SQL in one go. The holder output may be null, and the result
// tells whether the node was found.
extern "C" ZBool kor_chartsWorkspaceFormObtainJoinTreeNodeInfo(void *context, void *formService, void *dataSource,
                                                               void *node, void **holder, char **displayName,
                                                               char **sql)
{
    const auto ws = workspace(context, formService);
    // Starts as null so that the holder output has a defined value even if nothing is found.
    void *server = nullptr;
    std::string name;
    std::string statement;
    const bool found = ws && ops::nodeInfo(*ws, dataSource, node, server, name, statement);
    if (holder)
        *holder = server;
    giveText(displayName, found ? std::optional<std::string>(name) : std::nullopt);
    // A node that was found but has no statement gives an empty text, while a node that was not
    // found gives no text at all.
    giveText(sql, found ? std::optional<std::string>(statement) : std::nullopt);
    return flag(found);
}

// The two nodes have the same pointer type, so the source and the target are told apart by their
// position alone.
extern "C" ZBool kor_chartsWorkspaceFormAddJoinTreeNodeJoin(void *context, void *formService, void *dataSource,
                                                            void *sourceNode, void *targetNode)
{
    const auto ws = workspace(context, formService);
    return flag(ws && treeChanged(ws, dataSource, ops::addNodeJoin(*ws, dataSource, sourceNode, targetNode)));
}

// Needs just the library context and no workspace, so the join made here belongs to no data source
// yet and no tree change is posted.
extern "C" void *kor_chartsWorkspaceFormObtainNewJoin(void *context)
{
    return context ? ops::newJoin(context) : nullptr;
}

// Replaces one join by another in a single operation, with the old one first. The designer is told
// once, after the new join is in place.
extern "C" ZBool kor_chartsWorkspaceFormUpdateJoinTreeNodeJoin(void *context, void *formService, void *dataSource,
                                                               void *oldJoin, void *newJoin)
{
    const auto ws = workspace(context, formService);
    return flag(ws && treeChanged(ws, dataSource, ops::updateNodeJoin(*ws, dataSource, oldJoin, newJoin)));
}

// Takes the join's own handle, not the two nodes it connects.
extern "C" ZBool kor_chartsWorkspaceFormRemoveJoinTreeNodeJoin(void *context, void *formService, void *dataSource,
                                                               void *join)
{
    const auto ws = workspace(context, formService);
    return flag(ws && treeChanged(ws, dataSource, ops::removeNodeJoin(*ws, dataSource, join)));
}

// Empties the tree in one operation, so one message is posted however many nodes there were.
extern "C" ZBool kor_chartsWorkspaceFormClearJoinTree(void *context, void *formService, void *dataSource)
{
    const auto ws = workspace(context, formService);
    return flag(ws && treeChanged(ws, dataSource, ops::clearJoinTree(*ws, dataSource)));
}

// Gives 0 without a workspace, the same as for an empty tree.
extern "C" std::uint32_t kor_chartsWorkspaceFormObtainJoinTreeNodeCount(void *context, void *formService,
                                                                        void *dataSource)
{
    const auto ws = workspace(context, formService);
    return ws ? ops::nodeCount(*ws, dataSource) : 0;
}

// Finds a field by its full display name, while the next entry finds a custom field by its UUID.
// The two kinds of text are not interchangeable.
extern "C" void *kor_chartsWorkspaceFormObtainChartsChartField(void *context, void *formService, void *dataSource,
                                                               const char *fieldFullDisplayName)
{
    const auto ws = workspace(context, formService);
    return ws ? ops::chartField(*ws, dataSource, text(fieldFullDisplayName)) : nullptr;
}

extern "C" void *kor_chartsWorkspaceFormObtainCustomField(void *context, void *formService, void *dataSource,
                                                          const char *fieldUUID)
{
    const auto ws = workspace(context, formService);
    return ws ? ops::customField(*ws, dataSource, text(fieldUUID)) : nullptr;
}

namespace {
// Common path of the five entries below, which differ in the type they pass, in what appending
// holds and in whether there is a list of fields depended on. The result is the new field, or null
// without a workspace.
void *addCustom(void *context, void *formService, void *dataSource, std::uint32_t type, const char *appending,
                void *depending)
{
    const auto ws = workspace(context, formService);
    return ws ? ops::addCustomField(*ws, dataSource, type, text(appending), texts(depending)) : nullptr;
}
} // namespace

// Passes a list of the fields to join along with the UUID, unlike the mapped, change-type and
// sorted fields.
extern "C" void *kor_chartsWorkspaceFormAddCustomConcatField(void *context, void *formService, void *dataSource,
                                                             const char *appendingFieldUUID, void *depending)
{
    return addCustom(context, formService, dataSource, libkorInterface::ChartsDataSourceCustomConcatField,
                     appendingFieldUUID, depending);
}

// Names one field and hands null on as the list, since this kind takes no further fields.
extern "C" void *kor_chartsWorkspaceFormAddCustomMappedField(void *context, void *formService, void *dataSource,
                                                             const char *appendingFieldUUID)
{
    return addCustom(context, formService, dataSource, libkorInterface::ChartsDataSourceCustomMappedField,
                     appendingFieldUUID, nullptr);
}

extern "C" void *kor_chartsWorkspaceFormAddCustomChangeTypeField(void *context, void *formService, void *dataSource,
                                                                 const char *appendingFieldUUID)
{
    return addCustom(context, formService, dataSource, libkorInterface::ChartsDataSourceCustomChangeTypeField,
                     appendingFieldUUID, nullptr);
}

extern "C" void *kor_chartsWorkspaceFormAddCustomSortedField(void *context, void *formService, void *dataSource,
                                                             const char *appendingFieldUUID)
{
    return addCustom(context, formService, dataSource, libkorInterface::ChartsDataSourceCustomSortedField,
                     appendingFieldUUID, nullptr);
}

// Here appending is a full display name and not a UUID, although it goes through the same
// parameter of addCustom. The type passed along is what tells the operation which of the two it
// gets.
extern "C" void *kor_chartsWorkspaceFormAddCustomCalculatedField(void *context, void *formService, void *dataSource,
                                                                 const char *appendingFieldFullDisplayName,
                                                                 void *depending)
{
    return addCustom(context, formService, dataSource, libkorInterface::ChartsDataSourceCustomCalculatedField,
                     appendingFieldFullDisplayName, depending);
}

// Returns a handle instead of a flag, as the caller goes on working with the field.
// UpdateCustomField and CancelUpdateCustomField are the two ways to finish.
extern "C" void *kor_chartsWorkspaceFormEditCustomField(void *context, void *formService, void *dataSource,
                                                        void *customField)
{
    const auto ws = workspace(context, formService);
    return ws ? ops::editCustomField(*ws, dataSource, customField) : nullptr;
}

extern "C" ZBool kor_chartsWorkspaceFormUpdateCustomField(void *context, void *formService, void *dataSource,
                                                          void *customField)
{
    const auto ws = workspace(context, formService);
    return flag(ws && ops::updateCustomField(*ws, dataSource, customField));
}

// The way out of an edit that is not to be kept; its result tells whether the cancelling itself
// went through.
extern "C" ZBool kor_chartsWorkspaceFormCancelUpdateCustomField(void *context, void *formService, void *dataSource,
                                                                void *customField)
{
    const auto ws = workspace(context, formService);
    return flag(ws && ops::cancelCustomField(*ws, dataSource, customField));
}

extern "C" ZBool kor_chartsWorkspaceFormRemoveCustomField(void *context, void *formService, void *dataSource,
                                                          void *customField)
{
    const auto ws = workspace(context, formService);
    return flag(ws && ops::removeCustomField(*ws, dataSource, customField));
}

// Starts a check and returns nothing, so the caller cannot read the verdict from this call.
extern "C" void kor_chartsWorkspaceFormVerifyCustomField(void *context, void *formService, void *dataSource,
                                                         void *customField)
{
    if (const auto ws = workspace(context, formService))
        ops::verifyCustomField(*ws, dataSource, customField);
}

// Needs neither context nor workspace: the dataset is found by its own handle. The result is true
// only when a note exists for the cell, and the text is given in that same case.
extern "C" ZBool kor_chartsWorkspaceFormObtainCustomFieldErrorAtRow(void *, void *dataset, const char *fieldUUID,
                                                                    std::int64_t rowIndex, char **errorMsg)
{
    const std::shared_ptr<korlib::resultset::DatasetObject> rows = korlib::resultset::findDataset(dataset);
    std::optional<std::string> note;
    // The store takes 32-bit rows, so the 64-bit index is checked before the cast. Row 2147483647
    // is the last one passed on; 2147483648 would turn negative in the cast and is answered as
    // having no error instead.
    if (rows && fieldUUID && rowIndex >= 0 && rowIndex <= INT32_MAX)
        note = rows->store().cellNote(fieldUUID, std::int32_t(rowIndex));
    giveText(errorMsg, note);
    return flag(note.has_value());
}

// Nothing is worked out when the caller passes no output pointer. Without a workspace the output
// is null rather than a vector.
extern "C" void kor_chartsWorkspaceFormObtainCustomFieldAvailableValues(void *context, void *formService,
                                                                        void *dataSource, void *customField,
                                                                        void **values)
{
    const auto ws = workspace(context, formService);
    if (values)
        *values = ws ? stringVector(ops::customFieldValues(*ws, dataSource, customField)) : nullptr;
}

// The fields come back in the order that sortType asks for, and the custom field being edited is
// passed so that the operation can take it into account.
extern "C" ZBool kor_chartsWorkspaceFormObtainAllDataSourceFields(void *context, void *formService, void *dataSource,
                                                                  void *currentCustomField, std::uint32_t sortType,
                                                                  void **fields)
{
    const auto ws = workspace(context, formService);
    std::vector<void *> found;
    const bool done = ws && ops::allFields(*ws, dataSource, currentCustomField, sortType, found);
    // Follows the operation's result and not the size of the list: after a failure the output is
    // null even if some fields had been gathered.
    if (fields)
        *fields = done ? handleVector(found) : nullptr;
    return flag(done);
}

// The check is for the workspace alone, so a field the operation does not know gives whatever text
// the operation returns, not a missing one.
extern "C" void kor_chartsWorkspaceFormObtainChartFieldFullDisplayName(void *context, void *formService,
                                                                       void *dataSource, void *field, char **name)
{
    const auto ws = workspace(context, formService);
    giveText(name, ws ? std::optional<std::string>(ops::fieldFullName(*ws, dataSource, field)) : std::nullopt);
}

extern "C" void kor_chartsWorkspaceFormObtainChartFieldIdentifier(void *context, void *formService, void *dataSource,
                                                                  void *field, char **identifier)
{
    const auto ws = workspace(context, formService);
    giveText(identifier, ws ? std::optional<std::string>(ops::fieldIdentifier(*ws, dataSource, field))
                            : std::nullopt);
}

// Names no field and no data source, so the message it stands for concerns the workspace as a
// whole.
extern "C" void kor_chartsWorkspaceFormUpdatedFieldSortType(void *context, void *formService)
{
    if (const auto ws = workspace(context, formService))
        ops::fieldSortTypeChanged(*ws);
}

// The star belongs to a function by its full name, not to a data source, which is why no data
// source is passed. Any nonzero star sets it and 0 takes it away.
extern "C" ZBool kor_chartsWorkspaceFormUpdateCustomCalculatedFieldFunctionStarState(void *context, void *formService,
                                                                                    const char *functionFullName,
                                                                                    ZBool star)
{
    const auto ws = workspace(context, formService);
    return flag(ws && ops::setFunctionStar(*ws, text(functionFullName), star != 0));
}

extern "C" ZBool kor_chartsWorkspaceFormUnstarAllCustomCalculatedFieldFunctions(void *context, void *formService)
{
    const auto ws = workspace(context, formService);
    return flag(ws && ops::unstarAllFunctions(*ws));
}

namespace {
// Shared by the four paging entries below. The result is false when the operation refuses the move
// as well as when there is no workspace.
ZBool move(void *context, void *formService, void *dataSource, ops::PageMove direction)
{
    const auto ws = workspace(context, formService);
    return flag(ws && ops::movePreview(*ws, dataSource, direction));
}
} // namespace

extern "C" ZBool kor_chartsWorkspaceFormDataSourcePreviewFirstPage(void *context, void *formService, void *dataSource)
{
    return move(context, formService, dataSource, ops::PageMove::First);
}

extern "C" ZBool kor_chartsWorkspaceFormDataSourcePreviewLastPage(void *context, void *formService, void *dataSource)
{
    return move(context, formService, dataSource, ops::PageMove::Last);
}

extern "C" ZBool kor_chartsWorkspaceFormDataSourcePreviewNextPage(void *context, void *formService, void *dataSource)
{
    return move(context, formService, dataSource, ops::PageMove::Next);
}

extern "C" ZBool kor_chartsWorkspaceFormDataSourcePreviewPreviousPage(void *context, void *formService,
                                                                      void *dataSource)
{
    return move(context, formService, dataSource, ops::PageMove::Previous);
}

// Page and limit are read as 64-bit values, while the setters below take 32-bit ones. The value is
// 0 when there is no workspace.
extern "C" std::int64_t kor_chartsWorkspaceFormDataSourcePreviewObtainPage(void *context, void *formService,
                                                                           void *dataSource)
{
    const auto ws = workspace(context, formService);
    return ws ? ops::previewPage(*ws, dataSource) : 0;
}

extern "C" std::int64_t kor_chartsWorkspaceFormDataSourcePreviewObtainLimitNumber(void *context, void *formService,
                                                                                  void *dataSource)
{
    const auto ws = workspace(context, formService);
    return ws ? ops::previewLimit(*ws, dataSource) : 0;
}

// Tells whether the limit is in force, separately from its number, which ObtainLimitNumber gives.
extern "C" ZBool kor_chartsWorkspaceFormDataSourcePreviewObtainUseLimit(void *context, void *formService,
                                                                        void *dataSource)
{
    const auto ws = workspace(context, formService);
    return flag(ws && ops::previewUseLimit(*ws, dataSource));
}

// Jumps to a given page, unlike the relative moves above. The number is passed on unchecked, so
// the range is for the operation to judge.
extern "C" ZBool kor_chartsWorkspaceFormDataSourcePreviewUpdatePage(void *context, void *formService,
                                                                    void *dataSource, std::int32_t page)
{
    const auto ws = workspace(context, formService);
    return flag(ws && ops::setPreviewPage(*ws, dataSource, page));
}

// Sets the switch and the number in one step. Turning the limit off still passes a number along.
extern "C" ZBool kor_chartsWorkspaceFormDataSourcePreviewUpdateUseLimit(void *context, void *formService,
                                                                        void *dataSource, ZBool useLimit,
                                                                        std::int32_t limit)
{
    const auto ws = workspace(context, formService);
    return flag(ws && ops::setPreviewLimit(*ws, dataSource, useLimit != 0, limit));
}

extern "C" ZBool kor_chartsWorkspaceFormDataSourcePreviewUpdateLimitNumber(void *context, void *formService,
                                                                           void *dataSource, std::int32_t limit)
{
    const auto ws = workspace(context, formService);
    // Changes the number and keeps the switch by reading its present state first. If the limit is
    // on at 1000 and 500 is given, it stays on at 500; if it is off, it stays off. The workspace
    // test must come first, because both calls dereference it.
    return flag(ws && ops::setPreviewLimit(*ws, dataSource, ops::previewUseLimit(*ws, dataSource), limit));
}

// A time of 0 also stands for a missing workspace, so it should not be shown as a real point in
// time.
extern "C" std::int64_t kor_chartsWorkspaceFormObtainDataSourceLastUpdateTime(void *context, void *formService,
                                                                              void *dataSource)
{
    const auto ws = workspace(context, formService);
    return ws ? ops::lastUpdateTime(*ws, dataSource) : 0;
}

// This entry and the two below save one kind of criteria each through the same operation, and the
// property passed is all that differs. Nothing is returned, so a failure is not seen by the
// caller.
extern "C" void kor_chartsWorkspaceFormDataSourceSaveFilters(void *context, void *formService, void *dataSource)
{
    if (const auto ws = workspace(context, formService))
        ops::saveCriteria(*ws, dataSource, DataSourceProp::Filters);
}

extern "C" void kor_chartsWorkspaceFormDataSourceSaveSorts(void *context, void *formService, void *dataSource)
{
    if (const auto ws = workspace(context, formService))
        ops::saveCriteria(*ws, dataSource, DataSourceProp::Sorts);
}

// Uses the projections property; passing the wrong one of the three would compile and save the
// criteria under another kind.
extern "C" void kor_chartsWorkspaceFormDataSourceSaveProjections(void *context, void *formService, void *dataSource)
{
    if (const auto ws = workspace(context, formService))
        ops::saveCriteria(*ws, dataSource, DataSourceProp::Projections);
}

// Opens the pair with the next entry. The first flag, true, marks the beginning, and the second is
// false because nothing can have been edited yet.
extern "C" void kor_chartsWorkspaceFormDataSourceEmbeddedFormBeginEdit(void *context, void *formService,
                                                                       void *dataSource)
{
    if (const auto ws = workspace(context, formService))
        ops::embeddedEdit(*ws, dataSource, true, false);
}

// Ends the edit that the entry above began and reports whether anything was changed, with any
// nonzero isEdited counting as a change.
extern "C" void kor_chartsWorkspaceFormDataSourceEmbeddedFormEndEdit(void *context, void *formService,
                                                                     void *dataSource, ZBool isEdited)
{
    if (const auto ws = workspace(context, formService))
        ops::embeddedEdit(*ws, dataSource, false, isEdited != 0);
}
