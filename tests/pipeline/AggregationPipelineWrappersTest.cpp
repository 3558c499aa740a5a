// The typed wrappers of a pipeline window's form object, its pipeline and
// the pipeline's stages, over the real core library: the pipeline of a
// window opened on the MongoDB stand-in, read and written through them.
#include "AggregationPipelineDesignMONGODB.h"
#include "CCZelmoraPipelineStages.h"
#include "CMAggregationPipelineDesignForm_MONGODB.h"
#include "CMAggregationPipelineFile_MONGODB.h"
#include "CMAggregationPipeline_MONGODB.h"
#include "LvMainColumns.h"
#include "PipelineWindowShowing.h"
#include "StandInDatabase.h"
#include "ZelmoraRoutines_LibKor.h"
#include "libkor.h"

#include <QApplication>
#include <QPointer>

#include <memory>

namespace {

using namespace libkorInterface;

// Stages 0 to 2 are a match, a project and a sort, each with a list of its own, and stage 3 is a
// limit with none. The tests address stages by these positions, so a change of order here must be
// carried into the case table and the uses of stage 3.
const char *const FourStages = "db.orders.aggregate([\n"
                               "  {$match: {status: 'open'}},\n"
                               "  {$project: {qty: 1}},\n"
                               "  {$sort: {qty: -1}},\n"
                               "  {$limit: 2},\n"
                               "])";

// SetUp opens a window, gives its service the four stages and points the two wrappers at the
// core's own handles. A test can then write by one route and read by the other, through a wrapper
// or through CoreFacade with the service handle. Wrapper properties are read and written inside an
// access section that the test opens and closes.
class PipelineWrappersTest : public standin::ShopDatabaseTest {
protected:
    void SetUp() override
    {
        ShopDatabaseTest::SetUp();
        // A fatal assertion in the base class returns from that function alone, so without this
        // check the window would be opened on a database that was not set up.
        if (HasFatalFailure())
            return;
        window = TBaseForm::Create<TAggregationPipelineMONGODBForm>(nullptr);
        ASSERT_TRUE(standin::showPipelineWindow(window, database));
        service = window->FCSFormHandle;
        ASSERT_EQ(CoreFacade->aggregationPipelineFormAssignAggregateBuilderInfo(service, QString::fromUtf8(FourStages)),
                  AggregateBuilderAssignStatusSuccess);
        // The wrapper needs its handle before a section can be opened on it. The pipeline's handle
        // is read inside that section and kept for use after it ends.
        form.FCCHandle = CoreFacade->obtainFormServiceCMFormRef(service);
        form.beginReadAccess();
        pipeline.FCCHandle = form.Pipeline();
        form.endAccess();
        ASSERT_NE(pipeline.FCCHandle, nullptr);
    }
    void TearDown() override
    {
        // The window was created without a parent, so the fixture deletes it. If it is already
        // gone the QPointer gives null, and deleting null does nothing. The window has to go
        // before the core is stopped.
        delete window.data();
        QApplication::processEvents();
        stopCore();
    }

    // The handle of stage index, read in a section of its own.
    void *stageAt(qint32 index)
    {
        // The section covers this call only, so a caller opens another one on the stage's own
        // wrapper before it reads the stage.
        TCMAccessBracket bracket(pipeline, TCMAccessBracket::Read);
        return pipeline.GetStage(index);
    }

    QPointer<TAggregationPipelineMONGODBForm> window;
    void *service = nullptr;
    TCMAggregationPipelineDesignForm_MONGODB form;
    TCMAggregationPipeline_MONGODB pipeline;
};

} // namespace

