// The model-workspace designer base over the real libkor: bound to a model it
// shows no modified mark, follows the model's renames of its object, hides
// its statement preview page and leaves its placement to the model
// workspace. (Its Ask-AI drop-down is tested with the other AI designers.)
#include "../forms/DesignFormPreparationFixture.h"

#include "CONotificationCenter.h"
#include "ModelableDesignDockableBaseForm.h"
#include "SQLPreviewPage.h"
#include "WindowPlacement.h"

#include <QTabWidget>

namespace modelabledesignformtest {

using namespace designformtest;
// Named one by one: a neighbour in a batch of files may have its own.
using designformtest::DesignedType;
using designformtest::DesignFormPreparation;
using designformtest::fixtures;
using designformtest::PChildren;
using designformtest::PName;

// A designer that can work inside a model workspace.
class ModelDesigner : public TModelableDesignDockableBaseForm
{
public:
    TCMObjectType GetDesignObjectType() override { return DesignedType; }
    // The title is the name of the dirty object, so a rename shows in the window title once the
    // caption is rebuilt. Without an object the title is empty.
    void BuildTitleCaption() override { FTitleCap = DirtyObject() ? DirtyObject()->Name() : QString(); }
    // Puts the designer into the state of one with unsaved edits: it may not close, and the
    // caption is rebuilt so that a mark can appear.
    void SetModified()
    {
        FCanClose = false;
        UpdateCaption();
    }
};

// Opens a designer on an object named "Orders" before each test. The notification centre is a
// global that other code may have made already, so the fixture creates one only when there is none
// and deletes only its own.
class ModelableDesignForm : public DesignFormPreparation {
protected:
    void SetUp() override
    {
        // Comes first, because the facade and the project used below are set up by the base.
        DesignFormPreparation::SetUp();
        if (!NotificationCenter) {
            ownNotifications = true;
            NotificationCenter = new TCONotificationCenter(facade.FCCHandle);
        }
        // The name is written before the designer is opened on the object. The inner block ends
        // the write access before anything else uses the object.
        object = fixtures().createObject(DesignedType, project, PChildren);
        {
            TCMBase *wrapper = ObtainCMBaseByHandle(object, true);
            TCMAccessBracket bracket(*wrapper, TCMAccessBracket::ReadWrite);
            wrapper->writeString(PName, QStringLiteral("Orders"), -1);
        }
        designer = TBaseForm::Create<ModelDesigner>();
        int ready = 0;
        designer->PrepareShowLibkor(ccUnknown, object, project, false, nullptr,
                                    [&](TDesignDockableBaseForm *) { ++ready; });
        designer->show();
        // Readiness arrives through the callback, which counts into a local variable, so SetUp
        // stays here until it has been called once.
        ASSERT_TRUE(WaitForCondition([&] { return ready == 1; }));
    }

    void TearDown() override
    {
        // The designer is null when SetUp stopped before creating it.
        if (designer)
            designer->Free();
        // The order matters: the designer goes first, then worker threads finish, then the events
        // they posted are delivered, and only after that may the notification centre be deleted.
        ThreadCenter->WaitThreadsTerminate();
        QCoreApplication::processEvents();
        if (ownNotifications) {
            delete NotificationCenter;
            NotificationCenter = nullptr;
        }
        DesignFormPreparation::TearDown();
    }

