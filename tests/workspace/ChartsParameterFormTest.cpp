// The parameter dialog over the real core library: a new parameter is added
// under what was typed, or discarded on Cancel; editing changes type and
// value; presentation mode offers and changes the current value alone; a
// refused name keeps the dialog open with every value kept, and the working
// copy is ended exactly once however the dialog goes; the window follows the
// size of its content.
#include "ChartsParameterForm.h"
#include "WorkspaceWindowFixture.h"

#include "CMChartsParameter.h"
#include "ControlFrame.h"
#include "PanelControls.h"
#include "WorkspaceActions.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QKeyEvent>
#include <QTimer>

namespace {

// Runs the parameter dialog against a real workspace and compares what was typed with what the
// core library holds afterwards. PrepareShow opens a working copy of a new or existing parameter,
// OK commits it in the background, and Cancel, Escape or destruction gives it up. The tests follow
// that copy by its handle and count reported errors, because ending a copy twice shows up as one
// error too many. Parameters are read back through their handles rather than from the dialog,
// which is usually destroyed by then.
struct ParameterValues {
    QString name;
    QString currentValue;
    libkorInterface::TCMChartsFieldType dataType;
};

class ChartsParameterFormTest : public WorkspaceWindowFixture {
protected:
    void SetUp() override
    {
        WorkspaceWindowFixture::SetUp();
        window = openNewWorkspace();
        // A fatal failure here returns before the window is dereferenced for its handle.
        ASSERT_TRUE(window);
        service = window->FormServiceHandle();
    }

    // The dialog gets the window as its owner but belongs to the test, which destroys it early
    // wherever the effect of destruction is checked.
    std::unique_ptr<TChartsParameterForm> makeDialog()
    {
        return std::unique_ptr<TChartsParameterForm>(TBaseForm::Create<TChartsParameterForm>(window.data()));
    }

    // Handles of the workspace's parameters at this moment; a missing list is treated as an empty
    // one.
    QList<void *> parameters()
    {
        const std::unique_ptr<QList<void *>> list = facade.chartsWorkspaceFormObtainParameters(service, false, false);
        return list ? *list : QList<void *>();
    }
    // Reads through a temporary wrapper set on the handle. The three values are copied out between
    // beginReadAccess and endAccess, so the result can be used after access has ended.
    static ParameterValues valuesOf(void *handle)
    {
        TCMChartsParameter parameter;
        parameter.FCCHandle = handle;
        parameter.beginReadAccess();
        ParameterValues values{parameter.GetName(), parameter.CurrentValue(), parameter.DataType()};
        parameter.endAccess();
        return values;
    }
    // Returns null when no parameter has exactly this name, which the tests also use to show that
    // a name was not taken over.
    void *parameterNamed(const QString &name)
    {
        for (void *handle : parameters())
            if (valuesOf(handle).name == name)
                return handle;
        return nullptr;
    }
    // A parameter made without the dialog: a working copy confirmed as it
    // came, then renamed.
    void *addParameter(const QString &name)
    {
        // The new parameter is recognised as the handle that was not in the list before, so the
        // list has to be taken before the copy is made.
        const QList<void *> before = parameters();
        void *copy = facade.chartsWorkspaceFormAddParameter(service);
        EXPECT_TRUE(facade.chartsWorkspaceFormUpdateParameter(service, copy, nullptr, false));
        void *made = nullptr;
        for (void *handle : parameters())
            if (!before.contains(handle))
                made = handle;
        EXPECT_TRUE(facade.chartsWorkspaceFormSetParameterName(service, made, name));
        // Looked up again by name, so a rename that did not take effect gives the caller null.
        return parameterNamed(name);
    }

