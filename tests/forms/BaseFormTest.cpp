// The base window: its life cycle, closing and modal results, the owner and
// task-bar rules, row layout, DPI notifications, disabling for background
// work and the scaled font cache.
#include "BaseForm.h"
#include "ColorPickDialog.h"
#include "DarkTheme.h"
#include "DialogServices.h"
#include "ImageCollections.h"
#include "ScaledFont.h"
#include "ZelmoraOptions.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs a test in one theme and restores the option afterwards.
class ThemeScope
{
public:
    // Saves the option in the initializer, before the body overwrites it. The option is global, so
    // a scope must end before the next one begins or nest inside it.
    explicit ThemeScope(TZelmoraTheme theme) : FSaved(ZelmoraOptions.ZelmoraTheme)
    {
        ZelmoraOptions.ZelmoraTheme = theme;
    }
    ~ThemeScope() { ZelmoraOptions.ZelmoraTheme = FSaved; }

private:
    TZelmoraTheme FSaved;
};

QStringList lifeLog;

class TLifeCycleForm : public TBaseForm
{
public:
    using TBaseForm::TBaseForm;
    // Not an override: it stands for the opener's own step, which the test calls between Create
    // and show.
    void PrepareShow() { lifeLog << QStringLiteral("PrepareShow"); }
    void ApplyTheme() override
    {
        lifeLog << QStringLiteral("ApplyTheme");
        TBaseForm::ApplyTheme();
    }

protected:
    void FormCreate() override
    {
        lifeLog << QStringLiteral("FormCreate");
        SetLocalization();
    }
    void SetLocalization() { lifeLog << QStringLiteral("SetLocalization"); }
    void FormShow() override { lifeLog << QStringLiteral("FormShow"); }
};

TEST(BaseFormLifeCycle, OnCreateThenThemeThenTheOpenersPreparationThenShow)
{
    lifeLog.clear();
    // Create runs FormCreate and the theme after the constructor has finished. The constructor of
    // TBaseForm could not do it, since a virtual call made there would not reach the overrides of
    // this class.
    auto *form = TBaseForm::Create<TLifeCycleForm>();
    form->PrepareShow();
    form->show();
    EXPECT_EQ(lifeLog, (QStringList{"FormCreate", "SetLocalization", "ApplyTheme", "PrepareShow", "FormShow"}));
    form->Free();
}

TEST(BaseFormLifeCycle, AWindowConstructedDirectlyIsCreatedAndThemedBeforeItFirstShows)
{
    lifeLog.clear();
    // Plain new runs neither step, so the log is still empty and the first show has to catch up on
    // both. The second show adds only another FormShow.
    auto *form = new TLifeCycleForm;
    EXPECT_TRUE(lifeLog.isEmpty());
    form->show();
    form->hide();
    form->show();
    EXPECT_EQ(lifeLog, (QStringList{"FormCreate", "SetLocalization", "ApplyTheme", "FormShow", "FormShow"}));
    form->Free();
}

TEST(BaseFormTheme, DarkWindowIsDarkAfterItsCreationAndLightOneIsLeftAlone)
{
    {
        ThemeScope dark(themeDark);
        auto *form = TBaseForm::Create<TBaseForm>();
        EXPECT_TRUE(form->ThemeApplied());
        EXPECT_EQ(ControlColor(form), DarkWindowColor);
        EXPECT_EQ(ControlColor(form->FocusTrap()), DarkEditColor);
        EXPECT_TRUE(form->ScrollBarDarkTheme());
        form->Free();
    }
    {
        ThemeScope light(themeWindows);
        auto *form = TBaseForm::Create<TBaseForm>();
        // The light theme counts as applied too, although the window keeps the plain clBtnFace:
        // ThemeApplied tells that the step was run, not that the window is dark.
        EXPECT_TRUE(form->ThemeApplied());
        EXPECT_EQ(ControlColor(form), ColorToRGB(clBtnFace));
        EXPECT_FALSE(form->ScrollBarDarkTheme());
        form->Free();
    }
}