    void *object = nullptr;
    ModelDesigner *designer = nullptr;
    bool ownNotifications = false;
    int modelStandIn = 0;
    int workspaceStandIn = 0;
};

// Before the designer is bound to a model, an edit puts "* " in front of the title. After binding,
// the same edit leaves the title at the bare name.
TEST_F(ModelableDesignForm, ADesignerOfAModelShowsNoModifiedMark)
{
    designer->SetModified();
    EXPECT_TRUE(designer->windowTitle().startsWith(QStringLiteral("* "))) << designer->windowTitle().toStdString();
    EXPECT_FALSE(designer->UnderModelWorkspaceDesignForm());
    designer->PrepareModelWorkspaceForm(&workspaceStandIn, &modelStandIn, DesignedType);
    EXPECT_TRUE(designer->UnderModelWorkspaceDesignForm());
    // LoadFormPlacement reports success although it moves nothing, so the geometry is compared
    // with the one from before the call.
    const QRect placed = designer->geometry();
    EXPECT_TRUE(LoadFormPlacement(QStringLiteral("Software\\Placed\\Pos"), designer, true))
        << "the model workspace places it";
    EXPECT_EQ(designer->geometry(), placed);
    designer->UpdateCaption();
    EXPECT_EQ(designer->windowTitle(), QStringLiteral("Orders"));
    EXPECT_FALSE(designer->CanClose()) << "still modified, only not marked";
}

TEST_F(ModelableDesignForm, ARenamePostedByTheModelRenamesTheDesignedObject)
{
    designer->PrepareModelWorkspaceForm(&workspaceStandIn, &modelStandIn, DesignedType);
    designer->PrepareModelWorkspaceForm(&workspaceStandIn, &modelStandIn, DesignedType); // subscriptions not doubled

    // An object without a wrapper: nothing changes.
    void *unknown = fixtures().createObject(DesignedType, project, PChildren);
    // The subject is the designed object and the user info is the object to take the new name
    // from.
    NotificationCenter->postNotification(QStringLiteral("ModelWorkspaceModelObjectNameChanged"), object, unknown);
    // That nothing happens cannot be waited for as a condition, so a delivery gets a moment to
    // arrive and pending events are run before the name is checked.
    QThread::msleep(50);
    QCoreApplication::processEvents();
    EXPECT_EQ(designer->DirtyObject()->Name(), QStringLiteral("Orders"));

    {
        // The new name is stored and the write access closed before the post, because the designer
        // takes the name from the object when the notification reaches it.
        TCMBase *wrapper = ObtainCMBaseByHandle(object, false);
        TCMAccessBracket bracket(*wrapper, TCMAccessBracket::ReadWrite);
        wrapper->writeString(PName, QStringLiteral("Invoices"), -1);
    }
    NotificationCenter->postNotification(QStringLiteral("ModelWorkspaceModelObjectNameChanged"), object, object);
    EXPECT_TRUE(WaitForCondition([&] { return designer->DirtyObject()->Name() == QStringLiteral("Invoices"); }));
    EXPECT_EQ(designer->windowTitle(), QStringLiteral("Invoices"));
}

TEST_F(ModelableDesignForm, TheModelHidesThePreviewPage)
{
    // The page from this factory does nothing in its two overrides, so the test needs no real
    // preview. The lambda captures nothing and the page gets the designer as its owner.
    SetSQLPreviewPageFactory([](TLibkorBaseForm *owner) -> TSQLPreviewPage * {
        struct Page : TSQLPreviewPage {
            using TSQLPreviewPage::TSQLPreviewPage;
            void SetupControls() override {}
            void RefreshControls() override {}
        };
        return new Page(owner);
    });
    auto *pages = new QTabWidget(designer);
    pages->addTab(new QWidget, QStringLiteral("General"));
    designer->CreateSQLPreviewTabSheet(pages);
    // The factory is set by a free function and not on the designer, so it is cleared as soon as
    // the page exists, and later tests do not get this stub.
    SetSQLPreviewPageFactory({});
    // "General" has index 0 and the preview page is appended after it, so index 1 below is the
    // preview.
    ASSERT_EQ(pages->count(), 2);
    EXPECT_TRUE(pages->isTabVisible(1));
    designer->PrepareModelWorkspaceForm(&workspaceStandIn, &modelStandIn, DesignedType);
    EXPECT_FALSE(pages->isTabVisible(1));

    designer->resetCSFormHandle();
    EXPECT_EQ(designer->CSFormHandle(), nullptr);
    designer->resetCSFormHandle(); // without a service: only the handle
}

} // namespace modelabledesignformtest
