/*
 * Mirrors the pipeline of a form service into store objects whose properties are read and written
 * by number. pipelineObjectOfService finds or makes the PipelineObject of a service; when access
 * to it opens, it copies the pipeline's state into its properties and keeps a StageObject for each
 * stage handle. When a write scope ends, a stage's script, or the pipeline's collection and
 * sampling, goes back to the form if it differs. Both classes reach the form through a ServiceRef,
 * which compares serials first, so an object whose service has gone leaves its properties alone.
 * Neither calls the form while holding its own reading or writing locker.
 */
#include "PipelineObjects.h"

#include "AggregationPipelineForm.h"
#include "KorInterface.h"
#include "forms/FormService.h"
#include "store/ObjectKinds.h"
#include "store/ObjectStore.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace korlib::pipeline {

namespace {

using K = PropertyKind;

// Result sets are not objects of the store: their handles are carried as
// they are.
const bool pipelineKindsDefined = [] {
    using namespace libkorInterface;
    // The kinds declared here must match the C++ types used further down: StoredText for Text,
    // std::int32_t for Int32, InterfaceRef for Interface, HandleRef for Handle and ObjectElements
    // for ObjectList. findAs and changeAs ask for a property by that type.
    kinds::define(AggregationPipeline_MONGODB,
                  ObjectKind{{{PipelineProp::Name, K::Text},
                              {PipelineProp::OldName, K::Text},
                              {PipelineProp::DisplayName, K::Text},
                              {PipelineProp::Collection, K::Text},
                              {PipelineProp::MQL, K::Text},
                              {PipelineProp::SampleMode, K::Int32},
                              {PipelineProp::SampleSize, K::Int32},
                              {PipelineProp::Stages, K::ObjectList},
                              {PipelineProp::ResultMessage, K::Text},
                              {PipelineProp::ResultDataset, K::Interface},
                              {PipelineProp::PreviewResults, K::ObjectList},
                              {PipelineProp::SourcePreviewMessage, K::Text},
                              {PipelineProp::SourcePreviewDataset, K::Interface},
                              {PipelineProp::SourcePreviewStatus, K::Int32},
                              {PipelineProp::OutputPreviewStatus, K::Int32}},
                             {}});
    // One layout serves all four stage kinds, so a property number means the same whichever kind
    // show gives the stage.
    const ObjectKind stage{{{StageProp::Enabled, K::Bool},
                            {StageProp::Op, K::Text},
                            {StageProp::MQL, K::Text},
                            {StageProp::PreviewDataset, K::Interface},
                            {StageProp::ParseMQLErrMsg, K::Text},
                            {StageProp::PreviewMessage, K::Text},
                            {StageProp::BuilderList, K::Handle}},
                           {}};
    for (const std::uint32_t type : {AggregationPipelineStage_MONGODB, AggregationPipelineMatchStage_MONGODB,
                                     AggregationPipelineProjectStage_MONGODB, AggregationPipelineSortStage_MONGODB})
        kinds::define(type, stage);
    // The value carries nothing; the constant exists so that the lambda runs during static
    // initialisation and the kinds are defined without an explicit call.
    return true;
}();

StoredText textValue(const std::string &bytes) { return StoredText{bytes, false}; }

// Gives a copy, so the text can be used after the locker is released; a property that holds no
// StoredText reads as empty. Both callers hold a reading locker around it.
std::string storedTextOf(const KorObject &object, std::int32_t property)
{
    const StoredText *stored = object.properties().findAs<StoredText>(property);
    return stored ? stored->bytes : std::string();
}

// Where the pipeline of a service is found again. The service itself is
// remembered too: a later service may take the memory of one that has gone,
// and must not be taken for it.
struct ServiceRef {
    // Context and form service together are the key the service is looked up by; the pointers are
    // not owned and are not dereferenced here.
    const void *context;
    void *formService;
    std::uint64_t serial;

