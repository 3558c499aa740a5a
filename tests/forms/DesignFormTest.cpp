// The designer base: closing asks about unsaved changes and waits for the
// save, names are checked before saving, and the save dialog with the
// statement preview. The core library's form-service entries are stood in
// for by small functions.
#include "DesignDockableBaseForm.h"
#include "../common/EventLoopWait.h"
#include "SaveDialogWithSQLPreview.h"
#include "SettingsStore.h"
#include "ZelmoraOptions.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstring>
#include <gtest/gtest.h>

namespace {

// Atomic because the save may run on a job's thread while the test polls the counter. SetUp resets
// these three values, as they would otherwise carry over from test to test.
std::atomic<int> saveResult{0};
std::atomic<int> saves{0};
std::atomic<bool> designsNew{false};

ZBool fakeIsNew(void *, void *) { return designsNew ? 1 : 0; }
// Zero means saved and anything else means failed. The counter rises before the result is
// returned, so a count alone does not show that the save is over; tests also wait for saveEnded().
std::int32_t fakeSave(void *, void *, ZBool)
{
    ++saves;
    return saveResult;
}
// Any name except "taken" is available, so a test chooses the outcome by the name it scripts.
ZBool fakeIsNameAvailable(void *, void *, const char *name) { return std::strcmp(name, "taken") != 0; }
// The out pointer is set to null, so the caller does not read an uninitialised one.
void fakeProperties(void *, void *, void *, char **numbers) { *numbers = nullptr; }
void *fakeContextObject(void *, void *) { return nullptr; }
// Static storage handed out as if it were a library string. fakeStringFree must therefore do
// nothing: releasing this array would corrupt the heap.
char previewText[] = "CREATE VIEW v AS SELECT 1";
void fakePreviewSQL(void *, void *, std::int32_t, char **sql) { *sql = previewText; }
void fakeNamedSQL(void *, void *, ZBool, const char *, char **sql) { *sql = previewText; }
void fakeStringFree(char *) {}

// Opens the base's protected state to the tests and records whether a close went through.
class FormDesigner : public TDesignDockableBaseForm
{
public:
    void BuildTitleCaption() override { FTitleCap = QStringLiteral("Chart"); }
    // A modified window is one whose FCanClose is false. The caption is renewed at once, so
    // "Chart" turns into "* Chart".
    void SetModified() { FCanClose = false; UpdateCaption(); }
    // Sets only the flag and starts no job, so no job's end will clear it; the test has to do so
    // itself.
    void SetJobRunning(bool AValue) { FThreadOpened = AValue; }
    void SetUnderModel() { FIsDesignFormUnderModel = true; }
    QString EnteredName() const { return FEnteredObjectName; }
    bool CloseAfterSave() const { return FCloseAfterSave; }
    bool closed = false;

protected:
    void FormCloseQuery(bool &CanClose) override { DesignFormCloseQuery(CanClose); }
    // Reached only when the close query agreed. Hiding instead of freeing keeps the object alive,
    // so a test can read closed afterwards and show the same window again.
    void FormClose(TCloseAction &Action) override
    {
        closed = true;
        Action = caHide;
    }
};

// Answers the dialogs from scripted replies and counts them.
struct Dialogs {
    // Cancel is the default, so a question a test did not script leaves the window open and
    // nothing saved.
    int askAnswer = zplatform::mrCancel;
    int asks = 0;
    QStringList names; // what the user types, one per prompt; empty: Cancel
    // Counts the plain name prompt and the save dialog's ShowModal alike, so tests can expect the
    // same number on both paths.
    int prompts = 0;
    QStringList warnings;
};

// Takes its answers from the fixture's Dialogs, held by reference, which must outlive it. The
// setters do nothing, as the tests that use it look only at prompts, names and focus.
class FakeSaveDialog : public ISaveDialogWithSQLPreview
{
public:
    explicit FakeSaveDialog(Dialogs &d) : dialogs(d) {}
    void SetParentBaseForm(TLibkorBaseForm *) override {}
    void SetAskNameTitle(const QString &) override {}
    void SetAskNameMessage(const QString &) override {}
    void SetAsNew(bool) override {}
    void SetupControls() override {}
    void SetObjectNameText(const QString &) override {}
    void FocusObjectName() override { ++focusCount; }
    int ShowModal() override
    {
        ++dialogs.prompts;
        // With no names left the user cancels, and the name from an earlier round stays as it was.
        if (dialogs.names.isEmpty())
            return zplatform::mrCancel;
        name = dialogs.names.takeFirst();
        return zplatform::mrOk;
    }
    QString EnteredObjectName() const override { return name; }
    Dialogs &dialogs;
    QString name;
    // Static because the designer's code owns the dialog and may have destroyed it before the test
    // looks. It is not reset by SetUp, so a test that checks it sets it to zero first.
    static inline int focusCount = 0;
};

class DesignForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The facade's own address serves as the context handle; the fakes ignore the handles they
        // are given.
        facade.FCCHandle = &facade;
        previousFacade = CoreFacade;
        CoreFacade = &facade;
        if (!ThreadCenter) {
            ownCenter = std::make_unique<TZelmoraThreadCenter>();
            ThreadCenter = ownCenter.get();
        }
        // Saved by position: this list, the tuple's declaration and the std::tie in TearDown must
        // name the same entries in the same order. Two entries of the same signature could be
        // swapped without a compile error, and each would then be restored to the wrong function.
        saved = {kor::designFormIsNew, kor::designFormSave, kor::designFormIsNameAvailable,
                 kor::designFormObtainProperties_ObjectRelated, kor::designFormGetContextObjectRef,
                 kor::designFormObtainSQLForPreviewType, kor::designFormObtainSQL, kor::stringFree};
        kor::designFormIsNew = &fakeIsNew;
        kor::designFormSave = &fakeSave;
        kor::designFormIsNameAvailable = &fakeIsNameAvailable;
        kor::designFormObtainProperties_ObjectRelated = &fakeProperties;
        kor::designFormGetContextObjectRef = &fakeContextObject;
        kor::designFormObtainSQLForPreviewType = &fakePreviewSQL;
        kor::designFormObtainSQL = &fakeNamedSQL;
        kor::stringFree = &fakeStringFree;
        saves = 0;
        saveResult = 0;
        designsNew = false;
        // The option is global, so its value is kept for TearDown. Off, names are asked for
        // through InputTextForSave; tests that want the save dialog switch it on.
        previewOption = ZelmoraOptions.ShowSQLPreviewOnSave;
        ZelmoraOptions.ShowSQLPreviewOnSave = false;

