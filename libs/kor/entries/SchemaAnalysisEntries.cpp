// The schema analysis of a MongoDB collection: its documents are sampled
// and the fields they hold are counted by path and kind of value (see
// schemaanalysis/SchemaAnalysis.h). The window reads the result from its
// visualizer, a variant map:
//   "analysed": the scene of the last analysis (a map: "database",
//               "collection", "documents" sampled, and "fields", a list of
//               maps with "path", "name", "depth", "count", "percent" and
//               "kinds", a list of maps with "kind" and "count");
//   "shown":    the scene shown, as a weak pointer to its map, or nil.
// Schema analysis of the other systems is not available here.
#include "KorEntryDecls.h"

#include "forms/FormMessages.h"
#include "forms/FormService.h"
#include "schemaanalysis/SchemaAnalysis.h"
#include "store/ObjectKinds.h"
#include "store/ObjectStore.h"
#include "tree/Sessions.h"
#include "variants/VariantStore.h"
#include "workspace/SourceDatabase.h"
#include "workspace/WorkspaceService.h"

#include <map>
#include <mutex>
#include <shared_mutex>

using korlib::drivers::Status;
using namespace libkorInterface;

namespace {

namespace variants = korlib::variants;

// How many documents an analysis reads at most.
constexpr std::uint64_t SampleSize = 1000;

// The visualizer (a root variant map) of each analysis window, by service;
// a window that has gone takes its visualizer along on the next call.
struct Visualizer {
    const void *context;
    std::uint64_t serial; // of the service: a later one may take its address
    void *map;
};

struct Visualizers {
    std::mutex lock;
    std::map<const void *, Visualizer> maps;
};

Visualizers &visualizers()
{
    static Visualizers made;
    return made;
}

void dropGoneWindows()
{
    auto &maps = visualizers().maps;
    for (auto it = maps.begin(); it != maps.end();) {
        if (korlib::forms::services::serialOf(it->second.context, it->first) == it->second.serial) {
            ++it;
        } else {
            variants::mapDelete(it->second.map);
            it = maps.erase(it);
        }
    }
}

// Whether formService is a schema analysis window of context; says why not
// for the systems whose analysis is not available here.
bool isMongoAnalysis(void *context, void *formService)
{
    const auto service = korlib::forms::services::find(context, formService);
    if (!service)
        return false;
    const std::uint32_t type = service->formType();
    if (type == FormTypeSchemaAnalysis_MONGODB)
        return true;
    if (type >= FormTypeSchemaAnalysis_MYSQL && type <= FormTypeSchemaAnalysis_SQLITE)
        korlib::forms::showError("Schema analysis is available for MongoDB collections only.");
    return false;
}

// The window's visualizer, made when asked for and missing; nil for
// anything that is no MongoDB analysis window. Called under the lock.
void *visualizerOf(void *context, void *formService, bool make)
{
    dropGoneWindows();
    if (!isMongoAnalysis(context, formService))
        return nullptr;
    auto &maps = visualizers().maps;
    const auto found = maps.find(formService);
    if (found != maps.end())
        return found->second.map;
    if (!make)
        return nullptr;
    void *map = variants::mapCreate();
    maps.emplace(formService, Visualizer{context, korlib::forms::services::serialOf(context, formService), map});
    return map;
}

void *sceneOf(const korlib::schemaanalysis::CollectionSchema &schema, const korlib::drivers::ObjectRef &collection)
{
    void *scene = variants::mapCreate();
    variants::mapSet(scene, "database", variants::createString(collection.schema));
    variants::mapSet(scene, "collection", variants::createString(collection.name));
    variants::mapSet(scene, "documents", variants::createInt64(schema.documents));
    void *fields = variants::listCreate();
    for (const korlib::schemaanalysis::FieldSchema &field : schema.fields) {
        void *item = variants::mapCreate();
        variants::mapSet(item, "path", variants::createString(field.path));
        variants::mapSet(item, "name", variants::createString(field.name));
        variants::mapSet(item, "depth", variants::createInt(field.depth));
        variants::mapSet(item, "count", variants::createInt64(field.count));
        variants::mapSet(item, "percent", variants::createDouble(schema.documents ? field.count * 100.0 /
                                                                                         double(schema.documents)
                                                                                   : 0.0));
        void *kinds = variants::listCreate();
        for (const auto &[kind, count] : field.kinds) {
            void *entry = variants::mapCreate();
            variants::mapSet(entry, "kind", variants::createString(kind));
            variants::mapSet(entry, "count", variants::createInt64(count));
            variants::listAdd(kinds, variants::createWithMap(entry), -1);
        }
        variants::mapSet(item, "kinds", variants::createWithList(kinds));
        variants::listAdd(fields, variants::createWithMap(item), -1);
    }
    variants::mapSet(scene, "fields", variants::createWithList(fields));
    return scene;
}

// Reads the sample of collection's documents; ref names the collection.
Status sampleOf(void *collection, korlib::drivers::ObjectRef &ref, std::vector<korlib::drivers::DocumentValue> &documents)
{
    void *server = korlib::dbtree::serverOf(collection);
    const bool onMongo = korlib::dbtree::connectionSettingsOf(server).connType == ccMONGODB;
    {
        std::shared_lock locker(korlib::ObjectStore::instance().lock());
        const korlib::KorObject *base = korlib::ObjectStore::instance().findLocked(collection);
        const korlib::KorObject *database = base ? base->parent() : nullptr;
        if (!onMongo || !base || !database || !korlib::kinds::isSchema(database->type()))
            return Status::failure("Choose a MongoDB collection to analyse.");
        ref.name = korlib::workspace::textValue(*base, 0);
        ref.schema = korlib::workspace::textValue(*database, 0);
    }
    std::string error;
    if (!korlib::workspace::fetchDocuments(server, ref.schema, ref.name, SampleSize, documents, error))
        return Status::failure(error);
    return Status::success();
}

} // namespace

