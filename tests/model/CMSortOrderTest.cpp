// The comparisons that object lists sort with must be strict weak orders,
// or std::sort is undefined: many objects of each kind, in every mix of
// states, checked pair by pair and triple by triple, then sorted.
#include "CMCloud.h"
#include "CMFile.h"
#include "CMProject.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace libkorInterface;

// Fails with the first broken rule: irreflexivity, antisymmetry (the sign
// flips with the sides), transitivity of "before" and of "equal".
template <class T> void ExpectStrictWeakOrder(const std::vector<T *> &items, const std::function<int(T *, T *)> &cmp)
{
    const std::size_t n = items.size();
    std::vector<std::vector<int>> sign(n, std::vector<int>(n));
    for (std::size_t a = 0; a < n; ++a) {
        for (std::size_t b = 0; b < n; ++b)
            sign[a][b] = (cmp(items[a], items[b]) > 0) - (cmp(items[a], items[b]) < 0);
    }
    for (std::size_t a = 0; a < n; ++a) {
        ASSERT_EQ(sign[a][a], 0) << "item " << a << " is not equal to itself";
        for (std::size_t b = 0; b < n; ++b) {
            ASSERT_EQ(sign[a][b], -sign[b][a]) << "items " << a << " and " << b << " disagree";
            for (std::size_t c = 0; c < n; ++c) {
                if (sign[a][b] < 0 && sign[b][c] < 0)
                    ASSERT_LT(sign[a][c], 0) << a << " < " << b << " < " << c;
                if (sign[a][b] == 0 && sign[b][c] == 0)
                    ASSERT_EQ(sign[a][c], 0) << a << " = " << b << " = " << c;
            }
        }
    }
    std::vector<T *> sorted = items;
    std::sort(sorted.begin(), sorted.end(), [&](T *x, T *y) { return cmp(x, y) < 0; });
    for (std::size_t i = 1; i < sorted.size(); ++i)
        ASSERT_LE(cmp(sorted[i - 1], sorted[i]), 0);
}

TEST(SortOrder, SavedFilesInEveryColumn)
{
    std::mt19937 random(7);
    std::vector<std::unique_ptr<TCMFile>> owned;
    std::vector<TCMFile *> files;
    const TCMCloudSyncStatus states[] = {CloudSyncStatusReady, CloudSyncStatusPending, CloudSyncStatusOutdated,
                                         CloudSyncStatusConflict};
    const char *users[] = {"", "Bo", "bo", "Cy 2", "Cy 10"};
    const QDateTime base(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
    for (int i = 0; i < 60; ++i) {
        auto file = std::make_unique<TCMFile>();
        file->FIsCloudObject_Cache = random() % 2;
        file->FCloudSyncStatus_Cache = states[random() % 4];
        // Few distinct values, so that ties and crossings of local and
        // server times are many.
        const auto moment = [&] { return random() % 4 == 0 ? QDateTime() : base.addSecs(3600 * (random() % 5)); };
        file->FModifyTime_Cache = moment();
        file->FCreateTime_Cache = moment();
        file->FCloudModifiedUnixTimestamp_Cache = random() % 3 == 0 ? 0 : base.addSecs(1800 * (random() % 9)).toSecsSinceEpoch();
        file->FCloudCreatedUnixTimestamp_Cache = random() % 3 == 0 ? 0 : base.addSecs(1800 * (random() % 9)).toSecsSinceEpoch();
        file->FFileSize_Cache = qint64(random() % 4) * 1000;
        file->FCloudCreatedUser_Cache = QString::fromUtf8(users[random() % 5]);
        file->FCloudModifiedUser_Cache = QString::fromUtf8(users[random() % 5]);
        files.push_back(file.get());
        owned.push_back(std::move(file));
    }
    for (TSavedFileColumn column : {TSavedFileColumn::ModifyTime, TSavedFileColumn::CreateTime, TSavedFileColumn::Size,
                                    TSavedFileColumn::ModifiedUser, TSavedFileColumn::CreatedUser,
                                    TSavedFileColumn::Group}) {
        SCOPED_TRACE(int(column));
        ExpectStrictWeakOrder<TCMFile>(files, [column](TCMFile *a, TCMFile *b) { return a->CompareSavedFiles(*b, column); });
    }
}

TEST(SortOrder, CloudsWithTheHostedServiceFirst)
{
    std::vector<std::unique_ptr<TCMCloud>> owned;
    std::vector<TCMBase *> clouds;
    for (const char *name : {"Team 10", "team 2", "Zelmora Cloud", "Alpha", "Team 2"}) {
        auto cloud = std::make_unique<TCMCloud>();
        cloud->FDisplayName_Cache = QString::fromUtf8(name);
        clouds.push_back(cloud.get());
        owned.push_back(std::move(cloud));
    }
    for (int i = 0; i < 3; ++i) {
        auto hosted = std::make_unique<TCMPublicCloud>();
        hosted->FDisplayName_Cache = QStringLiteral("Zelmora Cloud");
        clouds.push_back(hosted.get());
        owned.push_back(std::move(hosted));
    }
    const auto cmp = [](TCMBase *a, TCMBase *b) { return a->compareWith(b, loName); };
    ExpectStrictWeakOrder<TCMBase>(clouds, cmp);

    std::vector<TCMBase *> sorted = clouds;
    std::sort(sorted.begin(), sorted.end(), [&](TCMBase *a, TCMBase *b) { return cmp(a, b) < 0; });
    QStringList order;
    for (TCMBase *cloud : sorted)
        order << (dynamic_cast<TCMPublicCloud *>(cloud) ? QStringLiteral("hosted") : cloud->FDisplayName_Cache);
    EXPECT_EQ(order, (QStringList{"hosted", "hosted", "hosted", "Alpha", "Team 2", "team 2", "Team 10", "Zelmora Cloud"}));
}

TEST(SortOrder, ProjectsOwnFirstThenByOwnerAndName)
{
    struct ProjectRow {
        const char *owner;
        const char *name;
        bool shared;
    };
    const ProjectRow rows[] = {{"zoe", "Report 10", true}, {"me", "B", false},         {"zoe", "Report 2", true},
                          {"me", "A", false},         {"adam", "Sales", true},     {"me", "A", false}};
    std::vector<std::unique_ptr<TCMProject>> owned;
    std::vector<TCMBase *> projects;
    for (const ProjectRow &row : rows) {
        auto project = std::make_unique<TCMProject>();
        project->FCloudOwnerUserID_Cache = QString::fromUtf8(row.owner);
        project->FDisplayName_Cache = QString::fromUtf8(row.name);
        project->FCloudProjectIsSharedByOthers_Cache = row.shared;
        projects.push_back(project.get());
        owned.push_back(std::move(project));
    }
    const auto cmp = [](TCMBase *a, TCMBase *b) { return a->compareWith(b, loName); };
    ExpectStrictWeakOrder<TCMBase>(projects, cmp);
    std::vector<TCMBase *> sorted = projects;
    std::stable_sort(sorted.begin(), sorted.end(), [&](TCMBase *a, TCMBase *b) { return cmp(a, b) < 0; });
    QStringList order;
    for (TCMBase *project : sorted)
        order << project->FDisplayName_Cache;
    EXPECT_EQ(order, (QStringList{"A", "A", "B", "Sales", "Report 2", "Report 10"}));
    TCMCloud notAProject;
    EXPECT_EQ(projects.front()->compareWith(&notAProject, loName), 0);
}

} // namespace