    // If a service with serial 7 goes and another with serial 9 takes its address, the lookup
    // finds 9, which is not 7, and the reference counts as dead.
    bool live() const { return forms::services::serialOf(context, formService) == serial; }
    // Callers must test for null and hold the returned pointer while they use the pipeline, since
    // it shares ownership only for that long.
    std::shared_ptr<AggregationPipelineForm> pipeline() const
    {
        return live() ? pipelineOfService(const_cast<void *>(context), formService) : nullptr;
    }
};

// The index of a stage by its handle; -1 once it is gone.
std::int32_t indexOfStage(const AggregationPipelineForm &pipeline, const void *stage)
{
    // The position is searched afresh for each use and not stored, because it can shift when the
    // list of stages changes while the handle still names the same stage.
    const std::int32_t count = pipeline.stageCount();
    for (std::int32_t i = 0; i < count; ++i)
        if (pipeline.stageHandle(i) == stage)
            return i;
    return -1;
}

// One stage of the pipeline, known by its handle and not by its position. The handle is only
// compared, never followed, so an object that outlives its stage finds index -1 and keeps the
// values it last showed.
class StageObject : public KorObject {
public:
    StageObject(std::uint32_t type, KorObject *pipeline, ServiceRef service, void *stage)
        : KorObject(type, pipeline), m_service(service), m_stage(stage)
    {
    }
    void *stage() const { return m_stage; }

    // The stage's state into the properties; the kind follows the operator.
    void show(const AggregationPipelineForm &pipeline)
    {
        // An index of -1 must not reach the pipeline from here: stagePreviewDataset takes -1 as
        // the source's preview, as PipelineObject uses it, and a vanished stage would then show
        // the source's rows.
        const std::int32_t index = indexOfStage(pipeline, m_stage);
        const std::optional<StageInfo> info = index < 0 ? std::nullopt : pipeline.stage(index);
        if (!info)
            return;
        // Everything needed from the pipeline is fetched before writing() is taken, so no call
        // into the form happens under that lock.
        const StageBuilder builder = pipeline.stageBuilder(index).value_or(StageBuilder{});
        void *dataset = pipeline.stagePreviewDataset(index);
        const auto locker = writing();
        // Without a builder kind the object keeps the type it has, which is the general stage kind
        // for a new one.
        if (builder.kind)
            changeType(builder.kind);
        PropertySet &set = properties();
        set.assign(StageProp::Enabled, info->enabled);
        set.assign(StageProp::Op, textValue(info->op));
        set.assign(StageProp::MQL, textValue(info->mql));
        set.assign(StageProp::PreviewDataset, InterfaceRef{dataset});
        set.assign(StageProp::ParseMQLErrMsg, textValue(info->parseError));
        set.assign(StageProp::PreviewMessage, textValue(info->previewMessage));
        set.assign(StageProp::BuilderList, HandleRef{builder.list});
    }

    // Also brings a single stage up to date when it is opened by itself and not through its
    // pipeline object.
    void accessOpening() override
    {
        if (const auto pipeline = m_service.pipeline())
            show(*pipeline);
    }

    // A written script becomes the stage's; its builder follows when asked
    // to parse it.
    void writeScopeEnded() override
    {
        const auto pipeline = m_service.pipeline();
        if (!pipeline)
            return;
        // The stage may have moved or gone since the scope opened, so its index is looked up again
        // before anything is written.
        const std::int32_t index = indexOfStage(*pipeline, m_stage);
        const std::optional<StageInfo> info = index < 0 ? std::nullopt : pipeline->stage(index);
        if (!info)
            return;
        std::string written;
        {
            // The locker lives only in this block: the text is copied out and the lock released
            // before setStageMQL is called.
            const auto locker = reading();
            written = storedTextOf(*this, StageProp::MQL);
        }
        // Only the script is handed back. The comparison keeps a write scope that left it alone
        // from setting it again; the other properties are filled from the pipeline at the next
        // show.
        if (written != info->mql)
            pipeline->setStageMQL(index, written);
    }

private:
    ServiceRef m_service;
    void *m_stage;
};

// The pipeline as a store object without a parent. It owns its stage objects through m_stages and
// through the Stages property, and passes itself to them as their parent.
class PipelineObject : public KorObject {
public:
    explicit PipelineObject(ServiceRef service)
        : KorObject(libkorInterface::AggregationPipeline_MONGODB, nullptr), m_service(service)
    {
    }
    const ServiceRef &service() const { return m_service; }