        TDesignFormDialogs hooks;
        hooks.AskSaveChanges = [this](const QString &) {
            ++dialogs.asks;
            return dialogs.askAnswer;
        };
        // The int() casts give both returns one type, which the lambda's deduced return type
        // requires.
        hooks.InputTextForSave = [this](const QString &, const QString &, QString &name) {
            ++dialogs.prompts;
            if (dialogs.names.isEmpty())
                return int(zplatform::mrCancel);
            name = dialogs.names.takeFirst();
            return int(zplatform::mrOk);
        };
        hooks.ShowWarningMessage = [this](const QString &text) { dialogs.warnings << text; };
        hooks.CreateSaveDialog = [this](TLibkorBaseForm *) {
            return std::unique_ptr<ISaveDialogWithSQLPreview>(new FakeSaveDialog(dialogs));
        };
        SetDesignFormDialogs(hooks);

        // Created last, so that anything the window calls already meets the fakes and the scripted
        // dialogs.
        form = TBaseForm::Create<FormDesigner>();
        form->show();
    }

    void TearDown() override
    {
        if (form)
            form->Free();
        // Jobs must end before the library entries are put back below, since a running save still
        // calls through them.
        ThreadCenter->WaitThreadsTerminate();
        QCoreApplication::processEvents();
        // The hooks captured this fixture, so they are emptied before it is destroyed.
        SetDesignFormDialogs({});
        ZelmoraOptions.ShowSQLPreviewOnSave = previewOption;
        std::tie(kor::designFormIsNew, kor::designFormSave, kor::designFormIsNameAvailable,
                 kor::designFormObtainProperties_ObjectRelated, kor::designFormGetContextObjectRef,
                 kor::designFormObtainSQLForPreviewType, kor::designFormObtainSQL, kor::stringFree) = saved;
        if (ownCenter) {
            ThreadCenter = nullptr;
            ownCenter.reset();
        }
        CoreFacade = previousFacade;
    }

    // Also true before a save has begun, so tests that expect a save check the counter together
    // with it.
    bool saveEnded() { return !form->ThreadOpened(); }

    TCCZelmora facade;
    TCCZelmora *previousFacade = nullptr;
    std::unique_ptr<TZelmoraThreadCenter> ownCenter;
    decltype(std::make_tuple(kor::designFormIsNew, kor::designFormSave, kor::designFormIsNameAvailable,
                             kor::designFormObtainProperties_ObjectRelated, kor::designFormGetContextObjectRef,
                             kor::designFormObtainSQLForPreviewType, kor::designFormObtainSQL,
                             kor::stringFree)) saved;
    bool previewOption = true;
    Dialogs dialogs;
    // A QPointer turns null when the window is destroyed, which lets TearDown skip a window that
    // is already gone.
    QPointer<FormDesigner> form;
};