TEST_F(PipelineWrappersTest, EachBuilderStageKindReadsItsOwnListFromTheStage)
{
    // Each row names the wrapper class expected for a stage and the type of its list. Row 2, for
    // example, expects a sort stage whose Sorts() handle has the type Sorts.
    const struct {
        qint32 index;
        const char *op;
        TCMObjectType kind;
        TCMObjectType listKind; // the stage's list as the builder edits it; Unknown for none
    } cases[] = {
        {0, "$match", AggregationPipelineMatchStage_MONGODB, Filters},
        {1, "$project", AggregationPipelineProjectStage_MONGODB, Projections},
        {2, "$sort", AggregationPipelineSortStage_MONGODB, Sorts},
        {3, "$limit", AggregationPipelineStage_MONGODB, TCMObjectType(KorUnknownObjectType)},
    };
    for (const auto &c : cases) {
        std::unique_ptr<TCMAggregationPipelineStage_MONGODB> stage =
            TCMAggregationPipelineStage_MONGODB::CreateForHandle(stageAt(c.index));
        ASSERT_NE(stage, nullptr) << c.op;
        EXPECT_EQ(stage->GetObjectType(), c.kind) << c.op;
        TCMAccessBracket bracket(*stage, TCMAccessBracket::Read);
        EXPECT_EQ(stage->Op(), QLatin1String(c.op));
        // Stays null unless a branch below finds a list. The $limit stage matches none of the
        // three casts, so its list is read by the generic property instead.
        void *list = nullptr;
        if (auto *match = dynamic_cast<TCMAggregationPipelineMatchStage_MONGODB *>(stage.get()))
            list = match->Filters();
        else if (auto *project = dynamic_cast<TCMAggregationPipelineProjectStage_MONGODB *>(stage.get()))
            list = project->Projections();
        else if (auto *sort = dynamic_cast<TCMAggregationPipelineSortStage_MONGODB *>(stage.get()))
            list = sort->Sorts();
        else
            list = stage->GetObjectProp(TCMAggregationPipelineStage_MONGODB::BuilderListProperty);
        // A null list is counted as the unknown type without asking the core, which is what the
        // $limit row expects.
        EXPECT_EQ(list ? kor::objectGetType(list) : KorUnknownObjectType, std::uint32_t(c.listKind)) << c.op;
        TAggregationPipelineStageBuilder builder;
        // The builder is obtained for the same index, so equal handles mean that the wrapper and
        // the builder work on one list and not on two with the same content.
        ASSERT_TRUE(aggregationPipelineFormObtainStageBuilder(facade, service, c.index, builder));
        EXPECT_EQ(list, builder.List) << c.op;
    }
}

TEST_F(PipelineWrappersTest, StagesAreTheElementsOfOneListAndKeepTheirHandles)
{
    // An untyped wrapper on the same handle reads the list by its property, which gives the typed
    // accessors a second reading to agree with.
    TCMObject raw;
    raw.FCCHandle = pipeline.FCCHandle;
    {
        TCMAccessBracket bracket(pipeline, TCMAccessBracket::Read);
        TCMAccessBracket rawBracket(raw, TCMAccessBracket::Read);
        EXPECT_EQ(pipeline.StagesCount(), 4u);
        EXPECT_EQ(qint32(pipeline.StagesCount()), raw.readListCount(TCMAggregationPipeline_MONGODB::StagesProperty));
        EXPECT_EQ(pipeline.GetStage(0), raw.readObject(TCMAggregationPipeline_MONGODB::StagesProperty, 0));
        // Index 4 is one past the last of the four stages and answers null.
        EXPECT_EQ(pipeline.GetStage(4), nullptr);
    }
    void *first = stageAt(0);
    EXPECT_EQ(stageAt(0), first); // a stage's handle lasts while the stage does

    // The stage is deleted through the service, after the sections above have ended. The count
    // falls from 4 to 3, and the former stage 1 moves to index 0 with its own handle.
    CoreFacade->aggregationPipelineFormDeleteStage(service, 0);
    TCMAccessBracket bracket(pipeline, TCMAccessBracket::Read);
    EXPECT_EQ(pipeline.StagesCount(), 3u);
    EXPECT_NE(pipeline.GetStage(0), first);
    EXPECT_EQ(kor::objectGetType(first), KorUnknownObjectType); // gone with its stage
}

TEST_F(PipelineWrappersTest, WritesReachThePipelineAndItsStages)
{
    {
        // Writing needs a ReadWrite section. The inner scope ends it before the service is asked
        // for the same values.
        TCMAccessBracket bracket(pipeline, TCMAccessBracket::ReadWrite);
        pipeline.SetCollection(QStringLiteral("products"));
        pipeline.SetSampleMode(AggregationPipelineSampleModeRandom);
        pipeline.SetSampleSize(25);
    }
    // The starting values differ from the collection and size expected, so a call that filled in
    // nothing would fail the checks.
    QString collection;
    qint32 mode = 0;
    qint32 size = 0;
    CoreFacade->aggregationPipelineFormObtainSource(service, collection, mode, size);
    EXPECT_EQ(collection, QStringLiteral("products"));
    EXPECT_EQ(mode, qint32(AggregationPipelineSampleModeRandom));
    EXPECT_EQ(size, 25);
    {
        TCMAccessBracket bracket(pipeline, TCMAccessBracket::Read);
        EXPECT_EQ(pipeline.Collection(), QStringLiteral("products"));
        EXPECT_TRUE(pipeline.MQL().contains(QStringLiteral("products"))) << pipeline.MQL().toStdString();
    }

    const std::unique_ptr<TCMAggregationPipelineStage_MONGODB> stage =
        TCMAggregationPipelineStage_MONGODB::CreateForHandle(stageAt(3));
    {
        // The brace is left open on purpose. The text must be kept as written, with the parse
        // error beside it, and the stage must stay enabled.
        TCMAccessBracket bracket(*stage, TCMAccessBracket::ReadWrite);
        stage->SetMQL(QStringLiteral("{oops"));
    }
    CoreFacade->aggregationPipelineFormUpdateStageControlFromMQL(service, 3);
    TCMAccessBracket bracket(*stage, TCMAccessBracket::Read);
    EXPECT_EQ(stage->MQL(), QStringLiteral("{oops"));
    EXPECT_FALSE(stage->ParseMQLErrMsg().isEmpty());
    EXPECT_TRUE(stage->Enabled());
}