    // Callers rely on the order of this list: the name comes first and the current value second,
    // while in presentation mode the value is the only entry.
    static QList<TControlEdit *> edits(TChartsParameterForm *dialog)
    {
        return dialog->ControlFrame()->findChildren<TControlEdit *>();
    }
    // What typing over the whole text does: the text changes and the edit
    // reports a user's edit.
    static void typeInto(QLineEdit *edit, const QString &text)
    {
        // setText does not emit textEdited, the signal Qt keeps for edits by the user, so it is
        // emitted by hand.
        edit->setText(text);
        Q_EMIT edit->textEdited(text);
    }
    // Presses OK and waits for the commit's answer to reach the dialog.
    static void confirm(TChartsParameterForm *dialog)
    {
        // The commit has only started when this call returns. Until the answer arrives both
        // buttons are disabled, so neither a second OK nor a Cancel can interfere with the copy.
        // Callers read ModalResult afterwards: mrOk after success, mrNone after a refusal.
        dialog->btOKClick();
        EXPECT_TRUE(dialog->Committing());
        EXPECT_FALSE(dialog->btOK->isEnabled());
        EXPECT_FALSE(dialog->btCancel->isEnabled());
        EXPECT_TRUE(waitUntil([dialog] { return !dialog->Committing(); }));
    }
    // The working copy is no longer open: ending it again is refused, with
    // the core library's message.
    void expectCopyEnded(void *copy)
    {
        // The check itself adds one error, so a test has to compare its own error count before
        // calling this.
        const std::size_t before = errorCount();
        EXPECT_FALSE(facade.chartsWorkspaceFormCancelUpdateParameter(service, copy));
        EXPECT_EQ(errorCount(), before + 1);
    }

    // Becomes null by itself if the window is destroyed, so a stale window cannot be used
    // unnoticed.
    QPointer<TChartsWorkspaceDesignForm> window;
    void *service = nullptr;
};

TEST_F(ChartsParameterFormTest, ANewParameterIsAddedAsTypedAndTheDialogClosesWithOk)
{
    struct ShowCase {
        const char *how;
        bool plainExec;
        const char *name;
    };
    // The dialog has to give the same result through ShowModal and through Qt's plain exec. Both
    // cases use one workspace, so the names differ and the counts are taken anew each time.
    const ShowCase cases[] = {{"ShowModal", false, "Region"}, {"exec", true, "Year"}};
    for (const ShowCase &c : cases) {
        SCOPED_TRACE(c.how);
        const std::size_t errorsBefore = errorCount();
        const qsizetype before = parameters().size();
        std::unique_ptr<TChartsParameterForm> dialog = makeDialog();
        ASSERT_TRUE(dialog->PrepareShow(service, nullptr, false));
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("New Parameter"));
        const QList<TControlEdit *> fields = edits(dialog.get());
        ASSERT_EQ(fields.size(), 2) << "name and current value";
        EXPECT_FALSE(fields[0]->text().isEmpty()) << "a proposed name";
        typeInto(fields[0], QString::fromLatin1(c.name));
        typeInto(fields[1], QStringLiteral("North"));
        // Taken now because the dialog drops its handle once the commit succeeds.
        void *copy = dialog->NewParameterHandle();

        TChartsParameterForm *shown = dialog.get();
        QTimer::singleShot(0, shown, [shown] { shown->btOKClick(); });
        // Ends the modal loop if the commit never closes the dialog, so the test fails instead of
        // hanging.
        QTimer::singleShot(5000, shown, [shown] { shown->reject(); });
        const int result = c.plainExec ? shown->exec() : shown->ShowModal();
        EXPECT_EQ(result, mrOk);
        EXPECT_EQ(dialog->NewParameterHandle(), nullptr);
        // Destroyed before the errors are compared, because a destructor that cancelled the
        // already committed copy would add one.
        dialog.reset();

        EXPECT_EQ(parameters().size(), before + 1);
        void *added = parameterNamed(QString::fromLatin1(c.name));
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(valuesOf(added).currentValue, QStringLiteral("North"));
        EXPECT_EQ(errorCount(), errorsBefore) << "nothing cancelled after a successful commit";
        expectCopyEnded(copy);
    }
}

TEST_F(ChartsParameterFormTest, CancelAndEscapeDiscardTheWorkingCopyOnce)
{
    void *existing = addParameter(QStringLiteral("Region"));
    // A null parameter makes a new one; otherwise the given one is edited.
    struct CloseCase {
        const char *how;
        void *parameter;
        std::function<void(TChartsParameterForm *)> close;
    };
    const CloseCase cases[] = {
        {"Cancel on a new one", nullptr, [](TChartsParameterForm *d) { d->btCancel->click(); }},
        {"Escape on an edit", existing, [](TChartsParameterForm *d) {
             // Sent to the dialog itself, so its own key handling has to treat Escape as Cancel.
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(d, &escape);
         }},
    };
    for (const CloseCase &c : cases) {
        SCOPED_TRACE(c.how);
        const std::size_t errorsBefore = errorCount();
        std::unique_ptr<TChartsParameterForm> dialog = makeDialog();
        ASSERT_TRUE(dialog->PrepareShow(service, c.parameter, false));
        // A changed name makes a wrongly committed copy visible in the list.
        typeInto(edits(dialog.get())[0], QStringLiteral("Discarded"));
        void *copy = dialog->NewParameterHandle();
        TChartsParameterForm *shown = dialog.get();
        // The case may be captured by reference because ShowModal returns before the loop moves
        // on.
        QTimer::singleShot(0, shown, [shown, &c] { c.close(shown); });
        EXPECT_EQ(shown->ShowModal(), mrCancel);
        dialog.reset();

        // One in both cases: the new parameter was never added, and the edited one is still there.
        EXPECT_EQ(parameters().size(), 1);
        EXPECT_EQ(parameterNamed(QStringLiteral("Discarded")), nullptr);
        EXPECT_EQ(errorCount(), errorsBefore);
        expectCopyEnded(copy);
    }
}