TEST_F(DesignForm, CloseIsRefusedWhileAJobRuns)
{
    // With a job running and changes pending, the job is looked at first: the close is refused and
    // no question is asked.
    form->SetJobRunning(true);
    form->SetModified();
    EXPECT_FALSE(form->close());
    EXPECT_EQ(dialogs.asks, 0);
    EXPECT_FALSE(form->closed);
    // Under a model the window closes once the job ends.
    form->SetUnderModel();
    // Still not closed at once: the wish is remembered in CloseAfterSave, and the show event is
    // signalled so that a job waiting for the window's first show can go on and end.
    form->close();
    EXPECT_TRUE(form->CloseAfterSave());
    EXPECT_TRUE(form->PrepareShowEvent()->IsSignalled());
    form->SetJobRunning(false);
}

TEST_F(DesignForm, UnmodifiedWindowClosesWithoutAQuestion)
{
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(form->closed);
    EXPECT_EQ(dialogs.asks, 0);
}

TEST_F(DesignForm, AnswersToTheSaveQuestion)
{
    struct Case {
        int answer;
        int result;     // of the save, when one runs
        bool closes;
        bool modified;  // afterwards
    } cases[] = {
        {zplatform::mrYes, 0, true, false},  // saved: the window closes
        {zplatform::mrYes, 1, false, true},  // not saved: it stays open and modified
        {zplatform::mrNo, 0, true, false},   // closes without saving
        {zplatform::mrCancel, 0, false, true},
    };
    for (const Case &c : cases) {
        // An earlier case may have closed, and so hidden, the window. Flag, visibility and
        // modified state are set anew so that each case stands alone.
        form->closed = false;
        form->show();
        form->SetModified();
        dialogs.askAnswer = c.answer;
        saveResult = c.result;
        // The counter runs on through the cases, so only the difference tells whether this case
        // saved.
        const int savesBefore = saves;
        form->close();
        // Without a save the condition holds at once. For Yes with result 1 it waits for the
        // failed save; then closed is still false, CanClose() is false, the counter has grown by
        // one and the caption is "* Chart".
        ASSERT_TRUE(WaitForCondition([&] { return saveEnded(); }));
        // Lets work queued by the end of the save, such as the delayed close, run before the
        // checks.
        QCoreApplication::processEvents();
        EXPECT_EQ(form->closed, c.closes) << "answer " << c.answer << " result " << c.result;
        EXPECT_EQ(!form->CanClose(), c.modified) << "answer " << c.answer;
        EXPECT_EQ(saves - savesBefore, c.answer == zplatform::mrYes ? 1 : 0);
        if (c.answer == zplatform::mrYes) // the save's end renews the caption
            EXPECT_EQ(form->windowTitle(), QString(c.modified ? "* Chart" : "Chart"));
    }
}