TEST_F(PipelineWrappersTest, ThePipelineOfAWindowHasNoFileFactsAndSortsLevelWithOtherClasses)
{
    // The factory sees only a handle and must choose the pipeline class by itself. The result is
    // owned through the base class, and the cast only looks at it.
    const std::unique_ptr<TCMBase> made(CreateCMObjectForHandle(pipeline.FCCHandle));
    auto *wrapped = dynamic_cast<TCMAggregationPipeline_MONGODB *>(made.get());
    ASSERT_NE(wrapped, nullptr);
    {
        TCMAccessBracket bracket(*wrapped, TCMAccessBracket::Read);
        wrapped->fetchProperties();
    }
    // These checks read what fetchProperties left in the wrapper, so they need no open section.
    // The times are invalid, and the detail view shows them as empty text.
    EXPECT_TRUE(wrapped->FPath_Cache.isEmpty());
    EXPECT_EQ(wrapped->FFileSize_Cache, 0);
    EXPECT_FALSE(wrapped->FModifyTime_Cache.isValid());
    EXPECT_FALSE(wrapped->FCreateTime_Cache.isValid());
    EXPECT_FALSE(wrapped->FAccessTime_Cache.isValid());
    EXPECT_EQ(wrapped->getDetailViewValue(loAggregationPipelineModifyTimeMONGODB), QString());
    EXPECT_EQ(wrapped->getDetailViewValue(loAggregationPipelineCreateTimeMONGODB), QString());

    TCMAggregationPipelineFile_MONGODB file;
    TCMAggregationPipelineStage_MONGODB stage;
    // The explicit list type is needed because the two pointers have different types. Two objects
    // by four columns give eight comparisons, and each must answer 0.
    for (TCMBase *other : std::initializer_list<TCMBase *>{&file, &stage})
        for (const TLvMainColumn column : {loAggregationPipelineModifyTimeMONGODB, loAggregationPipelineCreateTimeMONGODB,
                                           loAggregationPipelineFileSizeMONGODB, loNone})
            EXPECT_EQ(wrapped->compareWith(other, column), 0) << column;
}

TEST_F(PipelineWrappersTest, TheDesignFormNamesItsPanelAndPipelineAndKeepsTheWindowsSupportFlags)
{
    {
        TCMAccessBracket check(pipeline, TCMAccessBracket::Read);
        EXPECT_EQ(pipeline.GetObjectType(), AggregationPipeline_MONGODB);
    }
    // Between begin and end stand only EXPECT checks, as a failing ASSERT would return and leave
    // the section open.
    form.beginReadAccess();
    EXPECT_NE(form.OptionScrollBox(), nullptr);
    EXPECT_EQ(form.Pipeline(), pipeline.FCCHandle);
    // A window of its own keeps jump information and may be auto-saved.
    EXPECT_TRUE(form.SupportJump());
    EXPECT_TRUE(form.SupportAutoSave());
    form.endAccess();
    // Both flags start out true. The first two pairs give them opposite values, so flags that were
    // swapped or stored as one would show. Each pair is written in one section and read back in
    // another.
    for (const auto &[jump, autoSave] : {std::pair{false, true}, std::pair{true, false}, std::pair{false, false}}) {
        form.beginReadWriteAccess();
        form.SetSupportJump(jump);
        form.SetSupportAutoSave(autoSave);
        form.endAccess();
        form.beginReadAccess();
        EXPECT_EQ(form.SupportJump(), jump);
        EXPECT_EQ(form.SupportAutoSave(), autoSave);
        form.endAccess();
    }
}