extern "C" void *kor_schemaAnalysisFormObtainSchemaVisualizerRef(void *context, void *hCMFormService)
{
    std::lock_guard guard(visualizers().lock);
    return visualizerOf(context, hCMFormService, false);
}

// The analysis runs within schemaAnalysisFormAnalyzeObjectSchema: there is
// no flow of steps to drive.
extern "C" void *kor_schemaAnalysisFormObtainFlowControllerCSRef(void *, void *)
{
    korlib::forms::showError("schemaAnalysisFormObtainFlowControllerCSRef is not available here.");
    return nullptr;
}

extern "C" void kor_schemaAnalysisFormInitVisualizer(void *context, void *hCMFormService)
{
    std::lock_guard guard(visualizers().lock);
    visualizerOf(context, hCMFormService, true);
}

extern "C" void kor_schemaAnalysisFormFinalizeVisualizer(void *context, void *hCMFormService)
{
    std::lock_guard guard(visualizers().lock);
    if (void *map = visualizerOf(context, hCMFormService, false)) {
        visualizers().maps.erase(hCMFormService);
        variants::mapDelete(map);
    }
}

extern "C" ZBool kor_schemaAnalysisFormAnalyzeObjectSchema(void *context, void *hCMFormService, void *hCMBase)
{
    {
        std::lock_guard guard(visualizers().lock);
        if (!visualizerOf(context, hCMFormService, true))
            return 0;
    }
    // The documents are read outside the lock: the server may be slow.
    korlib::drivers::ObjectRef ref;
    std::vector<korlib::drivers::DocumentValue> documents;
    const Status status = sampleOf(hCMBase, ref, documents);
    if (!status) {
        korlib::forms::showError(status.message);
        return 0;
    }
    void *scene = sceneOf(korlib::schemaanalysis::analyze(documents), ref);
    std::lock_guard guard(visualizers().lock);
    void *map = visualizerOf(context, hCMFormService, false);
    if (!map) {
        variants::mapDelete(scene); // the window closed meanwhile
        return 0;
    }
    variants::mapSet(map, "shown", nullptr);
    variants::mapSet(map, "analysed", variants::createWithMap(scene));
    return 1;
}

extern "C" void kor_schemaAnalysisFormShowAnalyzedSchemaScene(void *context, void *hCMFormService)
{
    std::lock_guard guard(visualizers().lock);
    void *map = visualizerOf(context, hCMFormService, false);
    void *scene = map ? variants::asMap(variants::mapGet(map, "analysed")) : nullptr;
    if (map && !scene)
        korlib::forms::showError("Analyse a collection first.");
    if (scene)
        variants::mapSet(map, "shown", variants::createWeakPointer(scene));
}

extern "C" void kor_schemaAnalysisFormShowSchemaScene(void *context, void *hCMFormService, void *hCSSchemaScene)
{
    std::lock_guard guard(visualizers().lock);
    void *map = visualizerOf(context, hCMFormService, false);
    if (!map)
        return;
    void *analysed = variants::asMap(variants::mapGet(map, "analysed"));
    if (!hCSSchemaScene || hCSSchemaScene != analysed) {
        korlib::forms::showError("That scene is not one of this analysis.");
        return;
    }
    variants::mapSet(map, "shown", variants::createWeakPointer(hCSSchemaScene));
}