TEST_F(ChartsParameterFormTest, EditingChangesTypeAndValueOfTheSameParameter)
{
    void *existing = addParameter(QStringLiteral("Region"));
    std::unique_ptr<TChartsParameterForm> dialog = makeDialog();
    ASSERT_TRUE(dialog->PrepareShow(service, existing, false));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Edit Parameter"));
    const QList<TControlEdit *> fields = edits(dialog.get());
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(fields[0]->text(), QStringLiteral("Region"));
    auto *type = dialog->ControlFrame()->findChild<TControlComboBox *>();
    ASSERT_NE(type, nullptr);
    // The user picks another type from the list; the item is supplied when
    // the list has not been fetched into the box.
    if (type->findText(QStringLiteral("Number")) < 0)
        type->addItem(QStringLiteral("Number"));
    const int number = type->findText(QStringLiteral("Number"));
    type->setCurrentIndex(number);
    // setCurrentIndex does not emit activated, which Qt sends only for a choice by the user.
    emit type->activated(number); // as a pick from the open list does
    typeInto(fields[1], QStringLiteral("42"));

    confirm(dialog.get());
    EXPECT_EQ(dialog->ModalResult(), mrOk);
    dialog.reset();

    // Compares handles as well as the count, so a replacement parameter under a new handle would
    // fail.
    ASSERT_EQ(parameters(), QList<void *>{existing}) << "changed in place, nothing added";
    const ParameterValues values = valuesOf(existing);
    EXPECT_EQ(values.name, QStringLiteral("Region"));
    EXPECT_EQ(values.currentValue, QStringLiteral("42"));
    // The entry "Number" stands for the double field type.
    EXPECT_EQ(values.dataType, libkorInterface::ChartsFieldTypeDouble);
    EXPECT_EQ(errorCount(), 0u);
}

TEST_F(ChartsParameterFormTest, PresentationModeEditsOnlyTheCurrentValue)
{
    void *existing = addParameter(QStringLiteral("Region"));
    // Kept for comparison, since name and type must come through the commit unchanged.
    const ParameterValues before = valuesOf(existing);
    std::unique_ptr<TChartsParameterForm> dialog = makeDialog();
    ASSERT_TRUE(dialog->PrepareShow(service, existing, true));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Region")) << "the parameter's name as the caption";
    const QList<TControlEdit *> fields = edits(dialog.get());
    // There is no name field in this mode, so index 0 below is the current value.
    ASSERT_EQ(fields.size(), 1) << "the current value alone";
    EXPECT_EQ(dialog->ControlFrame()->findChild<TControlComboBox *>(), nullptr);
    typeInto(fields[0], QStringLiteral("South"));

    confirm(dialog.get());
    EXPECT_EQ(dialog->ModalResult(), mrOk);
    dialog.reset();

    const ParameterValues after = valuesOf(existing);
    EXPECT_EQ(after.currentValue, QStringLiteral("South"));
    EXPECT_EQ(after.name, before.name);
    EXPECT_EQ(after.dataType, before.dataType);
    EXPECT_EQ(parameters().size(), 1);
}