    void accessOpening() override
    {
        const auto pipeline = m_service.pipeline();
        if (!pipeline)
            return;
        // The stage objects keep their handles while their stages live; new
        // ones are made before the store's lock is taken.
        const std::int32_t count = pipeline->stageCount();
        ObjectElements stages;
        {
            // Guards m_stages against two threads opening the object together. It is released
            // before the stages are shown, so it is not held while a stage takes its own writing
            // locker.
            std::lock_guard guard(m_stagesLock);
            std::map<void *, std::shared_ptr<StageObject>> kept;
            for (std::int32_t i = 0; i < count; ++i) {
                void *handle = pipeline->stageHandle(i);
                // A position without a handle is skipped; three positions with handles A, null and
                // C give two stage objects, in the order A, C.
                if (!handle)
                    continue;
                std::shared_ptr<StageObject> &object = kept[handle];
                // Reusing the object of a known handle keeps pointers to it valid from one opening
                // to the next; a new object each time would leave earlier holders with a stale
                // one.
                if (const auto found = m_stages.find(handle); found != m_stages.end())
                    object = found->second;
                else
                    object = std::make_shared<StageObject>(libkorInterface::AggregationPipelineStage_MONGODB, this,
                                                           m_service, handle);
                stages.push_back(object);
            }
            // Afterwards kept holds the previous map and is destroyed with this block. The object
            // of a removed stage still lives on in the old Stages list until that is dropped
            // below.
            std::swap(m_stages, kept);
        }
        // Each stage is filled before the new list is published, so a reader of Stages does not
        // meet a new stage object that is still empty.
        for (const std::shared_ptr<KorObject> &stage : stages)
            static_cast<StageObject &>(*stage).show(*pipeline);

        const std::string collection = pipeline->collection();
        const std::string mql = pipeline->obtainMQL();
        const std::int32_t mode = std::int32_t(pipeline->sampleMode());
        const std::int32_t size = pipeline->sampleSize();
        void *output = pipeline->outputPreviewDataset();
        // Index -1 stands for the source, ahead of the first stage; its dataset goes into
        // SourcePreviewDataset below.
        void *sample = pipeline->stagePreviewDataset(-1);
        const std::string sourceMessage = pipeline->sourceMessage();
        const std::int32_t sourceStatus = std::int32_t(pipeline->sourceStatus());
        const std::int32_t outputStatus = std::int32_t(pipeline->outputStatus());

        ObjectElements dropped; // let go of after the lock
        {
            // All properties change under one locker, so a reader sees the values of one opening
            // together and not a mixture of two.
            const auto locker = writing();
            PropertySet &set = properties();
            set.assign(PipelineProp::Collection, textValue(collection));
            set.assign(PipelineProp::MQL, textValue(mql));
            set.assign(PipelineProp::SampleMode, mode);
            set.assign(PipelineProp::SampleSize, size);
            if (ObjectElements *list = set.changeAs<ObjectElements>(PipelineProp::Stages)) {
                // The old list is moved out and not overwritten, because overwriting could destroy
                // stage objects while the lock is held.
                dropped = std::move(*list);
                *list = std::move(stages);
            }
            set.assign(PipelineProp::ResultDataset, InterfaceRef{output});
            set.assign(PipelineProp::SourcePreviewMessage, textValue(sourceMessage));
            set.assign(PipelineProp::SourcePreviewDataset, InterfaceRef{sample});
            set.assign(PipelineProp::SourcePreviewStatus, sourceStatus);
            set.assign(PipelineProp::OutputPreviewStatus, outputStatus);
        }
    }

