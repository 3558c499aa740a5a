/*
 * Checks how a virtual group appears as a row of the start screen, from its cached fields to the
 * pixels the list draws. The first two tests call the row initialiser directly and compare the
 * picture index or name it leaves in the item; the last one feeds the same initialiser to a real
 * frame and compares the icon its model returns. A row carries either an index into the 16 pixel
 * image collection or a picture name, and the tests hold the unused one to its empty value.
 */
#include "CMContext.h"
#include "CMFile.h"
#include "CMVirtualGroup.h"
#include "ImageCollections.h"
#include "StartScreenFrame.h"
#include "StartScreenSorting.h"
#include "StartScreenWorkspaceHost.h"
#include "libkor.h"

#include <QAbstractItemView>
#include <QIcon>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace libkorInterface;

namespace {

// Makes a group with its type, cloud flag and synchronisation state set, the three values that
// choose the picture. The caller owns it and must keep it alive while an item or a frame refers to
// it.
std::unique_ptr<TCMVirtualGroup> folder(TCMVirtualGroupType type, bool inCloud, TCMCloudSyncStatus status)
{
    auto group = std::make_unique<TCMVirtualGroup>();
    group->FName_Cache = QStringLiteral("Sales");
    group->FDisplayName_Cache = QStringLiteral("Sales");
    group->FVirtualGroupType_Cache = type;
    group->FIsCloudObject_Cache = inCloud;
    group->FCloudSyncStatus_Cache = status;
    return group;
}

struct FolderCase {
    const char *what;
    TCMVirtualGroupType type;
    bool inCloud;
    TCMCloudSyncStatus status;
    qint32 picture;
};

TEST(StartScreenFolderRows, AFolderRowShowsThePictureOfItsSynchronisationState)
{
    for (const FolderCase c : {
             // Off the cloud the state is ignored: pending gives 313 here, while the pending cloud
             // folder two rows below gives 315. The last row shows that the type counts too, as a
             // backup group in conflict also falls back to 313.
             FolderCase{"a local folder", VirtualGroupChartsWorkspace, false, CloudSyncStatusPending, 313},
             FolderCase{"a cloud folder in conflict", VirtualGroupChartsWorkspace, true, CloudSyncStatusConflict, 314},
             FolderCase{"a cloud folder waiting to upload", VirtualGroupQuery, true, CloudSyncStatusPending, 315},
             FolderCase{"a cloud folder in step", VirtualGroupChartsWorkspace, true, CloudSyncStatusReady, 316},
             FolderCase{"a cloud folder of a kind never synchronised", VirtualGroupBackup, true,
                        CloudSyncStatusConflict, 313},
         }) {
        SCOPED_TRACE(c.what);
        const auto group = folder(c.type, c.inCloud, c.status);
        TListItemData item;
        InitWorkspaceListItem(item, group.get(), true, true);
        EXPECT_EQ(item.caption, QStringLiteral("Sales"));
        EXPECT_EQ(item.data, group.get());
        EXPECT_EQ(item.imageIndex, c.picture);
        // The name must stay empty, since a row that has both an index and a name would leave it
        // open which picture is drawn.
        EXPECT_TRUE(item.imageStr.isEmpty());
        // The index alone could point at nothing, so the collection is asked for the icon as well.
        EXPECT_FALSE(CollectionIcon(ImageCollection16x16(), c.picture).isNull()) << "the picture exists";
    }
}

TEST(StartScreenFolderRows, OnlyTheFolderClassIsAFolder)
{
    const auto group = folder(VirtualGroupChartsWorkspace, false, CloudSyncStatusReady);
    TCMFile workspace;
    EXPECT_TRUE(IsVirtualGroupObject(group.get()));
    EXPECT_FALSE(IsVirtualGroupObject(&workspace));
    // Null is a valid question and answers false, so callers need no check of their own.
    EXPECT_FALSE(IsVirtualGroupObject(nullptr));

    TListItemData item;
    InitWorkspaceListItem(item, &workspace, true, true);
    // For an object that is no folder the roles are swapped: the index is -1 and the picture is
    // found by name.
    EXPECT_EQ(item.imageIndex, -1);
    EXPECT_EQ(item.imageStr, QStringLiteral("SS_WORKSPACE_16"));
}

// The list draws the folder's picture from the image list, not a named
// picture the row does not have.
TEST(StartScreenFolderRows, TheListDrawsTheFoldersPicture)
{
    LoadLibkor();
    TCMContext context;
    // Made before the frame, so it is destroyed after it and the row never refers to a freed
    // group.
    const auto group = folder(VirtualGroupChartsWorkspace, true, CloudSyncStatusPending);
    TStartupScreenFrame frame;
    frame.resize(936, 679);
    frame.SetCMContext(&context);
    frame.SetupObtainRecentObjectListCallback([&group](const TCMBaseFilter &) {
        auto list = std::make_unique<TCMBaseList>();
        list->append(group.get());
        return list;
    });
    // The columns and the row initialiser have to be set before PrepareShow(), as they are what
    // the list is built with.
    frame.SetupInitColumn(InitWorkspaceColumns);
    frame.SetupInitObjectInfoItemCallback(InitWorkspaceListItem);
    frame.PrepareShow();
    frame.show();
    frame.btListView->click();
    QAbstractItemView *list = frame.GetCurrentListControl();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->model()->rowCount(), 1);
    const QIcon icon = list->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>();
    ASSERT_FALSE(icon.isNull());
    // Icons have no equality of their own, so both are rendered at 16 by 16 and compared as
    // images. 315 is the picture the table above gives for a cloud folder that is pending.
    EXPECT_EQ(icon.pixmap(16, 16).toImage(),
              CollectionIcon(ImageCollection16x16(), 315).pixmap(16, 16).toImage());
}

} // namespace