TEST(BaseFormTheme, CaptionFollowsTheDarkThemeWhenTheWindowShows)
{
    ThemeScope dark(themeDark);
    auto *form = TBaseForm::Create<TBaseForm>();
    EXPECT_TRUE(RecordedCaptionAttributes(form).isEmpty()); // no window yet
    form->show();
    const auto attributes = RecordedCaptionAttributes(form);
    ASSERT_EQ(attributes.size(), 5);
    EXPECT_EQ(attributes[1], (QPair<quint32, quint32>(35, DarkWindowColor)));
    form->Free();
}

// ---- Closing and modal results.

class TClosingForm : public TBaseForm
{
public:
    using TBaseForm::TBaseForm;
    // Veto is answered in the close query and Action in the close itself, so a vetoed close stays
    // open whatever Action says. Queries counts the questions.
    bool Veto = false;
    TCloseAction Action = caHide;
    int Queries = 0;

protected:
    void FormCloseQuery(bool &CanClose) override
    {
        ++Queries;
        CanClose = !Veto;
    }
    void FormClose(TCloseAction &AAction) override { AAction = Action; }
};

TEST(BaseFormClose, CloseQueryAndCloseActionDecide)
{
    struct Case {
        const char *name;
        bool veto;
        TCloseAction action;
        bool staysVisible;
        bool freed;
    };
    const Case cases[] = {
        {"vetoed", true, caHide, true, false},
        {"caNone", false, caNone, true, false},
        {"caHide", false, caHide, false, false},
        {"caFree", false, caFree, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *form = TBaseForm::Create<TClosingForm>();
        form->Veto = c.veto;
        form->Action = c.action;
        form->show();
        const quint32 id = form->FormID();
        QPointer<TClosingForm> guard(form);
        // close() reports whether the window went, so it is true for caHide and caFree and false
        // for a veto or caNone.
        EXPECT_EQ(form->close(), !c.staysVisible);
        EXPECT_EQ(form->Queries, 1);
        EXPECT_EQ(form->isVisible(), c.staysVisible);
        // caFree deletes the form through a deferred delete, and no event loop runs here to carry
        // it out, so the posted event is sent by hand. Only the caFree row leaves guard null
        // afterwards.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(guard.isNull(), c.freed);
        EXPECT_EQ(IsFormAlive(id), !c.freed);
        if (guard)
            guard->Free();
    }
}

TEST(BaseFormClose, EscapeClosesAModalWindowOnly)
{
    auto *form = TBaseForm::Create<TClosingForm>();
    form->show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(form, &escape);
    EXPECT_TRUE(form->isVisible());
    // Not even the question was asked: outside a modal run the key does not start a close.
    EXPECT_EQ(form->Queries, 0);

    // A zero timer fires once the event loop of ShowModal turns, which is the way to act inside a
    // call that blocks. The modal tests below do the same.
    QTimer::singleShot(0, form, [form] {
        QKeyEvent modalEscape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(form, &modalEscape);
    });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    form->Free();
}

// A window opened through the modal-dialog service runs in exec()'s own
// loop, not through ShowModal: Escape typed into it ends the run with Cancel
// all the same, and nothing the window holds is taken.
TEST(BaseFormModal, EscapeCancelsAWindowOpenedThroughTheDialogService)
{
    QTemporaryDir settings;
    qputenv("ZELMORA_SETTINGS_DIR", settings.path().toLocal8Bit());
    struct Case {
        const char *name;
        std::function<bool()> open; // true when the window answered OK
    };
    const Case cases[] = {
        {"a plain window",
         [] {
             auto *form = TBaseForm::Create<TClosingForm>();
             const int result = ExecModalDialog(*form);
             form->Free();
             return result == mrOk;
         }},
        {"the colour window",
         [] {
             QColor color(Qt::red);
             return PickColorWithPalettes(nullptr, color, {});
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as true, so a window that does not go through the hook fails the check.
        bool openAfterEscape = true;
        // The hook takes the place of the plain run. It queues the key press first and then calls
        // exec itself, as nothing placed after exec would run until the window is closed.
        SetModalDialogHook([&](QDialog &dialog) {
            QTimer::singleShot(0, &dialog, [&] {
                QWidget *focused = QApplication::focusWidget();
                // The key goes where a user's would: to the focused control of this dialog, or to
                // the dialog itself when the focus is elsewhere.
                QTest::keyClick(focused && focused->window() == &dialog ? focused : &dialog, Qt::Key_Escape);
                openAfterEscape = dialog.isVisible();
                // Left open, it is ended as OK so that the run cannot hang.
                if (dialog.isVisible())
                    dialog.done(mrOk);
            });
            return dialog.exec();
        });
        EXPECT_FALSE(c.open());
        EXPECT_FALSE(openAfterEscape);
        SetModalDialogHook({});
    }
    qunsetenv("ZELMORA_SETTINGS_DIR");
}

// Escape is the key of the window's cancel button: it presses that button
// when the button can be pressed, and does nothing while the button or the
// whole window is disabled for background work. The close box still ends
// a disabled window.
TEST(BaseFormModal, EscapeFollowsTheCancelButtonAndSparesADisabledWindow)
{
    struct Case {
        const char *name;
        bool cancelButton, buttonEnabled, buttonShown, windowDisabled, closeBox;
        int result;   // the modal result the run ends with
        int pressed;  // times the cancel button was pressed
    };
    // Two rows to compare: a hidden cancel button is still the cancel button, so Escape does
    // nothing and the result is mrNone; with no cancel button at all, Escape closes the window
    // with mrCancel and 0 presses.
    const Case cases[] = {
        {"cancel button enabled", true, true, true, false, false, mrCancel, 1},
        {"cancel button disabled", true, false, true, false, false, mrNone, 0},
        {"cancel button hidden", true, true, false, false, false, mrNone, 0},
        {"window disabled with its cancel button", true, true, true, true, false, mrNone, 0},
        {"window disabled, no cancel button", false, false, false, true, false, mrNone, 0},
        {"no cancel button", false, false, false, false, false, mrCancel, 0},
        {"close box of a disabled window", true, true, true, true, true, mrCancel, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *form = TBaseForm::Create<TClosingForm>();
        form->resize(200, 100);
        auto *edit = new QLineEdit(form);
        edit->setGeometry(8, 8, 100, 24);
        int pressed = 0;
        if (c.cancelButton) {
            auto *cancel = new QPushButton(QStringLiteral("Cancel"), form);
            cancel->setGeometry(108, 60, 80, 25);
            TBaseForm::SetCancelButton(cancel);
            // The counter tells an end through the button from one that goes past it, since both
            // leave mrCancel.
            QObject::connect(cancel, &QPushButton::clicked, form, [form, &pressed] {
                ++pressed;
                form->SetModalResult(mrCancel);
            });
            cancel->setEnabled(c.buttonEnabled);
            cancel->setVisible(c.buttonShown);
        }
        int result = -1;
        QTimer::singleShot(0, form, [&] {
            if (c.windowDisabled)
                form->DisableUI();
            else
                edit->setFocus();
            if (c.closeBox) {
                // The close box is judged by what ShowModal returns. result keeps its -1 in that
                // case, which is why the check below picks between the two.
                form->close();
                return;
            }
            QWidget *focused = QApplication::focusWidget();
            QTest::keyClick(focused && focused->window() == form ? focused : form, Qt::Key_Escape);
            // Read before the clean-up below sets mrOk: mrNone stands for a window that is still
            // open.
            result = form->isVisible() ? mrNone : form->ModalResult();
            // Left open, it is ended as OK so that the run cannot hang.
            if (form->isVisible())
                form->SetModalResult(mrOk);
        });
        const int ended = form->ShowModal();
        if (!c.closeBox)
            EXPECT_EQ(result, c.result);
        else
            EXPECT_EQ(ended, c.result);
        EXPECT_EQ(pressed, c.pressed);
        form->Free();
    }
}

TEST(BaseFormModal, ModalResultEndsTheModalRun)
{
    // One form serves four runs, so each later run also shows that the result of the one before
    // does not linger.
    auto *form = TBaseForm::Create<TClosingForm>();
    QTimer::singleShot(0, form, [form] { form->SetModalResult(mrYes); });
    EXPECT_EQ(form->ShowModal(), mrYes);
    EXPECT_FALSE(form->isVisible());

    QTimer::singleShot(0, form, [form] { form->close(); });
    EXPECT_EQ(form->ShowModal(), mrCancel);

    QTimer::singleShot(0, form, [form] { form->reject(); });
    EXPECT_EQ(form->ShowModal(), mrCancel);

    QTimer::singleShot(0, form, [form] { form->accept(); });
    EXPECT_EQ(form->ShowModal(), mrOk);
    form->Free();
}

TEST(BaseFormModal, AVetoOrCaNoneKeepsTheWindowOpenAndClearsTheResult)
{
    auto *form = TBaseForm::Create<TClosingForm>();
    int resultAfterVeto = -1;
    int resultAfterCaNone = -1;
    bool visibleMeanwhile = false;
    QTimer::singleShot(0, form, [&] {
        // Three attempts in one run: mrOk is vetoed, mrYes meets caNone, and mrNo with caHide gets
        // through. The result is read right after each refusal, because the next attempt
        // overwrites it.
        form->Veto = true;
        form->SetModalResult(mrOk);
        resultAfterVeto = form->ModalResult();
        form->Veto = false;
        form->Action = caNone;
        form->SetModalResult(mrYes);
        resultAfterCaNone = form->ModalResult();
        visibleMeanwhile = form->isVisible();
        form->Action = caHide;
        form->SetModalResult(mrNo);
    });
    EXPECT_EQ(form->ShowModal(), mrNo);
    EXPECT_EQ(resultAfterVeto, mrNone);
    EXPECT_EQ(resultAfterCaNone, mrNone);
    EXPECT_TRUE(visibleMeanwhile);
    form->Free();
}

// ---- Owner form and task-bar button.

QString errorOf(const std::function<void()> &action)
{
    // Gives the message of an EFormError, or an empty string when the action throws nothing. Other
    // exceptions pass through and fail the test.
    try {
        action();
    } catch (const EFormError &error) {
        return error.message();
    }
    return {};
}

TEST(BaseFormWindowRules, AWindowHasAnOwnerFormOrItsOwnTaskBarButtonNeverBoth)
{
    auto *owner = TBaseForm::Create<TBaseForm>();
    auto *owned = TBaseForm::Create<TBaseForm>();
    owned->SetOwnerForm(owner);
    EXPECT_EQ(errorOf([&] { owned->SetTaskBarButton(true); }),
              QStringLiteral("A MDI child or a contained form can not have its own task bar button."));
    EXPECT_FALSE(owned->TaskBarButton());
    EXPECT_FALSE(TaskBarButtonForms().contains(owned));

    auto *alone = TBaseForm::Create<TBaseForm>();
    alone->SetTaskBarButton(true);
    EXPECT_EQ(errorOf([&] { alone->SetOwnerForm(owner); }),
              QStringLiteral("Internal Error: This operation is not valid for a form with a TaskBar button."));
    EXPECT_EQ(errorOf([&] { alone->SetOwnerForm_IsParent(true); }),
              QStringLiteral("Internal Error: This operation is not valid for a form with a TaskBar button."));
    EXPECT_EQ(alone->OwnerForm(), nullptr);

    // owner is the main form only for this check and is taken back before the forms are freed, so
    // the application keeps no pointer to a freed one.
    SetApplicationMainForm(owner);
    EXPECT_EQ(errorOf([&] { owner->SetOwnerForm(alone); }),
              QStringLiteral("Internal Error: This operation is not valid for a main or MDI form."));
    SetApplicationMainForm(nullptr);

    alone->Free();
    owned->Free();
    owner->Free();
}

TEST(BaseFormWindowRules, OwnedWindowStaysAboveItsOwnerAndATaskBarWindowAboveNothing)
{
    auto *owner = TBaseForm::Create<TBaseForm>();
    owner->show();
    auto *owned = TBaseForm::Create<TBaseForm>();
    owned->SetOwnerForm(owner);
    owned->show();
    // A widget has no window handle before its native window exists, so the handles are read only
    // after show.
    ASSERT_NE(owned->windowHandle(), nullptr);
    EXPECT_EQ(owned->windowHandle()->transientParent(), owner->windowHandle());

    // Here the owner comes from the parent given to Create and not from SetOwnerForm; both have to
    // give the same order of windows.
    auto *child = TBaseForm::Create<TBaseForm>(owner);
    child->show();
    EXPECT_EQ(child->windowHandle()->transientParent(), owner->windowHandle());
    child->SetTaskBarButton(true);
    EXPECT_EQ(child->windowHandle()->transientParent(), nullptr);
    // In Qt a shown widget is hidden when its parent or window flags change, so visibility is
    // checked after the switch, here and again below.
    EXPECT_TRUE(child->isVisible());

    // Parented to its owner form: inside it, and out again.
    owned->SetOwnerForm_IsParent(true);
    EXPECT_FALSE(owned->isWindow());
    EXPECT_EQ(owned->parentWidget(), owner);
    owned->SetOwnerForm_IsParent(false);
    EXPECT_TRUE(owned->isWindow());
    EXPECT_TRUE(owned->isVisible());
    EXPECT_EQ(owned->windowHandle()->transientParent(), owner->windowHandle());

    child->Free();
    owned->Free();
    owner->Free();
}

// A modal window made without an owner belongs to the window the user works
// in, not to the program as a whole (which would pull every window of it
// forward and give the box a task-bar button of its own); a window that is
// not modal is left alone.
TEST(BaseFormWindowRules, AModalWindowWithoutAnOwnerStaysAboveTheWindowTheUserWorksIn)
{
    QWidget start, work;
    AddTaskBarButtonWindow(&start);
    AddTaskBarButtonWindow(&work);
    // The order counts: work is shown last, which makes it the window expected when none is
    // active.
    start.show();
    work.show();
    struct Case {
        const char *name;
        QWidget *active;
        QWidget *expected;
    } const cases[] = {
        {"the active window", &start, &start},
        {"no active window: the last task-bar window shown", nullptr, &work},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QApplication::setActiveWindow(c.active);
        auto *box = TBaseForm::Create<TBaseForm>();
        // Filled by the timer inside the modal run, as the box is hidden by the time ShowModal
        // returns.
        QWindow *above = nullptr;
        QTimer::singleShot(0, box, [&] {
            above = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
            box->SetModalResult(mrOk);
        });
        EXPECT_EQ(box->ShowModal(), mrOk);
        EXPECT_EQ(above, c.expected->windowHandle());
        box->Free();
    }
    // work is active here, so the missing transient parent comes from the window not being modal
    // and not from a lack of candidates.
    QApplication::setActiveWindow(&work);
    auto *independent = TBaseForm::Create<TBaseForm>();
    independent->show();
    EXPECT_EQ(independent->windowHandle()->transientParent(), nullptr);
    independent->Free();
    // Both widgets live on the stack, so they have to leave the global list before the test
    // returns.
    RemoveTaskBarButtonWindow(&work);
    RemoveTaskBarButtonWindow(&start);
}

class TMainFormProbe : public QWidget
{
public:
    int Closes = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++Closes;
        event->accept();
    }
};

TEST(BaseFormWindowRules, TheLastTaskBarWindowToGoClosesTheMainForm)
{
    TMainFormProbe mainForm;
    SetApplicationMainForm(&mainForm);
    // Both settings run on the same main form, so the count is reset at the start of each pass.
    // With the flag on, freeing the first window gives 0 closes and the second 1; with it off the
    // count stays 0.
    for (bool closeWithLast : {true, false}) {
        SCOPED_TRACE(closeWithLast);
        mainForm.Closes = 0;
        SetCloseMainFormWithLastTaskBarForm(closeWithLast);
        auto *first = TBaseForm::Create<TBaseForm>();
        auto *second = TBaseForm::Create<TBaseForm>();
        first->SetTaskBarButton(true);
        second->SetTaskBarButton(true);
        EXPECT_EQ(TaskBarButtonForms(), (QList<QWidget *>{first, second}));
        first->Free();
        EXPECT_EQ(mainForm.Closes, 0);
        second->Free();
        EXPECT_EQ(mainForm.Closes, closeWithLast ? 1 : 0);
        EXPECT_TRUE(TaskBarButtonForms().isEmpty());
    }
    SetCloseMainFormWithLastTaskBarForm(true);
    SetApplicationMainForm(nullptr);
}

// A main window that is no base form (the workspace window) stands in the
// list as a shown main form with its own button does: listing it means the
// application is not closing; once its close set the flag again, the last
// window to leave closes the main form.
TEST(BaseFormWindowRules, AListedMainWindowCountsAsATaskBarWindowUntilItIsTakenOff)
{
    TMainFormProbe mainForm;
    SetApplicationMainForm(&mainForm);
    SetCloseMainFormWithLastTaskBarForm(true);
    QWidget window;
    AddTaskBarButtonWindow(&window);
    // The window is added twice, yet the list below must hold it once.
    AddTaskBarButtonWindow(&window);
    EXPECT_FALSE(CloseMainFormWithLastTaskBarForm());
    auto *tearOff = TBaseForm::Create<TBaseForm>();
    tearOff->SetTaskBarButton(true);
    EXPECT_EQ(TaskBarButtonForms(), (QList<QWidget *>{&window, tearOff}));

    SetCloseMainFormWithLastTaskBarForm(true); // the main window is closing
    RemoveTaskBarButtonWindow(&window);
    EXPECT_EQ(mainForm.Closes, 0) << "the tear-off window is still there";
    tearOff->Free();
    EXPECT_EQ(mainForm.Closes, 1);
    EXPECT_TRUE(TaskBarButtonForms().isEmpty());
    RemoveTaskBarButtonWindow(&window);
    EXPECT_EQ(mainForm.Closes, 1) << "a window that is not listed changes nothing";
    SetApplicationMainForm(nullptr);
}

// ---- Row layout.

TEST(BaseFormLayout, ArrangeRowControlsCentresShortControlsAndGrowsForTallOnes)
{
    auto *form = TBaseForm::Create<TBaseForm>();
    auto *container = new QWidget(form);
    auto *tall = new QWidget(container);
    auto *shortOne = new QWidget(container);
    tall->setGeometry(5, 0, 50, 30);
    shortOne->setGeometry(60, 0, 50, 20);
    container->resize(200, 10);

    int top = 10;
    // top is passed by reference and moved down to the end of the row. The tall control starts at
    // 14, and 14 + 30 + 4 left below make 48. The short one is centred in that row: (48 - 20) / 2
    // = 14. The container, only 10 high before, grows to 48.
    form->ArrangeRowControls(top, {tall, shortOne}, container);
    EXPECT_EQ(top, 48);
    EXPECT_EQ(tall->y(), 14);
    EXPECT_EQ(shortOne->y(), 14);
    EXPECT_EQ(container->height(), 48);

    tall->hide();
    top = 100;
    // A hidden control takes no part: top comes back as 100 and the short control keeps its 14.
    form->ArrangeRowControls(top, {tall, shortOne}, container);
    EXPECT_EQ(top, 100);
    EXPECT_EQ(shortOne->y(), 14);
    form->Free();
}

// ---- DPI.

QStringList dpiLog;

class TDpiProbeForm : public TBaseForm
{
public:
    using TBaseForm::TBaseForm;
    QString Name;
    void DoBeforeMonitorDpiChanged(int AOldDPI, int ANewDPI) override
    {
        dpiLog << QStringLiteral("%1 before %2>%3").arg(Name).arg(AOldDPI).arg(ANewDPI);
        TBaseForm::DoBeforeMonitorDpiChanged(AOldDPI, ANewDPI);
    }
    void DoAfterMonitorDpiChanged(int AOldDPI, int ANewDPI) override
    {
        dpiLog << QStringLiteral("%1 after").arg(Name);
        TBaseForm::DoAfterMonitorDpiChanged(AOldDPI, ANewDPI);
    }
};

TEST(BaseFormDpi, EmbeddedWindowsHearOfTheChangeAndTakeTheNewScale)
{
    dpiLog.clear();
    auto *outer = TBaseForm::Create<TDpiProbeForm>();
    outer->Name = QStringLiteral("outer");
    auto *panel = new QWidget(outer);
    auto *inner = TBaseForm::Create<TDpiProbeForm>();
    inner->Name = QStringLiteral("inner");
    // Qt::Widget turns the inner window into a plain child. It sits in a panel and not directly in
    // outer, so the change has to reach below the first level of children.
    inner->setParent(panel, Qt::Widget);
    ASSERT_EQ(outer->CurrentPPI(), 96);

    outer->ChangeMonitorDpi(144);
    // Both windows are told beforehand, outer first, and only then does either hear that the
    // change is done.
    EXPECT_EQ(dpiLog, (QStringList{"outer before 96>144", "inner before 96>144", "outer after", "inner after"}));
    // Sizes grow by 144 / 96 = 1.5: 16 becomes 24 and 32 becomes 48.
    EXPECT_EQ(outer->ScaleValue(16), 24);
    EXPECT_EQ(inner->CurrentPPI(), 144);
    EXPECT_EQ(inner->DefaultImageList16x16()->Width(), 24);
    EXPECT_EQ(outer->DefaultImageList32x32()->Width(), 48);

    dpiLog.clear();
    // The same DPI again is no change, so nobody is notified.
    outer->ChangeMonitorDpi(144);
    EXPECT_TRUE(dpiLog.isEmpty());
    outer->Free();
}

// ---- Disabling for background work.

class DisableUI : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form = TBaseForm::Create<TBaseForm>();
        form->resize(300, 200);
        panel = new QWidget(form);
        edit = new QLineEdit(panel);
        offEdit = new QLineEdit(form);
        // offEdit and offAction are disabled beforehand: they show whether EnableUI restores the
        // earlier states or simply switches everything on.
        offEdit->setEnabled(false);
        action = new QAction(form);
        offAction = new QAction(form);
        offAction->setEnabled(false);
        form->show();
        // A widget gets the real focus only in the active window, so the form is activated first
        // and the events are processed before a test looks.
        QApplication::setActiveWindow(form);
        edit->setFocus();
        QCoreApplication::processEvents();
    }
    void TearDown() override { form->Free(); }

    TBaseForm *form = nullptr;
    QWidget *panel = nullptr;
    QLineEdit *edit = nullptr;
    QLineEdit *offEdit = nullptr;
    QAction *action = nullptr;
    QAction *offAction = nullptr;
};

TEST_F(DisableUI, DisablesEverythingParksTheFocusAndRestoresExactlyWhatWasThere)
{
    ASSERT_TRUE(edit->hasFocus());
    form->DisableUI();
    EXPECT_FALSE(panel->isEnabled());
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(action->isEnabled());
    // The trap stays usable and takes the focus, which a disabled edit cannot keep.
    EXPECT_TRUE(form->FocusTrap()->isEnabled());
    EXPECT_TRUE(form->FocusTrap()->isVisible());
    EXPECT_TRUE(form->FocusTrap()->hasFocus());

    // If this call saved the states again, it would record the disabled ones, and EnableUI would
    // then leave the form disabled.
    form->DisableUI(); // a second time keeps the states of the first
    // Created meanwhile: keeps its state through EnableUI.
    auto *late = new QLineEdit(form);
    late->setEnabled(false);

    form->EnableUI();
    EXPECT_TRUE(panel->isEnabled());
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_FALSE(offEdit->isEnabled());
    EXPECT_TRUE(action->isEnabled());
    EXPECT_FALSE(offAction->isEnabled());
    EXPECT_FALSE(late->isEnabled());
    EXPECT_FALSE(form->FocusTrap()->isVisible());
    EXPECT_TRUE(edit->hasFocus());
    // The bookmark is emptied, so the next DisableUI starts from fresh states.
    EXPECT_TRUE(form->EnableDisableBookmark()->ControlsDict.isEmpty());
    EXPECT_EQ(form->EnableDisableBookmark()->FocusedControl(), nullptr);
}

TEST_F(DisableUI, AControlHiddenMeanwhileDoesNotGetTheFocusBack)
{
    form->DisableUI();
    // Only the panel is hidden, and edit goes out of sight with its parent. So giving the focus
    // back has to depend on real visibility, while the enabled state is restored all the same.
    panel->hide();
    form->EnableUI();
    EXPECT_FALSE(edit->hasFocus());
    panel->show();
    EXPECT_TRUE(edit->isEnabled());
}

TEST_F(DisableUI, ACallersOwnBookmarkRestoresItsOwnStep)
{
    // The states go to the caller's bookmark and the form's own one stays empty, so EnableUI has
    // to be given the same bookmark to bring them back.
    TEnableDisableBookmark own;
    form->DisableUI(&own);
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_TRUE(form->EnableDisableBookmark()->ControlsDict.isEmpty());
    form->EnableUI(&own);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(own.ControlsDict.isEmpty());
    EXPECT_TRUE(own.ActionsDict.isEmpty());
}

// ---- Hooks with base behaviour.

TEST(BaseFormHooks, AIHooksAnswerNothingByDefault)
{
    auto *form = TBaseForm::Create<TBaseForm>();
    // The defaults have to say "nothing" in each field: the image index does it with -1, since 0
    // would be a valid index.
    const STAIChatAttachFormInfo info = form->ObtainAIChatAttachmentInfo(true);
    EXPECT_TRUE(info.BubbleCaption.isEmpty());
    EXPECT_EQ(info.BubbleImageIndex, -1);
    EXPECT_EQ(info.Form, nullptr);
    EXPECT_EQ(info.FormID, 0u);
    EXPECT_EQ(info.FormServiceHandle, nullptr);
    EXPECT_TRUE(form->ObtainAICodeBlockActions().isEmpty());
    EXPECT_EQ(form->HelpKeyword(), QStringLiteral("GettingStarted.html"));
    form->Free();
}

// ---- Scaled font cache.

TEST(ScaledFontCache, OneCopyPerResolutionWithOnlyFamilyAndSize)
{
    auto *first = TBaseForm::Create<TBaseForm>();
    auto *second = TBaseForm::Create<TBaseForm>();
    auto *scaled = TBaseForm::Create<TBaseForm>();
    // Scaled before the cache is cleared, so that any entries made by the scaling do not count
    // below.
    scaled->ChangeMonitorDpi(144);
    ScaledFontCache.clear();

    QFont source(QStringLiteral("DejaVu Sans"), 11);
    source.setBold(true);
    source.setItalic(true);
    const auto a = ObtainScaledFont(first, &source);
    const auto b = ObtainScaledFont(second, &source);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, *b);
    // The cache is keyed by the source font and holds one copy per resolution: first and second
    // have the same one and share a copy, while scaled, at 144, adds another below.
    EXPECT_EQ(ScaledFontCache.value(source).size(), 1);
    EXPECT_FALSE(a->bold());
    EXPECT_FALSE(a->italic());
    EXPECT_EQ(a->family(), source.family());
    EXPECT_EQ(a->pointSize(), 11);

    ASSERT_TRUE(ObtainScaledFont(scaled, &source));
    EXPECT_EQ(ScaledFontCache.value(source).size(), 2);

    // The options dialog changed the font: a fresh copy from the new one.
    QFont changed = source;
    // The same font with another size is a different key, so the copies made at 11 points are not
    // handed out for it.
    changed.setPointSize(12);
    EXPECT_EQ(ObtainScaledFont(first, &changed)->pointSize(), 12);

    // A missing form or font gives an empty result and not a fallback font.
    EXPECT_FALSE(ObtainScaledFont(nullptr, &source));
    EXPECT_FALSE(ObtainScaledFont(first, nullptr));
    first->Free();
    second->Free();
    scaled->Free();
}

} // namespace