TEST_F(DesignForm, AFailedSaveAfterYesLeavesALaterSaveByHandOpen)
{
    form->SetModified();
    dialogs.askAnswer = zplatform::mrYes;
    saveResult = 1;
    form->close();
    ASSERT_TRUE(WaitForCondition([&] { return saveEnded() && saves == 1; }));
    EXPECT_FALSE(form->closed);
    // The wish to close must be dropped with the failed save. Left set, the successful save by
    // hand below would close a window the user wanted to keep.
    EXPECT_FALSE(form->CloseAfterSave());

    saveResult = 0;
    form->acSaveExecute(nullptr);
    ASSERT_TRUE(WaitForCondition([&] { return saveEnded() && saves == 2; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->closed) << "the user only saved";
    EXPECT_TRUE(form->CanClose());
}

TEST_F(DesignForm, ANamePromptCancelledAfterYesLeavesALaterSaveByHandOpen)
{
    // A new object needs a name before it can be saved. No names are scripted, so the prompt
    // answers Cancel within close(), and the checks need no waiting.
    designsNew = true;
    form->SetModified();
    dialogs.askAnswer = zplatform::mrYes;
    form->close();
    EXPECT_EQ(dialogs.prompts, 1);
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(form->closed);
    EXPECT_FALSE(form->CloseAfterSave());

    dialogs.names = {QStringLiteral("fresh")};
    form->acSaveExecute(nullptr);
    ASSERT_TRUE(WaitForCondition([&] { return saveEnded() && saves == 1; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->closed) << "the user only saved";
}

TEST_F(DesignForm, DuplicateNameWarnsAndAsksAgain)
{
    form->SetModified();
    // "taken" is used up first, is refused and brings one warning; the second prompt gets "fresh",
    // which is saved. That makes two prompts, one warning and one save.
    dialogs.names = {QStringLiteral("taken"), QStringLiteral("fresh")};
    form->SaveObject(true, true);
    ASSERT_TRUE(WaitForCondition([&] { return saveEnded() && saves == 1; }));
    EXPECT_EQ(dialogs.prompts, 2);
    EXPECT_EQ(dialogs.warnings.size(), 1);
    EXPECT_EQ(form->EnteredName(), QStringLiteral("fresh"));
}

TEST_F(DesignForm, PreviewDialogTakesThePromptsPlaceAndAsksAgainOnADuplicate)
{
    ZelmoraOptions.ShowSQLPreviewOnSave = true;
    FakeSaveDialog::focusCount = 0;
    dialogs.names = {QStringLiteral("taken"), QStringLiteral("fresh")};
    form->SaveObject(true, true);
    ASSERT_TRUE(WaitForCondition([&] { return saveEnded() && saves == 1; }));
    EXPECT_EQ(dialogs.prompts, 2);
    // The name field gets the focus back once, after the refused name and before the dialog is
    // shown again.
    EXPECT_EQ(FakeSaveDialog::focusCount, 1);
    EXPECT_EQ(dialogs.warnings.size(), 1);
}

TEST_F(DesignForm, CancelledNamePromptSavesNothing)
{
    form->SetModified();
    const QString caption = form->windowTitle();
    // Both ways of asking are tried, the plain prompt and then the save dialog. The name list is
    // empty, so each answers Cancel, and the caption must keep its mark for unsaved changes.
    for (bool preview : {false, true}) {
        ZelmoraOptions.ShowSQLPreviewOnSave = preview;
        form->SaveObject(true, true);
        EXPECT_FALSE(form->ThreadOpened());
        EXPECT_EQ(saves, 0);
        EXPECT_EQ(form->windowTitle(), caption);
    }
}

TEST_F(DesignForm, SaveDialogForANewAndAnExistingObject)
{
    auto *dialog = TBaseForm::Create<TSaveDialogWithSQLPreviewForm>(form.data());
    dialog->SetParentBaseForm(form);
    dialog->SetAskNameTitle(QStringLiteral("New Chart"));
    dialog->SetAskNameMessage(QStringLiteral("Name:"));
    dialog->SetAsNew(true);
    dialog->SetupControls();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("New Chart"));
    EXPECT_FALSE(dialog->plClientTop->isHidden());
    // A new object cannot be saved without a name, so OK stays off until text is entered.
    EXPECT_FALSE(dialog->btOK->isEnabled());
    dialog->edObjectName->setText(QStringLiteral("Sales"));
    EXPECT_TRUE(dialog->btOK->isEnabled());
    EXPECT_EQ(dialog->SQLPreview()->Text(), QString::fromUtf8(previewText));
    EXPECT_EQ(dialog->ckPreviewOption->text(), QStringLiteral("Don't show SQL preview again"));
    // Shown, the name field and the buttons follow the panels' final widths.
    dialog->show();
    EXPECT_EQ(dialog->edObjectName->width(), dialog->plClientTop->width() - 32);
    // QRect::right() is x + width - 1, so one is added to get the outer edge: a button at x 100
    // and 75 wide has right() 174 and ends at 175.
    EXPECT_EQ(dialog->btCancel->geometry().right() + 1, dialog->plClientBottom->width() - 4);
    EXPECT_EQ(dialog->btOK->geometry().right() + 1, dialog->btCancel->x() - 8);
    dialog->Free();

    // The connection type changes the wording of the option from SQL to script. SetAsNew is not
    // called this time, so the name panel is hidden and OK needs no name.
    form->SetCCConnType(libkorInterface::ccMONGODB);
    dialog = TBaseForm::Create<TSaveDialogWithSQLPreviewForm>(form.data());
    dialog->SetParentBaseForm(form);
    dialog->SetupControls();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Save"));
    EXPECT_TRUE(dialog->plClientTop->isHidden());
    EXPECT_TRUE(dialog->btOK->isEnabled());
    EXPECT_EQ(dialog->ckPreviewOption->text(), QStringLiteral("Don't show script preview again"));
    dialog->Free();
}

TEST_F(DesignForm, SaveDialogOptionIsStoredOnlyWhenItDiffersFromTheDefault)
{
    using namespace zplatform;
    const QString key = QString::fromLatin1(OptionsKeyPath);
    // Checked comes first on purpose. It turns the option off, which differs from the default, so
    // the value is stored; the unchecked pass then returns to the default and must remove what the
    // first pass left behind.
    for (bool checked : {true, false}) {
        auto *dialog = TBaseForm::Create<TSaveDialogWithSQLPreviewForm>(form.data());
        dialog->SetupControls();
        dialog->ckPreviewOption->setChecked(checked);
        dialog->btOKClick();
        EXPECT_EQ(dialog->ModalResult(), zplatform::mrOk);
        EXPECT_EQ(ZelmoraOptions.ShowSQLPreviewOnSave, !checked);
        // A fresh reader on each pass sees the settings as they are after the click. A key that
        // cannot be opened counts as not stored.
        SettingsKey reader;
        const bool stored = reader.openReadOnly(SettingsRoot::CurrentUser, key) &&
                            reader.valueExists(QStringLiteral("ShowSQLPreviewOnSave"));
        EXPECT_EQ(stored, checked) << "checked " << checked;
        dialog->Free();
    }
}

} // namespace