TEST_F(ChartsParameterFormTest, ARefusedNameKeepsTheDialogOpenWithItsValues)
{
    addParameter(QStringLiteral("Region"));
    struct NameCase {
        const char *why;
        QString name;
    };
    // Three ways for a name to be refused: already in use, containing braces, or empty.
    const NameCase cases[] = {
        {"taken", QStringLiteral("Region")},
        {"braces", QStringLiteral("Re{gion}")},
        {"empty", QString()},
    };
    for (const NameCase &c : cases) {
        SCOPED_TRACE(c.why);
        // Taken for each case, because the refusals of earlier cases have already been counted.
        const std::size_t errorsBefore = errorCount();
        const qsizetype countBefore = parameters().size();
        std::unique_ptr<TChartsParameterForm> dialog = makeDialog();
        ASSERT_TRUE(dialog->PrepareShow(service, nullptr, false));
        const QList<TControlEdit *> fields = edits(dialog.get());
        typeInto(fields[0], c.name);
        typeInto(fields[1], QStringLiteral("kept"));

        confirm(dialog.get());
        // mrNone means that no modal result was set, so a modal loop would go on.
        EXPECT_EQ(dialog->ModalResult(), mrNone) << "still open";
        EXPECT_EQ(errorCount(), errorsBefore + 1) << "the core library says why";
        EXPECT_TRUE(dialog->btOK->isEnabled());
        EXPECT_TRUE(dialog->btCancel->isEnabled());
        EXPECT_TRUE(dialog->plClient->isEnabled());
        EXPECT_EQ(fields[0]->text(), c.name);
        EXPECT_EQ(fields[1]->text(), QStringLiteral("kept"));
        EXPECT_EQ(parameters().size(), countBefore);
        EXPECT_NE(dialog->NewParameterHandle(), nullptr) << "the working copy is still held";

        // Corrected, the same copy goes in with the value typed before.
        const QString corrected = QStringLiteral("Corrected ") + QString::fromLatin1(c.why);
        typeInto(fields[0], corrected);
        confirm(dialog.get());
        EXPECT_EQ(dialog->ModalResult(), mrOk);
        dialog.reset();
        void *added = parameterNamed(corrected);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(valuesOf(added).currentValue, QStringLiteral("kept"));
        // Still the one refusal: neither the second commit nor destroying the dialog reported
        // anything.
        EXPECT_EQ(errorCount(), errorsBefore + 1);
    }
}

TEST_F(ChartsParameterFormTest, ARefusedCopyIsEndedOnceHoweverTheDialogGoes)
{
    addParameter(QStringLiteral("Region"));
    struct EndCase {
        const char *how;
        bool freedWhileCommitting;
    };
    const EndCase cases[] = {{"freed after the refusal", false}, {"freed while the commit runs", true}};
    for (const EndCase &c : cases) {
        SCOPED_TRACE(c.how);
        const std::size_t errorsBefore = errorCount();
        std::unique_ptr<TChartsParameterForm> dialog = makeDialog();
        ASSERT_TRUE(dialog->PrepareShow(service, nullptr, false));
        // The name is in use, so the commit is bound to be refused and the copy stays open until
        // someone ends it.
        typeInto(edits(dialog.get())[0], QStringLiteral("Region"));
        void *copy = dialog->NewParameterHandle();
        if (c.freedWhileCommitting) {
            dialog->btOKClick();
            // Closing waits for the commit.
            EXPECT_FALSE(dialog->close());
            // Destroys the dialog with the commit still running, so the copy has to be ended
            // without the dialog's help.
            dialog.reset();
            threads->WaitThreadsTerminate();
            // Delivers the commit's queued answer, which now finds no dialog.
            QApplication::processEvents();
        } else {
            confirm(dialog.get());
            dialog.reset();
        }
        // A second error would mean that the copy was ended twice.
        EXPECT_EQ(errorCount(), errorsBefore + 1) << "the refusal alone";
        EXPECT_EQ(parameters().size(), 1);
        expectCopyEnded(copy);
    }
}

TEST_F(ChartsParameterFormTest, TheWindowGrowsToItsContentAndIsCentredOnlyOnce)
{
    std::unique_ptr<TChartsParameterForm> dialog = makeDialog();
    const QSize start = dialog->size();
    const int bar = dialog->plBottom->height();
    // The button bar is 41 pixels high at the base scale and grows with the dialog's density.
    EXPECT_EQ(bar, dialog->ScaleValue(41));

    struct SizeCase {
        const char *what;
        QSize content;
        QSize expected;
    };
    // Width is the content plus a scaled margin of 20, height the content plus the button bar;
    // unscaled, that is 620 by 341.
    const QSize grown(600 + dialog->ScaleValue(20), 300 + bar);
    // The order matters, because all cases run on one dialog: the third expects the size reached
    // in the second.
    const SizeCase cases[] = {
        {"smaller content keeps the size", QSize(10, 5), start},
        {"larger content grows by the margin and the button bar", QSize(600, 300), grown},
        {"a later smaller content never shrinks", QSize(100, 100), grown},
    };
    QPoint firstPlace;
    for (const SizeCase &c : cases) {
        SCOPED_TRACE(c.what);
        // A known place before each call, so a move by the dialog shows at once and a later call
        // that leaves it alone is proved too.
        dialog->move(3, 4);
        dialog->ControlFrameScrollSizeChange(c.content);
        EXPECT_EQ(dialog->size(), c.expected);
        if (&c == &cases[0]) {
            const QRect area = dialog->screen()->availableGeometry();
            // What the window's frame adds around the content; it counts when centring, because
            // pos() is the corner of the frame.
            const QSize frame = dialog->frameGeometry().size() - dialog->geometry().size();
            // On a work area of 1920 by 1040 at the origin, a frameless 400 by 300 dialog would go
            // to 760, 370.
            firstPlace = QPoint(area.left() + (area.width() - start.width() - frame.width()) / 2,
                                area.top() + (area.height() - start.height() - frame.height()) / 2);
            EXPECT_EQ(dialog->pos(), firstPlace) << "centred on the work area";
        } else {
            EXPECT_EQ(dialog->pos(), QPoint(3, 4)) << "not moved again";
        }
    }
}

