// Saved documents of the object tree: queries, workspaces, pipeline files,
// profiles and folders, with their pictures, type texts, list cells and
// order by the state of each file; and jumps with their window pictures.
#include "CMAggregationPipelineFile_MONGODB.h"
#include "CMChartsWorkspace.h"
#include "CMJump.h"
#include "CMProfile.h"
#include "CMQuery.h"
#include "CMVirtualGroup.h"
#include "ModelTestSupport.h"

namespace {

using namespace modeltest;

// A file of class T in the given place and synchronisation state.
template <class T> std::unique_ptr<T> FileIn(bool cloud, TCMCloudSyncStatus status = CloudSyncStatusReady)
{
    // Sets the cached fields directly and attaches no handle, so these tests run without a core
    // object. The default state is ready, for tests that care just about the place.
    auto file = std::make_unique<T>();
    file->FIsCloudObject_Cache = cloud;
    file->FCloudSyncStatus_Cache = status;
    return file;
}

// One place and state with the picture expected from each of the four classes; the suffix is
// shared and is appended to the type text of every one of them.
struct LookCase {
    const char *what;
    bool cloud;
    TCMCloudSyncStatus status;
    qint32 query, workspace, pipeline, tableProfile;
    const char *suffix;
};

TEST(SavedDocuments, PicturesAndTypeTextsFollowThePlaceAndTheSynchronisationState)
{
    // The local row carries the conflict state on purpose: without the cloud flag the state must
    // be ignored, so the picture is the plain one and there is no suffix. Outdated looks the same
    // as ready; pending and conflict have pictures and suffixes of their own.
    const LookCase cases[] = {
        {"local", false, CloudSyncStatusConflict, 402, 42, 1, 160, ""},
        {"cloud, ready", true, CloudSyncStatusReady, 408, 94, 6, 470, ""},
        {"cloud, outdated", true, CloudSyncStatusOutdated, 408, 94, 6, 470, ""},
        {"cloud, pending", true, CloudSyncStatusPending, 405, 87, 5, 469, " (Pending)"},
        {"cloud, conflict", true, CloudSyncStatusConflict, 403, 61, 2, 468, " (Conflict)"},
    };
    for (const LookCase &c : cases) {
        SCOPED_TRACE(c.what);
        const QString suffix = QString::fromLatin1(c.suffix);
        auto query = FileIn<TCMQuery>(c.cloud, c.status);
        auto workspace = FileIn<TCMChartsWorkspace>(c.cloud, c.status);
        auto pipeline = FileIn<TCMAggregationPipelineFile_MONGODB>(c.cloud, c.status);
        auto profile = FileIn<TCMTableProfile>(c.cloud, c.status);
        EXPECT_EQ(query->GetImageIndex(), c.query);
        EXPECT_EQ(workspace->GetImageIndex(), c.workspace);
        EXPECT_EQ(pipeline->GetImageIndex(), c.pipeline);
        EXPECT_EQ(profile->GetImageIndex(), c.tableProfile);
        EXPECT_EQ(query->GetObjectTypeString(), QStringLiteral("Query") + suffix);
        EXPECT_EQ(workspace->GetObjectTypeString(), QStringLiteral("BI Workspace") + suffix);
        EXPECT_EQ(pipeline->GetObjectTypeString(), QStringLiteral("Aggregation Pipeline") + suffix);
        // Without a connection a table profile is a table's.
        EXPECT_EQ(profile->GetObjectTypeString(), QStringLiteral("Table Profile") + suffix);
    }
}

TEST(SavedDocuments, SimpleProfilesKeepTheirLookWhateverTheirState)
{
    TCMTableExportProfile exportProfile;
    TCMRedisPubSubProfile pubSub;
    TCMDataPumpExportProfile dataPump;
    // The element type has to be named because the three pointers have different types and a bare
    // brace list could not be deduced. The loop gives each profile the cloud conflict state, which
    // would change the picture and text of a query or table profile.
    for (TCMSimpleProfile *profile : std::initializer_list<TCMSimpleProfile *>{&exportProfile, &pubSub, &dataPump}) {
        profile->FIsCloudObject_Cache = true;
        profile->FCloudSyncStatus_Cache = CloudSyncStatusConflict;
    }
    EXPECT_EQ(exportProfile.GetImageIndex(), 172);
    EXPECT_EQ(exportProfile.GetImage64Str(), QStringLiteral("EXPORT_64"));
    EXPECT_EQ(exportProfile.GetObjectTypeString(), QStringLiteral("Export Profile"));
    EXPECT_EQ(pubSub.GetImageIndex(), 399);
    EXPECT_EQ(pubSub.GetObjectTypeString(), QStringLiteral("Pub/Sub"));
    EXPECT_EQ(dataPump.GetImage64Str(), QStringLiteral("DATA_PUMP_PROFILE_64"));
    EXPECT_EQ(dataPump.GetObjectTypeString(), QStringLiteral("Export Profile"));
    // An export profile fills no cell and never orders.
    exportProfile.FModifyTime_Cache = QDateTime(QDate(2024, 1, 1), QTime(1, 2, 3));
    // The modify time is set just before, so the empty cell means that the class offers no such
    // column, not that the value is missing.
    EXPECT_TRUE(exportProfile.getDetailViewValue(loTableUpdateTimeMYSQL).isEmpty());
    EXPECT_EQ(exportProfile.compareWith(&pubSub, loTableUpdateTimeMYSQL), 0);
}

TEST(SavedDocuments, QueriesSortBySizeNumericallyAndByUserInNaturalOrder)
{
    auto small = FileIn<TCMQuery>(true);
    auto large = FileIn<TCMQuery>(true);
    small->FFileSize_Cache = 1000;
    large->FFileSize_Cache = 20000;
    // Natural order compares the digits as a number, so user2 comes before user10; a plain
    // character comparison would reverse them. Each column is checked in both directions, so a
    // result with a fixed sign cannot pass.
    small->FCloudCreatedUser_Cache = QStringLiteral("user2");
    large->FCloudCreatedUser_Cache = QStringLiteral("user10");
    EXPECT_LT(small->compareWith(large.get(), loQueryFileSize), 0);
    EXPECT_GT(large->compareWith(small.get(), loQueryFileSize), 0);
    EXPECT_LT(small->compareWith(large.get(), loQueryCreatedUser), 0);
    EXPECT_GT(large->compareWith(small.get(), loQueryCreatedUser), 0);
    // The group column and other classes never order.
    EXPECT_EQ(small->compareWith(large.get(), loQueryGroup), 0);
    auto workspace = FileIn<TCMChartsWorkspace>(true);
    EXPECT_EQ(small->compareWith(workspace.get(), loQueryFileSize), 0);
    // Comparing different classes gives 0 from either side, here asked with the workspace's own
    // size column.
    EXPECT_EQ(workspace->compareWith(small.get(), loChartsFileSize), 0);
}

TEST(SavedDocuments, TimeColumnsCompareEachSideByItsOwnEffectiveTime)
{
    // A pending cloud file shows its local modify time, a ready one the
    // server's: swapping the two reverses the order.
    const QDateTime localEarly(QDate(2020, 1, 1), QTime(0, 0));
    const QDateTime localLate(QDate(2030, 1, 1), QTime(0, 0));
    auto pending = FileIn<TCMChartsWorkspace>(true, CloudSyncStatusPending);
    auto ready = FileIn<TCMChartsWorkspace>(true, CloudSyncStatusReady);
    // The ready file gets a local time of 2035 as a decoy and a server time of 2020. By the right
    // rule 2030 is compared with 2020 and the pending file is later; if both sides used local
    // times, 2030 against 2035 would give the opposite sign.
    pending->FModifyTime_Cache = localLate;
    ready->FModifyTime_Cache = localLate.addYears(5);
    ready->FCloudModifiedUnixTimestamp_Cache = localEarly.toSecsSinceEpoch();
    EXPECT_GT(pending->compareWith(ready.get(), loChartsUpdateTime), 0);
    EXPECT_LT(ready->compareWith(pending.get(), loChartsUpdateTime), 0);
    // The cell has to show the same time that the comparison used, so what the user sees agrees
    // with the order of the list.
    EXPECT_EQ(pending->getDetailViewValue(loChartsUpdateTime), CMFileTimeText(localLate));
}

TEST(SavedDocuments, APipelineHasNoGroupColumn)
{
    auto pipeline = FileIn<TCMAggregationPipelineFile_MONGODB>(false);
    // With a modify time set, the pipeline's own modify column is filled while both group columns
    // stay empty. The path column is empty too, as no path was given.
    pipeline->FModifyTime_Cache = QDateTime(QDate(2024, 2, 3), QTime(4, 5, 6));
    EXPECT_TRUE(pipeline->getDetailViewValue(loQueryGroup).isEmpty());
    EXPECT_TRUE(pipeline->getDetailViewValue(loChartsGroup).isEmpty());
    EXPECT_TRUE(pipeline->getDetailViewValue(loAggregationPipelinePathMONGODB).isEmpty());
    EXPECT_EQ(pipeline->getDetailViewValue(loAggregationPipelineModifyTimeMONGODB), QStringLiteral("2024-02-03 04:05:06"));
}

TEST(SavedDocuments, TableProfilesFillTheTableListsTimeColumnsFromLocalTimes)
{
    TCMTableProfile empty, other, dated;
    EXPECT_TRUE(empty.getDetailViewValue(loTableUpdateTimeMYSQL).isEmpty());
    // Two missing times count as equal. A missing time against a present one sorts first, as the
    // two comparisons with `dated` show from both sides.
    EXPECT_EQ(empty.compareWith(&other, loTableUpdateTimeMYSQL), 0);
    dated.FCreateTime_Cache = QDateTime(QDate(2023, 5, 6), QTime(7, 8, 9));
    // One local create time serves the create columns of several database types: the SQL Server
    // column is read here, and the MariaDB and MySQL columns are compared below. The row-count
    // column has nothing to do with times and gives 0 even though the create times differ.
    EXPECT_EQ(dated.getDetailViewValue(loTableCreateDateMSSQL), QStringLiteral("2023-05-06 07:08:09"));
    EXPECT_GT(dated.compareWith(&empty, loTableCreateTimeMARIADB), 0);
    EXPECT_LT(empty.compareWith(&dated, loTableCreateTimeMYSQL), 0);
    EXPECT_EQ(dated.compareWith(&empty, loTableRowsMYSQL), 0);
}

struct FolderCase {
    const char *what;
    TCMVirtualGroupType type;
    bool cloud;
    TCMCloudSyncStatus status;
    qint32 image;
};

TEST(SavedDocuments, FolderPicturesFollowTheirKindAndState)
{
    // As with files, the state counts only for cloud folders, so the local folder in conflict
    // keeps picture 313. The backup row shows that the kind matters as well: in the cloud and in
    // conflict it still has 313, where a query folder has 314.
    const FolderCase cases[] = {
        {"local query folder", VirtualGroupQuery, false, CloudSyncStatusConflict, 313},
        {"cloud query folder, pending", VirtualGroupQuery, true, CloudSyncStatusPending, 315},
        {"cloud query folder, conflict", VirtualGroupQuery, true, CloudSyncStatusConflict, 314},
        {"cloud query folder, ready", VirtualGroupQuery, true, CloudSyncStatusReady, 316},
        {"cloud query folder, outdated", VirtualGroupQuery, true, CloudSyncStatusOutdated, 316},
        {"cloud backup folder, conflict", VirtualGroupBackup, true, CloudSyncStatusConflict, 313},
    };
    for (const FolderCase &c : cases) {
        SCOPED_TRACE(c.what);
        TCMVirtualGroup folder;
        folder.FVirtualGroupType_Cache = c.type;
        folder.FIsCloudObject_Cache = c.cloud;
        folder.FCloudSyncStatus_Cache = c.status;
        EXPECT_EQ(folder.GetImageIndex(), c.image);
        if (c.type == VirtualGroupBackup)
            EXPECT_TRUE(folder.GetImage64OverlayStr().isEmpty());
    }
    TCMVirtualGroup seven;
    seven.FObjectsCount_Cache = 7;
    EXPECT_EQ(seven.GetObjectTypeString(), QStringLiteral("Virtual Group (7 Objects)"));
}

TEST(SavedDocuments, AFolderFallsBackToItsLocalCreateTime)
{
    TCMVirtualGroup folder;
    // The folder is marked as a cloud object but is given no server create time, so the line has
    // to come from the local time passed in.
    folder.FIsCloudObject_Cache = true;
    QDateTime local(QDate(2022, 3, 4), QTime(5, 6, 7));
    QString line;
    ASSERT_TRUE(folder.formatToStringHandle(5, &local, line));
    EXPECT_EQ(line, QStringLiteral("2022-03-04 05:06:07"));
    QDateTime none;
    // An invalid time still counts as handled: the call returns true and gives an empty line.
    // `line` holds the previous text at this point, so the check also proves that it was cleared.
    ASSERT_TRUE(folder.formatToStringHandle(5, &none, line));
    EXPECT_TRUE(line.isEmpty());
}

// The modified line of a folder in step with the server is the server's
// time, also its stamp 0 (the first second of 1970 in local time); a folder
// waiting to upload, in conflict or kept locally shows its own time.
TEST(SavedDocuments, AFolderInStepShowsTheServersModifyTimeEvenAtZero)
{
    QDateTime local(QDate(2022, 3, 4), QTime(5, 6, 7));
    // Worked out when the test runs, so the expected text fits whatever time zone the machine
    // uses. In a zone one hour ahead of UTC, for example, stamp 0 reads 1970-01-01 01:00:00.
    const QString epoch = QDateTime::fromSecsSinceEpoch(0, Qt::UTC).toLocalTime().toString("yyyy-MM-dd hh:mm:ss");
    const QString serverTime =
        QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC).toLocalTime().toString("yyyy-MM-dd hh:mm:ss");
    // Every row receives the same local time, so the differences come from place, state and stamp.
    // Stamp 0 is a real time for a folder in step and may not be taken as "not set"; outdated
    // follows the server as ready does. The pending row has a non-zero stamp and must still show
    // the local time.
    const struct {
        const char *what;
        bool cloud;
        TCMCloudSyncStatus status;
        qint64 stamp;
        QString line;
    } cases[] = {
        {"cloud folder in step, stamp 0", true, CloudSyncStatusReady, 0, epoch},
        {"cloud folder outdated, stamp 0", true, CloudSyncStatusOutdated, 0, epoch},
        {"cloud folder in step", true, CloudSyncStatusReady, 1700000000, serverTime},
        {"cloud folder waiting to upload", true, CloudSyncStatusPending, 1700000000, "2022-03-04 05:06:07"},
        {"cloud folder in conflict", true, CloudSyncStatusConflict, 0, "2022-03-04 05:06:07"},
        {"local folder", false, CloudSyncStatusReady, 0, "2022-03-04 05:06:07"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TCMVirtualGroup folder;
        folder.FIsCloudObject_Cache = c.cloud;
        folder.FCloudSyncStatus_Cache = c.status;
        folder.FCloudModifiedUnixTimestamp_Cache = c.stamp;
        // A formatter that returned true without writing its result would leave "unset" behind and
        // fail the comparison.
        QString line = QStringLiteral("unset");
        ASSERT_TRUE(folder.formatToStringHandle(6, &local, line));
        EXPECT_EQ(line, c.line);
    }
}

// A separate suite with its own name, because GoogleTest does not allow TEST and TEST_F to be
// mixed in one suite, and the tests above use plain TEST under SavedDocuments.
class SavedDocumentsTest : public ModelTest {};

TEST_F(SavedDocumentsTest, AnIncompatibleWorkspaceStartsItsPaneWithTheWarningLine)
{
    TCMChartsWorkspace workspace;
    workspace.FCCHandle = NewRoot(ChartsWorkspace);
    // A fresh workspace has no warning line, and neither has one whose compatibility is unknown;
    // the two incompatible states alone add it.
    EXPECT_TRUE(InfoLines(workspace).isEmpty());
    workspace.FCompatibleState_Cache = JsonForwardCompatibleStateUnknown;
    EXPECT_TRUE(InfoLines(workspace).isEmpty());
    workspace.FCompatibleState_Cache = JsonForwardCompatibleStateFullyIncompatible;
    // The number before the "=" is the picture of the warning and differs between full (496) and
    // partial (229) incompatibility. Without an error text the line ends in "--". value(0) gives
    // an empty string for an empty list, so a missing line fails the comparison and does not read
    // out of range.
    EXPECT_EQ(InfoLines(workspace).value(0), QStringLiteral("496=--"));
    workspace.FCompatibleState_Cache = JsonForwardCompatibleStatePartiallyIncompatible;
    workspace.FIncompatibleError_Cache = QStringLiteral("Made by a newer version");
    EXPECT_EQ(InfoLines(workspace).value(0), QStringLiteral("229=Made by a newer version"));
    // A refresh keeps what the window wrote.
    {
        TCMAccessBracket bracket(workspace, TCMAccessBracket::Read);
        workspace.fetchProperties();
    }
    // The state was set on the cached field alone. fetchProperties must leave it as it is, or the
    // warning would vanish with the next refresh.
    EXPECT_EQ(workspace.FCompatibleState_Cache, JsonForwardCompatibleStatePartiallyIncompatible);
}

TEST_F(SavedDocumentsTest, AJumpTakesThePictureOfItsWindowKind)
{
    constexpr qint32 FormTypeNumber = TCMJump::FormTypeProperty;
    constexpr qint32 ObjectTypeNumber = TCMJump::SerializedObjectTypeProperty;
    // The kind declares both jump numbers as 32-bit integers, so the form type and object type set
    // below have properties of the right kind to go to.
    void *handle = NewRootOfKind(JumpRecent, {{1, KorPropertyText},
                                              {3, KorPropertyHandle},
                                              {FormTypeNumber, KorPropertyInt32},
                                              {ObjectTypeNumber, KorPropertyInt32}});
    TCMJump jump;
    jump.FCCHandle = handle;
    // Writes both values, refreshes the cached fields and then asks for the picture, all within
    // one read-write bracket. The same jump serves all the calls, so both values have to be set
    // every time; otherwise the object type of the previous call would still be in effect.
    const auto imageFor = [&](TCMFormType form, TCMObjectType object) {
        TCMAccessBracket bracket(jump, TCMAccessBracket::ReadWrite);
        jump.setFormType(form);
        jump.setSerializedObjectType(object);
        jump.fetchProperties();
        return jump.GetImageIndex();
    };
    EXPECT_EQ(imageFor(FormTypeTableView, Table_PGSQL), 455);
    EXPECT_EQ(imageFor(FormTypeReportDesign, Unknown), 415);
    // The jump pictures for a query window and a pipeline window are the numbers a local query
    // (402) and a local pipeline file (1) have in the tests above.
    EXPECT_EQ(imageFor(FormTypeQueryView, Unknown), 402);
    EXPECT_EQ(imageFor(FormTypeAggregationPipelineForm_MONGODB, Unknown), 1);
    // A designer shows the picture of the class of what it designs.
    std::unique_ptr<TCMBase> table(CreateCMObjectOfType(Table_PGSQL));
    ASSERT_NE(table, nullptr);
    // The expected picture is taken from a real object of the class and not written as a number,
    // so the test keeps holding if that class changes its picture. With an unknown type there is
    // no class to ask, and the result is -1.
    EXPECT_EQ(imageFor(FormTypeDesignForm, Table_PGSQL), table->GetImageIndex());
    EXPECT_EQ(imageFor(FormTypeDesignForm, Unknown), -1);
    EXPECT_EQ(jump.FFormObjectType_Cache, Unknown);
    // A jump that names no place has no path.
    EXPECT_TRUE(jump.FPath_Cache.isEmpty());
}

} // namespace