    // The source options written become the pipeline's.
    void writeScopeEnded() override
    {
        const auto pipeline = m_service.pipeline();
        if (!pipeline)
            return;
        std::string collection;
        std::int32_t mode = 0;
        std::int32_t size = 0;
        {
            const auto locker = reading();
            collection = storedTextOf(*this, PipelineProp::Collection);
            const std::int32_t *storedMode = properties().findAs<std::int32_t>(PipelineProp::SampleMode);
            const std::int32_t *storedSize = properties().findAs<std::int32_t>(PipelineProp::SampleSize);
            // A missing value counts as 0, which passes the range test below as a mode.
            mode = storedMode ? *storedMode : 0;
            size = storedSize ? *storedSize : 0;
        }
        if (collection != pipeline->collection())
            pipeline->setCollection(collection);
        // The range test comes before the cast, so only 0, 1 and 2 become a SampleMode. With any
        // other mode neither mode nor size is passed on, and the next opening shows the pipeline's
        // values again.
        if (mode >= 0 && mode <= 2 && (mode != std::int32_t(pipeline->sampleMode()) || size != pipeline->sampleSize()))
            pipeline->setSample(SampleMode(mode), size);
    }

private:
    ServiceRef m_service;
    std::mutex m_stagesLock;
    std::map<void *, std::shared_ptr<StageObject>> m_stages; // by stage handle
};

// The pipeline objects made so far, by form service address. The map's shared pointers keep them
// alive, since callers get only raw ones; lock guards the map and not the objects in it.
struct PipelineObjects {
    std::mutex lock;
    std::map<void *, std::shared_ptr<PipelineObject>> byService;
};

// The instance is never deleted, so it stays usable while other statics are destroyed at exit.
PipelineObjects &pipelineObjects()
{
    static PipelineObjects *instance = new PipelineObjects;
    return *instance;
}

} // namespace

// The pointer returned is not owned by the caller. It stays valid until a later call, for
// whichever service, finds this service gone and removes the entry.
void *pipelineObjectOfService(const void *context, void *formService)
{
    const std::shared_ptr<forms::FormService> service = forms::services::find(context, formService);
    if (!service)
        return nullptr;
    std::vector<std::shared_ptr<PipelineObject>> gone; // released after the lock
    {
        PipelineObjects &objects = pipelineObjects();
        std::lock_guard guard(objects.lock);
        // Dead entries are swept before the lookup, which goes by address alone; otherwise a new
        // service at a reused address would be given the object of the old one.
        for (auto it = objects.byService.begin(); it != objects.byService.end();) {
            if (!it->second->service().live()) {
                gone.push_back(std::move(it->second));
                it = objects.byService.erase(it);
            } else {
                ++it;
            }
        }
        if (const auto found = objects.byService.find(formService); found != objects.byService.end())
            return found->second.get();
    }
    // The object is made with the lock released, so another thread may fill the slot in between.
    // The first one stored wins and is returned to both; the spare is destroyed after the guard,
    // as made is declared before it.
    auto made = std::make_shared<PipelineObject>(ServiceRef{context, formService, service->serial()});
    PipelineObjects &objects = pipelineObjects();
    std::lock_guard guard(objects.lock);
    auto &slot = objects.byService[formService];
    if (!slot)
        slot = made;
    return slot.get();
}

// The operator is compared exactly, with its dollar sign and case: "$sort" gives the sort kind,
// while "sort" or "$Sort" gives the general one.
std::uint32_t stageKindOf(const std::string &op)
{
    using namespace libkorInterface;
    if (op == "$match")
        return AggregationPipelineMatchStage_MONGODB;
    if (op == "$project")
        return AggregationPipelineProjectStage_MONGODB;
    if (op == "$sort")
        return AggregationPipelineSortStage_MONGODB;
    return AggregationPipelineStage_MONGODB;
}

} // namespace korlib::pipeline