// Opened from the window's "New Parameter", the dialog's fields are wide
// enough to show the proposed name and each data type whole.
TEST_F(ChartsParameterFormTest, NewParameterFieldsShowTheirTextWhole)
{
    // Filled while the dialog is open and checked after it has closed, so a failed expectation
    // cannot leave the dialog on the screen.
    struct Seen {
        QString name;
        int nameWidth = 0, nameNeeds = 0, valueWidth = 0, typeWidth = 0, typeNeeds = 0;
        bool found = false;
    } seen;
    // Set up before the action is triggered, because the trigger does not return until the modal
    // dialog closes. That is also why a reference to a local variable is good enough here.
    QTimer::singleShot(0, window.data(), [&seen] {
        auto *dialog = qobject_cast<TChartsParameterForm *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Lets pending layout work finish, so the widths read below are the final ones.
        QApplication::processEvents();
        const QList<TControlEdit *> fields = dialog->ControlFrame()->findChildren<TControlEdit *>();
        auto *type = dialog->ControlFrame()->findChild<TControlComboBox *>();
        if (fields.size() == 2 && type) {
            seen.found = true;
            seen.name = fields[0]->text();
            seen.nameWidth = fields[0]->width();
            seen.nameNeeds = fields[0]->fontMetrics().horizontalAdvance(seen.name);
            seen.valueWidth = fields[1]->width();
            seen.typeWidth = type->width();
            // The box has to fit its widest entry, not just the selected one.
            for (int i = 0; i < type->count(); ++i)
                seen.typeNeeds = std::max(seen.typeNeeds, type->fontMetrics().horizontalAdvance(type->itemText(i)));
        }
        // Closes the dialog, which lets the trigger below return.
        dialog->reject();
    });
    window->WorkspaceActions()->Action(QStringLiteral("acNewParameter"))->trigger();
    // Without this, the zeros in an unfilled record would be compared as if they were
    // measurements.
    ASSERT_TRUE(seen.found);
    EXPECT_FALSE(seen.name.isEmpty());
    // Wider than the text alone by more than 10 pixels, as the edit's own frame and margins take
    // some of the width.
    EXPECT_GT(seen.nameWidth, seen.nameNeeds + 10) << seen.name.toStdString();
    EXPECT_GE(seen.valueWidth, seen.nameWidth) << "the value has as much room as the name";
    EXPECT_GT(seen.typeWidth, seen.typeNeeds + 20) << "room for the longest type and the arrow";
}

TEST_F(ChartsParameterFormTest, AParameterTheWorkspaceDoesNotKnowOffersOnlyCancel)
{
    // The address of a local variable is a handle that the workspace cannot know.
    int unknown = 0;
    std::unique_ptr<TChartsParameterForm> dialog = makeDialog();
    EXPECT_FALSE(dialog->PrepareShow(service, &unknown, false));
    EXPECT_EQ(dialog->NewParameterHandle(), nullptr);
    EXPECT_FALSE(dialog->btOK->isEnabled());
    EXPECT_TRUE(dialog->btCancel->isEnabled());
    // Called directly, which goes round the disabled button, so the handler itself has to notice
    // that there is no copy.
    dialog->btOKClick();
    EXPECT_FALSE(dialog->Committing()) << "nothing to commit";
    dialog.reset();
    // Read after destruction, so an attempt to cancel a copy that never existed would show here.
    EXPECT_EQ(errorCount(), 0u) << "no copy to cancel";
    EXPECT_TRUE(parameters().isEmpty());
}

} // namespace
