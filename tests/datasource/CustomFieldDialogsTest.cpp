// The custom sort order and calculated field dialogs on the real core
// library with the sample workspace: what OK commits (and the preview grid
// then shows), what the formula preview says, the function stars, and that
// cancelling leaves the data source and the undo history as they were.
#include "PreviewTestFixture.h"

#include "CMChartsDataSourceCustomBaseField.h"
#include "NarrowSplitterProbe.h"
#include "SmoothScrollProbe.h"
#include "CustomCalculatedFieldForm.h"
#include "CustomChangeTypeFieldForm.h"
#include "CustomConcatFieldForm.h"
#include "ChartsFormSessionInfoSaveLoadManager.h"
#include "CustomMappedFieldForm.h"
#include "CustomSortedFieldForm.h"
#include "MappedFieldSourceValuesPopup.h"
#include "ChartsParameterTree.h"
#include "HintPopover.h"
#include "HintPopoverManager.h"
#include "ImageCollections.h"
#include "DataSourceColumnsPane.h"
#include "libolm.h"
#include "MessageDialog.h"
#include "DropSourceZelmora.h"
#include "EEAutoCompleteBox.h"
#include "EEAutoCompleteMemo.h"
#include "ResourcePictures.h"
#include "ZelmoraOptions.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

using namespace previewtest;

namespace {

// Fixture shared by the tests below. Its openers create a dialog, remember it in the dialogs list,
// prepare it against the workspace's service and return it after waiting for IsLoading to turn
// false, so a test can read the combos and trees at once. The static helpers play mouse gestures
// by sending events directly, which keeps the tests independent of the real pointer.
class CustomFieldDialogsTest : public DesignerPreviewTest {
protected:
    // The formula editor is the code editor library's.
    static void SetUpTestSuite()
    {
        // The base suite comes up first, then the editor library, then its callbacks.
        // TearDownTestSuite runs the opposite way: the library is unloaded before the base suite
        // goes down. Keep the two orders mirrored when adding a step.
        DesignerPreviewTest::SetUpTestSuite();
        LoadLibolm();
        RegisterLibolmCallbacks();
    }
    static void TearDownTestSuite()
    {
        UnloadLibolm();
        DesignerPreviewTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        // A fatal failure inside SetUp makes Google Test skip the test body, so a library that did
        // not load is reported here, before the base set-up, and not as a confusing failure of
        // some dialog's editor.
        ASSERT_EQ(LibolmLoadStatus(), 3);
        DesignerPreviewTest::SetUp();
    }
    void TearDown() override
    {
        // The list holds QPointers, so a dialog that a test has already deleted reads as null here
        // and the delete does nothing. Tests may therefore delete their dialogs early without
        // telling the fixture.
        for (QPointer<TBaseForm> &dialog : dialogs)
            delete dialog.data();
        // The wait stands between the deletion of the dialogs and the base tear-down. Work the
        // dialogs started has then ended before the base class takes away the service it runs on.
        threads->WaitThreadsTerminate();
        DesignerPreviewTest::TearDown();
    }
    void *orderLines() { return dataSourceNamed(QStringLiteral("Order Lines")); }
    // Collects the handles of the data source's fields, built-in and custom, in the default sort
    // order. The check is an EXPECT, so after a failed call the caller goes on with whatever the
    // list then holds. Callers use the size to see that a cancelled dialog added nothing.
    QList<void *> fields(void *dataSource)
    {
        QList<void *> list;
        EXPECT_TRUE(facade.chartsWorkspaceFormObtainAllDataSourceFields(service, dataSource, nullptr,
                                                                        libkorInterface::ChartsFieldSortTypeDefault,
                                                                        list));
        return list;
    }
    // The field of the data source with this display name.
    void *fieldNamed(void *dataSource, const QString &name)
    {
        // A linear search over a fresh list, so a field committed a moment ago is found. Table
        // columns carry a qualified name such as products.category, custom fields their bare name
        // such as Priority. The first match wins, and a null result is an answer in itself: the
        // cancel test expects it.
        for (void *field : fields(dataSource))
            if (facade.chartsWorkspaceFormObtainChartFieldFullDisplayName(service, dataSource, field) == name)
                return field;
        return nullptr;
    }
    // Opens the calculated field dialog, shown but not modal. A null field stands for a new field;
    // a stored handle would open that field for editing. The hint manager is not set here, so a
    // test about tour hints has to go through open() instead.
    TChartsDataSourceCustomCalculatedFieldForm *calculated(void *dataSource, void *field = nullptr)
    {
        auto *dialog = TBaseForm::Create<TChartsDataSourceCustomCalculatedFieldForm>(nullptr);
        dialogs.append(dialog);
        dialog->PrepareShow(service, dataSource, field, QString(), {});
        dialog->show();
        EXPECT_TRUE(waitUntil([&] { return !dialog->IsLoading(); }));
        return dialog;
    }
    // Unlike the other openers this one leaves the dialog hidden. Tests that read only values and
    // call handlers can use it as it is; those that need focus, mouse positions or a picture of
    // the dialog call show() themselves.
    TChartsDataSourceCustomSortedFieldForm *sorted(void *dataSource, void *field, const QString &depending)
    {
        auto *dialog = TBaseForm::Create<TChartsDataSourceCustomSortedFieldForm>(nullptr);
        dialogs.append(dialog);
        dialog->PrepareShow(service, dataSource, field, depending, false);
        EXPECT_TRUE(waitUntil([&] { return !dialog->IsLoading(); }));
        return dialog;
    }
    // Opener for the remaining dialogs: whatever follows the service in a dialog's PrepareShow is
    // forwarded unchanged, so the argument list differs by dialog type. The hint manager is
    // assigned before PrepareShow, so that it is in place while the dialog is being prepared.
    template <class TDialog, class... TArgs>
    TDialog *open(TArgs &&...args)
    {
        auto *dialog = TBaseForm::Create<TDialog>(nullptr);
        dialogs.append(dialog);
        dialog->HintPopoverManager = hints;
        dialog->PrepareShow(service, std::forward<TArgs>(args)...);
        dialog->show();
        EXPECT_TRUE(waitUntil([&] { return !dialog->IsLoading(); }));
        return dialog;
    }
    // The values of one column of the designer's next result, by name.
    QStringList valuesAfterCommit(TChartsDataSourceDesignForm *form, TBaseForm *dialog, int shownBefore,
                                  const QString &name, QStringList *other = nullptr, const QString &otherName = {})
    {
        // OK must have been pressed already and shownBefore read before that press, since
        // nextResult uses it to tell the new result from the one on screen. The column is then
        // looked up in the header by name. A column that is missing yields an empty string for
        // each row, not a failure, so callers check the values as well as the count.
        EXPECT_TRUE(commit(dialog));
        void *dataset = nextResult(form, shownBefore);
        const QStringList names = columns(dataset);
        const int at = names.indexOf(name), at2 = names.indexOf(otherName);
        QStringList values;
        for (const auto &row : rows(dataset)) {
            values << (at >= 0 ? row[at] : QString());
            // The second column is filled in the same pass, one entry a row, so that index i in
            // both lists belongs to the same row and a caller can check a computed value against
            // its source.
            if (other)
                *other << (at2 >= 0 ? row[at2] : QString());
        }
        return values;
    }
    // The formula identifier of a field as the fields tree offers it.
    static QString identifierOf(TChartsDataSourceCustomCalculatedFieldForm *dialog, const QString &name)
    {
        // Searches all levels of the tree for the exact caption and reads the identifier kept in
        // the second user role of the first hit; Order Year gives [Order Year]. An unknown name
        // gives an empty string, which callers must rule out before building a formula from it.
        const auto items = dialog->FieldsTree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return items.isEmpty() ? QString() : items.first()->data(0, Qt::UserRole + 1).toString();
    }
    // Pressed on row, moved ten pixels with the button held: the drag runs
    // until let go over `over` at local.
    static void dragRow(TBaseForm *dialog, QTreeWidget *tree, QTreeWidgetItem *row, QWidget *over,
                        const QPoint &local)
    {
        const QPoint global = over->mapToGlobal(local);
        // Queued before the press because the move sent further down can start a drag with an
        // event loop of its own, and sendEvent then returns only when that drag has ended. The
        // timer fires inside that loop and supplies the last move and the release. Everything is
        // captured by value since the lambda runs after this statement is done.
        QTimer::singleShot(0, [over, local, global] {
            QMouseEvent move(QEvent::MouseMove, local, global, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(over, &move);
            QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QApplication::sendEvent(over, &release);
        });
        QWidget *list = tree->viewport();
        const QPoint at = tree->visualItemRect(row).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, list->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(list, &press);
        // A press becomes a drag only once the mouse has travelled with the button held. The
        // distance is scaled like the rest of the dialog, so the gesture keeps its meaning at
        // another display scale.
        const QPoint to = at + QPoint(dialog->ScaleValue(10), 0);
        QMouseEvent move(QEvent::MouseMove, to, list->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(list, &move);
        // Should no drag have started, the queued move and release are still pending; they are
        // delivered here and do not leak into the next step of the test.
        QApplication::processEvents();
    }
    // A splitter handle pressed and moved by offset with the button held.
    static void dragHandle(QSplitterHandle *handle, const QPoint &offset)
    {
        // The positions are in the handle's own coordinates and the offset is in plain pixels. For
        // a horizontal splitter QPoint(-150, 0) moves the handle 150 to the left, so the pane on
        // its right grows by that amount.
        const QPoint from = handle->rect().center(), to = from + offset;
        QMouseEvent press(QEvent::MouseButtonPress, from, handle->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(handle, &press);
        QMouseEvent move(QEvent::MouseMove, to, handle->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(handle, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, to, handle->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(handle, &release);
    }
    static bool commit(TBaseForm *dialog)
    {
        // This does not press OK, it waits for a press made earlier. The commit ends after the
        // click handler has returned, and the modal result turns to mrOk only on success, so a
        // refused commit shows up as a false result once the wait runs out.
        return waitUntil([&] { return dialog->ModalResult() == mrOk; });
    }

    // The dialogs opened through the fixture, in order of opening. Code that creates a dialog by
    // hand must append it here as well, or TearDown will not delete it.
    QList<QPointer<TBaseForm>> dialogs;
    // The tour hints the dialogs opened by open() take; none by default.
    // The manager outlives the dialogs, which TearDown deletes.
    THintPopoverManager tourHints;
    // What open() gives to each dialog it creates. A test that wants the hints points this at
    // tourHints before opening its first dialog.
    THintPopoverManager *hints = nullptr;
};

// Follows one formula from typing to the result grid. The number the preview shows is kept and
// compared with the first row of the committed field, and each row of the result is then
// recomputed from its own quantity and price.
TEST_F(CustomFieldDialogsTest, TheFormulaPreviewsTheFirstRowAndOKAddsTheFieldWithItsValues)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Order Lines"));
    void *dataSource = orderLines();
    auto *dialog = calculated(dataSource);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("New Calculated Field"));
    // The handle between the function list and the function's description
    // paints as a narrow continuation of the description's pane.
    const auto *splitter = dialog->findChild<QSplitter *>(QStringLiteral("Splitter2"));
    ASSERT_NE(splitter, nullptr);
    QWidget *target = narrowTargetOf(splitter->handle(1));
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->objectName(), QStringLiteral("plFunctionBottom"));
    for (const char *tree : {"vtFields", "vtFunctions"})
        EXPECT_TRUE(glidesOnTheWheel(dialog->findChild<QTreeWidget *>(QString::fromLatin1(tree)))) << tree;
    ASSERT_NE(dialog->EditCopy(), nullptr);
    // The identifiers are read from the dialog's own field tree and not written out here, so the
    // formula is spelled just as the dialog would insert it.
    const QString quantity = identifierOf(dialog, QStringLiteral("quantity"));
    const QString price = identifierOf(dialog, QStringLiteral("unit_price"));
    ASSERT_FALSE(quantity.isEmpty());
    ASSERT_FALSE(price.isEmpty());

    dialog->NameEdit()->setText(QStringLiteral("Amount"));
    // The empty formula of the new field is previewed first.
    ASSERT_TRUE(waitUntil([&] { return !dialog->PreviewValueLabel()->text().isEmpty(); }));
    // Read after the preview of the empty formula has arrived. The wait below asks for a higher
    // count, so that first result cannot be mistaken for the answer to the new formula.
    const int runs = dialog->PreviewRuns();
    dialog->FormulaEditor()->SetText((quantity + QStringLiteral(" * ") + price).toUtf8());
    // The edit itself sets the short preview timer going: the preview
    // follows promptly, without another edit or a long fallback timer.
    ASSERT_TRUE(dialog->PreviewTimer()->isActive());
    EXPECT_EQ(dialog->PreviewTimer()->interval(), 200);
    bool number = false;
    ASSERT_TRUE(waitUntil([&] {
        dialog->PreviewValueLabel()->text().toDouble(&number);
        return dialog->PreviewRuns() > runs && number && dialog->ErrorImage()->isHidden();
    })) << dialog->PreviewValueLabel()->text().toStdString() << " for " << quantity.toStdString();
    const double shown = dialog->PreviewValueLabel()->text().toDouble();

    // A formula that cannot be read says why, beside the error icon.
    dialog->FormulaEditor()->SetText((quantity + QStringLiteral(" +")).toUtf8());
    // The plus sign has no right operand here. The wait looks for a fragment of the message, as
    // the full text may say more.
    ASSERT_TRUE(waitUntil(
        [&] { return dialog->PreviewValueLabel()->text().contains(QStringLiteral("ends too early")); }));
    EXPECT_FALSE(dialog->ErrorImage()->isHidden());

    // The good formula is put back and OK pressed at once, without waiting for another preview.
    // The commit thus has to take its text from the editor, and the value in shown is still the
    // one from the earlier preview of the same formula.
    dialog->FormulaEditor()->SetText((quantity + QStringLiteral(" * ") + price).toUtf8());
    const int shownBefore = form->Preview()->ShownResultCount();
    dialog->btOKClick();
    ASSERT_TRUE(commit(dialog));
    // After a successful commit the dialog holds no working copy any more. While it is open for
    // editing, this pointer is what the settings are written to.
    EXPECT_EQ(dialog->EditCopy(), nullptr);

    form->Preview()->RefreshData();
    void *dataset = nextResult(form, shownBefore);
    const QStringList names = columns(dataset);
    const int amount = names.indexOf(QStringLiteral("Amount"));
    const int q = names.indexOf(QStringLiteral("order_lines.quantity"));
    const int p = names.indexOf(QStringLiteral("order_lines.unit_price"));
    // indexOf gives -1 for a column that is not there. These checks are fatal because the indexes
    // are used on the rows right below, and the header is printed to show what the result did
    // contain.
    ASSERT_GE(amount, 0) << names.join(',').toStdString();
    ASSERT_GE(q, 0);
    ASSERT_GE(p, 0);
    const Rows all = rows(dataset);
    ASSERT_FALSE(all.empty());
    EXPECT_DOUBLE_EQ(all[0][amount].toDouble(), shown);
    // The comparison allows a tiny difference because both factors and the product pass through
    // text before they become doubles. With quantity 3 and price 19.99 the row must hold 59.97 to
    // within 1e-9.
    for (const auto &row : all)
        EXPECT_NEAR(row[amount].toDouble(), row[q].toDouble() * row[p].toDouble(), 1e-9);
}

// Inserting by command takes a different route from the double click and the drag tested
// elsewhere, yet all three must write the same text, the DragValue of the row.
TEST_F(CustomFieldDialogsTest, AParameterIsInsertedAtTheCaretAsItsPlaceholder)
{
    auto *dialog = calculated(orderLines());
    QTreeWidget *tree = dialog->ParameterTree()->VTree();
    // The parameters are not covered by the dialog's IsLoading flag, so the tree can still be
    // empty when the opener returns. Tests that use the first parameter row wait for it like this.
    ASSERT_TRUE(waitUntil([&] { return tree->topLevelItemCount() > 0; })) << "the sample has the parameter Year";
    dialog->FormulaEditor()->SetText("");
    tree->setCurrentItem(tree->topLevelItem(0));
    dialog->ParameterTree()->InsertSelected();
    const QString placeholder = TChartsParameterTreeFrame::NodeObject(tree->topLevelItem(0)).DragValue;
    EXPECT_FALSE(placeholder.isEmpty());
    // The editor was emptied first, so its whole text must be the placeholder: nothing is added
    // around it and nothing is left out.
    EXPECT_EQ(GetEEMemoText(dialog->FormulaEditor()), placeholder);
}

// A parameter double-clicked into the formula stands for its current value
// (the sample's Year is 2024); a placeholder of no parameter is named in
// the preview's message.
TEST_F(CustomFieldDialogsTest, AParameterDoubleClickedIntoTheFormulaPreviewsItsValue)
{
    auto *dialog = calculated(orderLines());
    QTreeWidget *tree = dialog->ParameterTree()->VTree();
    ASSERT_TRUE(waitUntil([&] { return tree->topLevelItemCount() > 0; })) << "the sample has the parameter Year";
    dialog->FormulaEditor()->SetText("");
    // The tab is opened first because the row's rectangle and the clicks below need a tree that is
    // laid out and visible.
    dialog->ParametersTab()->click();
    QTreeWidgetItem *year = tree->topLevelItem(0);
    tree->scrollToItem(year);
    const QPoint at = tree->visualItemRect(year).center();
    // A plain click comes before the double click, as with a real mouse. The exact comparison
    // below then also shows that the single click wrote nothing and that the double click wrote
    // the placeholder once.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    const QString placeholder = TChartsParameterTreeFrame::NodeObject(year).DragValue;
    ASSERT_EQ(GetEEMemoText(dialog->FormulaEditor()), placeholder);

    // One formula and what its preview must say. The text in shown is a fragment, matched with
    // contains; error tells whether the error picture must be visible beside it.
    struct Case {
        const char *what;
        QString formula;
        QString shown;
        bool error;
    };
    const Case cases[] = {
        {"the parameter alone", placeholder, QStringLiteral("2024"), false},
        {"the parameter in arithmetic", placeholder + QStringLiteral(" + 1"), QStringLiteral("2025"), false},
        {"a placeholder of no parameter", QStringLiteral("{{Nowhere}}"), QStringLiteral("{{Nowhere}}"), true},
        {"a placeholder left open", QStringLiteral("{{Year"), QStringLiteral("not closed"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The first case leaves the editor alone. Its preview must therefore come from the double
        // click itself; setting the same text again would hide a double click that failed to start
        // one.
        if (c.formula != placeholder)
            dialog->FormulaEditor()->SetText(c.formula.toUtf8());
        // The inequality reads as hidden exactly when no error is expected. Text and picture are
        // tested in the same poll, so a message still standing from the previous case does not
        // pass on its text alone.
        EXPECT_TRUE(waitUntil([&] {
            return dialog->PreviewValueLabel()->text().contains(c.shown) && dialog->ErrorImage()->isHidden() != c.error;
        })) << dialog->PreviewValueLabel()->text().toStdString();
    }
}

// Both formula dialogs point the one-time hint at their parameters tab
// until the user opens that tab in either; from then on neither shows it.
TEST_F(CustomFieldDialogsTest, TheParametersTabsHintComesUntilTheTabIsFirstOpened)
{
    // The manager must be set before the first dialog is opened, as open() copies the pointer at
    // that time. Both dialogs share it, which is what lets a click in one take the hint away from
    // the other.
    THintPopoverManager &manager = tourHints;
    hints = &manager;
    void *dataSource = orderLines();
    auto *concat = open<TChartsDataSourceCustomConcatFieldForm>(dataSource, nullptr, QString(), QStringList{});
    auto *formula = open<TChartsDataSourceCustomCalculatedFieldForm>(dataSource, nullptr, QString(), QStringList{});
    EXPECT_TRUE(manager.CheckHintExistByOwnerControl(concat->ParametersTab()));
    ASSERT_TRUE(manager.CheckHintExistByOwnerControl(formula->ParametersTab()));

    // Only the calculated field dialog's tab is clicked. The hint of the concatenation dialog,
    // which is open at the same time and was not touched, has to go as well.
    formula->ParametersTab()->click();
    EXPECT_TRUE(formula->ParameterTree()->isVisibleTo(formula)) << "the tab still opens its page";
    EXPECT_FALSE(manager.CheckHintExistByOwnerControl(formula->ParametersTab()));
    EXPECT_FALSE(manager.CheckHintExistByOwnerControl(concat->ParametersTab())) << "one hint of one name";
    EXPECT_TRUE(THintPopover::AlreadyShow(QStringLiteral("Software\\Brevandt\\ZelmoraPlotforge\\ChartsWorkspace"),
                                          ParameterTabTourHintName));

    // A dialog opened later must not offer the hint again. This covers the remembered state,
    // whereas the checks above cover hints that were already on display.
    auto *again = open<TChartsDataSourceCustomConcatFieldForm>(dataSource, nullptr, QString(), QStringList{});
    EXPECT_FALSE(manager.CheckHintExistByOwnerControl(again->ParametersTab()));
}

TEST_F(CustomFieldDialogsTest, AParameterMadeWhileTheDialogIsOpenJoinsItsList)
{
    auto *dialog = calculated(orderLines());
    QTreeWidget *tree = dialog->ParameterTree()->VTree();
    // Exactly one row is the starting point, so that the two expected at the end can only mean the
    // parameter added below.
    ASSERT_TRUE(waitUntil([&] { return tree->topLevelItemCount() == 1; })) << "the sample has the parameter Year";
    // As the parameter dialog does on OK.
    void *copy = facade.chartsWorkspaceFormAddParameter(service);
    ASSERT_NE(copy, nullptr);
    // The add call returns a working copy and this call writes it to the workspace. The open
    // dialog is not told anything by the test; its list has to follow the workspace by itself.
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateParameter(service, copy, nullptr, false));
    EXPECT_TRUE(waitUntil([&] { return tree->topLevelItemCount() == 2; }));
}

// Deleting a dialog without OK stands for cancelling it here. Both a calculated and a sorted field
// are given a name first, so there is something that could wrongly be kept.
TEST_F(CustomFieldDialogsTest, CancellingLeavesTheDataSourceAndTheUndoHistoryAsTheyWere)
{
    void *dataSource = orderLines();
    const qsizetype before = fields(dataSource).size();
    {
        auto *dialog = calculated(dataSource);
        dialog->NameEdit()->setText(QStringLiteral("Dropped"));
        dialog->FormulaEditor()->SetText("1");
        delete dialog;
    }
    {
        auto *dialog = sorted(dataSource, nullptr, QString());
        dialog->NameEdit()->setText(QStringLiteral("Dropped too"));
        delete dialog;
    }
    // Previews or suggestion queries started by the deleted dialogs may still be running. They are
    // waited for first, so the counts below are taken when nothing can change the data source any
    // more.
    threads->WaitThreadsTerminate();
    EXPECT_EQ(fields(dataSource).size(), before);
    EXPECT_EQ(fieldNamed(dataSource, QStringLiteral("Dropped")), nullptr);
    // The undo call doubles as the check: it returns false when there is no step to take back. A
    // dialog that added its field and then removed it again would leave the count right and still
    // fail here.
    EXPECT_FALSE(facade.chartsWorkspaceFormUndo(service)) << "nothing to undo";
}

// Uses whatever function of the catalogue comes first with two or more placeholders, so the test
// does not depend on a particular function name.
TEST_F(CustomFieldDialogsTest, AFunctionWithTwoPlaceholdersHasItsFirstSelected)
{
    auto *dialog = calculated(orderLines());
    const auto &functions = dialog->Catalogue().Functions();
    int chosen = -1;
    // The loop condition includes chosen < 0, so the search stops at the first hit and later
    // functions do not replace it.
    for (int i = 0; i < functions.size() && chosen < 0; ++i)
        if (functions[i].Placeholders.size() >= 2)
            chosen = i;
    ASSERT_GE(chosen, 0) << "no function with two placeholders";
    dialog->FormulaEditor()->SetText("");
    dialog->InsertFunction(chosen);
    const TEEPlaceholder first = functions[chosen].Placeholders.first();
    TEEMemo *memo = dialog->FormulaEditor();
    EXPECT_EQ(GetEEMemoText(memo), functions[chosen].FullName);
    // StartPos counts from the start of the function's text. It equals a position in the document
    // only because the editor was empty before the insertion; with text in front, the expected
    // selection would be shifted by its length.
    EXPECT_EQ(memo->GetSelectionStart(0), first.StartPos);
    EXPECT_EQ(memo->GetSelectionEnd(0), first.StartPos + first.Length);
}

// The delay counts from the first change. If each keystroke restarted the timer, steady typing
// would hold the preview back for as long as it lasted.
TEST_F(CustomFieldDialogsTest, ThePreviewFollowsTheFirstChangeNotTheLastKeystroke)
{
    auto *dialog = calculated(orderLines());
    QTimer *timer = dialog->PreviewTimer();
    EXPECT_EQ(timer->interval(), 200);
    EXPECT_FALSE(timer->isActive());
    dialog->FormulaEditor()->SetText("1");
    ASSERT_TRUE(waitUntil([&] { return timer->isActive(); }));
    // The second edit comes about 120 ms into a 200 ms interval, and 10 ms later some 70 ms should
    // remain. A restarted timer would still have about 190, so the limit of 120 separates the two
    // cases with room for slow machines on either side.
    settle(120);
    dialog->FormulaEditor()->SetText("12");
    settle(10);
    EXPECT_LT(timer->remainingTime(), 120) << "a running timer is not restarted";
}

// Works on three functions by their catalogue index: the first two are starred in the dialog, the
// third through the service without the dialog knowing. Row numbers and catalogue indexes must be
// kept apart once the starred group is shown.
TEST_F(CustomFieldDialogsTest, StarsMoveInAndOutOfTheStarredGroup)
{
    auto *dialog = calculated(orderLines());
    ASSERT_GE(dialog->Catalogue().Functions().size(), 3);
    // Unstar All with nothing starred here asks nothing of the core library:
    // a star set behind the dialog's back survives it.
    const QString behind = dialog->Catalogue().Function(2).FullName;
    ASSERT_FALSE(dialog->Catalogue().HasStarred());
    facade.chartsWorkspaceFormUpdateCustomCalculatedFieldFunctionStarState(service, behind, true);
    // This dialog's catalogue has no stars, so the action has nothing to take away. If it asked
    // the service to clear the stars anyway, the one set above would be lost.
    dialog->acUnstarAllExecute();
    threads->WaitThreadsTerminate();
    {
        // A second dialog reads the stars afresh from the service, whereas the first one still
        // shows the state it was opened with.
        auto *second = calculated(orderLines());
        EXPECT_TRUE(second->Catalogue().Function(2).IsStarred);
        delete second;
    }
    // The star is taken back so that it does not outlast this test: stars are kept with the user's
    // settings and would turn up in later dialogs.
    facade.chartsWorkspaceFormUpdateCustomCalculatedFieldFunctionStarState(service, behind, false);

    dialog->ToggleStar(0);
    dialog->ToggleStar(1);
    dialog->FunctionGroupCombo()->setCurrentIndex(1); // Starred
    QTreeWidget *tree = dialog->FunctionsTree();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    // Unstarring the first row selects the next one ...
    tree->setCurrentItem(tree->topLevelItem(0));
    // The argument is the catalogue index, not the row. Function 0 leaves the list and the row of
    // function 1 moves up and becomes current, which is why the current item must carry 1 in its
    // user role.
    dialog->ToggleStar(0);
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->currentItem()->data(0, Qt::UserRole).toInt(), 1);
    // ... and the last row leaves nothing to select.
    dialog->ToggleStar(1);
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    EXPECT_FALSE(dialog->Catalogue().HasStarred());
    threads->WaitThreadsTerminate();
}

// The four settings are the source field, the mode, the field to sort by and the list of values.
// Those that the chosen mode does not use must be stored as well, so switching the mode later
// loses nothing; only the mode flag differs between the two cases.
TEST_F(CustomFieldDialogsTest, OKWritesAllFourSettingsInBothModes)
{
    void *dataSource = orderLines();
    const struct {
        bool byField;
        const char *name;
    } cases[] = {{false, "Priority"}, {true, "By Price"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto *dialog = sorted(dataSource, nullptr, QString());
        ASSERT_NE(dialog->EditCopy(), nullptr);
        dialog->NameEdit()->setText(QString::fromLatin1(c.name));
        dialog->SourceFieldCombo()->setCurrentText(QStringLiteral("products.category"));
        dialog->SortByFieldCombo()->setCurrentText(QStringLiteral("products.unit_price"));
        // The values are laid down in the custom mode; the mode is chosen last.
        dialog->CustomButton()->click();
        // The answers are consumed one for each press of Add, in this order, so their number must
        // match the three presses below. The lambda holds a reference to the list, which lives as
        // long as this pass of the loop.
        QStringList answers{QStringLiteral("High"), QStringLiteral("Medium"), QStringLiteral("Low")};
        // Stands in for the question the dialog would otherwise put to the user and block on.
        // Returning true is the user's OK.
        dialog->AskValue = [&answers](QString &value) {
            value = answers.takeFirst();
            return true;
        };
        for (int i = 0; i < 3; ++i)
            dialog->btAddClick();
        (c.byField ? dialog->ReferenceFieldButton() : dialog->CustomButton())->click();
        dialog->btOKClick();
        ASSERT_TRUE(commit(dialog));

        void *stored = fieldNamed(dataSource, QString::fromLatin1(c.name));
        ASSERT_NE(stored, nullptr);
        // The stored field is read back through a working copy from the service, so what is
        // compared is what was committed and not what the dialog still shows.
        void *copy = facade.chartsWorkspaceFormEditCustomField(service, dataSource, stored);
        ASSERT_NE(copy, nullptr);
        {
            // The inner block ends the read access before the copy is given back below. The
            // bracket must not outlive the handle it refers to.
            TCMChartsDataSourceCustomSortedField field;
            field.FCCHandle = copy;
            TCMAccessBracket bracket(field, TCMAccessBracket::Read);
            EXPECT_EQ(field.SrcFieldFullDisplayName(), QStringLiteral("products.category"));
            EXPECT_EQ(field.IsSortByField(), c.byField);
            EXPECT_EQ(field.SortByFieldName(), QStringLiteral("products.unit_price"));
            QStringList values;
            for (qint32 i = 0; i < field.SortedValuesCount(); ++i)
                values << field.GetSortedValue(i);
            EXPECT_EQ(values, (QStringList{QStringLiteral("High"), QStringLiteral("Medium"), QStringLiteral("Low")}));
        }
        // Nothing was changed, so the working copy is cancelled and not updated. A copy obtained
        // for editing has to be ended one way or the other.
        facade.chartsWorkspaceFormCancelUpdateCustomField(service, dataSource, copy);
    }
}

// The expected suggestions come from a query of its own on the sample database, so the dialog's
// result is checked against a separate source.
TEST_F(CustomFieldDialogsTest, SuggestionsAreTheSourceFieldsValuesAndMoveByRow)
{
    void *dataSource = orderLines();
    auto *dialog = sorted(dataSource, nullptr, QString());
    // The suggestions of the field the new one starts from come first.
    ASSERT_TRUE(waitUntil([&] { return dialog->SuggestionFetches() > 0; }));
    // The count of fetches is kept because the list already holds the values of the first source
    // field. A rise in the count shows that the values of the new field have arrived.
    const int fetched = dialog->SuggestionFetches();
    dialog->SourceFieldCombo()->setCurrentText(QStringLiteral("products.category"));
    // Setting the text from code does not make Qt emit activated, which it reserves for a choice
    // by the user. The test emits it by hand so that the dialog reacts as it would to a click.
    emit dialog->SourceFieldCombo()->activated(dialog->SourceFieldCombo()->currentIndex());
    ASSERT_TRUE(waitUntil([&] { return dialog->SuggestionFetches() > fetched; }));
    QStringList categories;
    for (const auto &row : handRows("SELECT DISTINCT category FROM products WHERE category IS NOT NULL"))
        categories << row[0];
    QStringList suggested = dialog->Values().Suggested;
    // Both lists are sorted before they are compared, as a SELECT DISTINCT without ORDER BY
    // promises no order.
    suggested.sort();
    categories.sort();
    EXPECT_EQ(suggested, categories);

    // The second row moves, whatever its caption.
    QListWidget *list = dialog->SuggestedList();
    ASSERT_GE(list->count(), 2);
    const QString second = list->item(1)->text();
    // The second row is taken because a move that always used the first row, or that went by a
    // stale selection, would then be noticed.
    list->item(1)->setSelected(true);
    dialog->btSetLeftRightClick();
    EXPECT_EQ(dialog->Values().Sorted, QStringList{second});
    EXPECT_FALSE(dialog->Values().Suggested.contains(second));

    // Dragged back onto the first suggestion, it goes in before it.
    QListWidget *sortedList = dialog->SortedList();
    ASSERT_EQ(sortedList->count(), 1);
    sortedList->item(0)->setSelected(true);
    // The first argument is the list the drag came from and the second the row it was dropped on.
    // Row 0 means in front of the first suggestion, so the value must come out first and not at
    // its old place.
    dialog->DropOnOtherList(sortedList, 0);
    EXPECT_TRUE(dialog->Values().Sorted.isEmpty());
    EXPECT_EQ(dialog->Values().Suggested.first(), second);
    // The list is rebuilt from the values after a drop. The value dropped must be selected again
    // at its new row, so the user can go on with it.
    EXPECT_TRUE(list->item(0)->isSelected());
}

// After ">" the row below the moved ones keeps the selection in the list they
// left (the one above when none is below), and the moved values come selected
// in the sorted list; ">>" leaves every moved value selected there too.
TEST_F(CustomFieldDialogsTest, MovedValuesAreSelectedWhereTheyGoAndTheNearestRowWhereTheyLeft)
{
    // Plays the moves with real clicks on rows and buttons, since what is tested is the selection
    // the user is left with. The expected captions are noted before each move, because row numbers
    // shift afterwards.
    auto *dialog = sorted(orderLines(), nullptr, QString());
    ASSERT_TRUE(waitUntil([&] { return dialog->SuggestionFetches() > 0; }));
    dialog->show();
    QApplication::setActiveWindow(dialog);
    QListWidget *list = dialog->SuggestedList();
    QListWidget *sortedList = dialog->SortedList();
    ASSERT_GE(list->count(), 5);
    // Finds a button by its whole caption, so the single arrow is not confused with the double
    // one. A null result would come from a changed caption.
    const auto button = [&](const char *text) {
        for (auto *candidate : dialog->findChildren<QPushButton *>())
            if (candidate->text() == QLatin1String(text))
                return candidate;
        return static_cast<QPushButton *>(nullptr);
    };
    const auto click = [&](int row, Qt::KeyboardModifiers modifiers) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                          list->visualItemRect(list->item(row)).center());
    };
    // Lists the captions of a list widget in row order, either all of them or only the selected
    // ones. Comparing captions and not rows keeps the checks valid after values have moved.
    const auto captions = [](QListWidget *of, bool selectedOnly) {
        QStringList texts;
        for (int row = 0; row < of->count(); ++row)
            if (!selectedOnly || of->item(row)->isSelected())
                texts << of->item(row)->text();
        return texts;
    };
    QStringList rows = captions(list, false);

    // Rows 1 and 3 are picked with a gap between them. After the move the selection must fall on
    // the old row 4, the one below the last value moved, and not on row 2 in the gap; this is why
    // at least five suggestions are needed.
    click(1, Qt::NoModifier);
    click(3, Qt::ControlModifier);
    QTest::mouseClick(button(">"), Qt::LeftButton);
    EXPECT_EQ(captions(sortedList, true), (QStringList{rows[1], rows[3]}));
    EXPECT_EQ(captions(list, true), QStringList{rows[4]});
    ASSERT_NE(list->currentItem(), nullptr);
    EXPECT_EQ(list->currentItem()->text(), rows[4]);

    // The last row moved: the one above it takes the selection.
    rows = captions(list, false);
    click(list->count() - 1, Qt::NoModifier);
    QTest::mouseClick(button(">"), Qt::LeftButton);
    // No row is left below the moved one, so the old last but one takes the selection. With the
    // rows a, b, c and c moved, b is expected.
    EXPECT_EQ(captions(list, true), QStringList{rows[rows.size() - 2]});
    // The sorted list now selects just the value that came last. The two moved earlier stay in the
    // list but lose their selection.
    EXPECT_EQ(captions(sortedList, true), QStringList{rows.last()});

    const QStringList rest = captions(list, false);
    QTest::mouseClick(button(">>"), Qt::LeftButton);
    EXPECT_EQ(list->count(), 0);
    // Everything still on the left moves at once and comes out selected, while the three values
    // moved before are not part of the selection. The current row is the last one, where the new
    // values end.
    EXPECT_EQ(captions(sortedList, true), rest);
    EXPECT_EQ(sortedList->currentItem(), sortedList->item(sortedList->count() - 1));
}

// A search of the suggestions ends with the first value it lists selected:
// Down in the search box walks on from it and Space moves the value then
// selected.
TEST_F(CustomFieldDialogsTest, ASearchOfTheSuggestionsSelectsItsFirstValueForTheKeys)
{
    auto *dialog = sorted(orderLines(), nullptr, QString());
    ASSERT_TRUE(waitUntil([&] { return dialog->SuggestionFetches() > 0; }));
    QListWidget *list = dialog->SuggestedList();
    ASSERT_GE(list->count(), 3);
    QStringList values;
    for (int row = 0; row < list->count(); ++row)
        values << list->item(row)->text();
    // One letter taken from the first value makes certain that at least this value survives the
    // search. The matches are then worked out from the full list by the same rule, a text
    // contained anywhere without regard to case.
    const QString search = values.at(0).left(1);
    QStringList shown;
    for (const QString &value : values)
        if (value.contains(search, Qt::CaseInsensitive))
            shown << value;
    // Two matches are the minimum, as the Down key below needs a second row to go to.
    ASSERT_GE(shown.size(), 2);

    dialog->show();
    QApplication::setActiveWindow(dialog);
    QLineEdit *box = dialog->SuggestedSearch();
    box->setFocus();
    QTest::keyClicks(box, search);
    // The search acts after a typing pause, so its result has to be waited for. If all values
    // happened to contain the letter, the count would match from the start; the next wait, for the
    // single selected row, covers that case.
    ASSERT_TRUE(waitUntil([&] { return list->count() == shown.size(); }));
    ASSERT_TRUE(waitUntil([&] { return list->selectedItems().size() == 1; }));
    EXPECT_EQ(list->selectedItems().first()->text(), shown.at(0));
    EXPECT_EQ(list->currentItem(), list->item(0));

    // The key goes to the search box, which keeps the focus, yet the selection in the list must
    // move. The user can thus type and walk through the matches without leaving the box.
    QTest::keyClick(box, Qt::Key_Down);
    ASSERT_EQ(list->selectedItems().size(), 1);
    EXPECT_EQ(list->selectedItems().first()->text(), shown.at(1));
    // Space is sent to the list and moves the value selected there, the second match. If the
    // search had not set a current row, the keys would have had nothing to start from.
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(dialog->Values().Sorted, QStringList{shown.at(1)});
}

// Each search box shows the search picture at its left, marked while it
// holds text; its clear button is hinted "Clear" and lists every value at
// once, without the typing pause.
TEST_F(CustomFieldDialogsTest, TheSortedFieldsSearchBoxesShowTheSearchPictureAndClearAtOnce)
{
    auto *dialog = sorted(orderLines(), nullptr, QString());
    ASSERT_TRUE(waitUntil([&] { return dialog->SuggestionFetches() > 0; }));
    dialog->show();
    QApplication::setActiveWindow(dialog);
    QListWidget *list = dialog->SuggestedList();
    // The full count is kept to recognise both states later: fewer rows while the search is on,
    // the same number again after the clear button.
    const int all = list->count();
    ASSERT_GE(all, 3);
    // The whole first value is used as the search text. It is long enough to hide at least one of
    // the other values, which the wait for a shorter list depends on.
    const QString search = list->item(0)->text();
    // Pictures are compared as 16 pixel images, since two QIcon objects made from the same picture
    // cannot be compared with each other directly.
    const auto picture = [](int index) { return CollectionIcon(ImageCollection16x16(), index).pixmap(16).toImage(); };
    // The icon button of a box's action, as drawn.
    const auto buttonOf = [](QAction *action) -> QToolButton * {
        // A QLineEdit wraps an action in a tool button of its own. That button is found among the
        // objects associated with the action, and it alone tells whether and where the picture is
        // on the screen.
        for (QObject *object : action->associatedObjects())
            if (auto *button = qobject_cast<QToolButton *>(object))
                return button;
        return nullptr;
    };
    for (QLineEdit *box : {dialog->SuggestedSearch(), dialog->SortedSearch()}) {
        // Just one action is listed, the search picture. The clear button's action is made by Qt
        // inside the line edit and is not part of actions(), so it is looked up below by the
        // object name Qt gives it.
        ASSERT_EQ(box->actions().size(), 1);
        QAction *image = box->actions().first();
        QAction *clear = box->findChild<QAction *>(QStringLiteral("_q_qlineeditclearaction"));
        ASSERT_NE(clear, nullptr);
        QToolButton *imageButton = buttonOf(image);
        ASSERT_NE(imageButton, nullptr);
        EXPECT_TRUE(imageButton->isVisible());
        // The picture must stand at the leading side, hence the comparison of its centre with the
        // middle of the box. The exact offset is left to Qt.
        EXPECT_LT(imageButton->geometry().center().x(), box->width() / 2);
        EXPECT_EQ(imageButton->icon().pixmap(16).toImage(), picture(708));
        EXPECT_EQ(clear->toolTip(), QStringLiteral("Clear"));
    }
    // The boxes sit in their lists' frames, under the lists.
    EXPECT_TRUE(dialog->findChild<QWidget *>(QStringLiteral("plSuggestedValues"))->isAncestorOf(dialog->SuggestedSearch()));
    EXPECT_TRUE(dialog->findChild<QWidget *>(QStringLiteral("plSortedValues"))->isAncestorOf(dialog->SortedSearch()));

    QLineEdit *box = dialog->SuggestedSearch();
    box->setFocus();
    QTest::keyClicks(box, search);
    ASSERT_TRUE(waitUntil([&] { return list->count() < all; }));
    QAction *clear = box->findChild<QAction *>(QStringLiteral("_q_qlineeditclearaction"));
    QToolButton *clearButton = buttonOf(clear);
    ASSERT_NE(clearButton, nullptr);
    QAction *image = box->actions().first();
    EXPECT_EQ(buttonOf(image)->icon().pixmap(16).toImage(), picture(709));

    // The three checks after this click contain no wait on purpose. Text, list and picture must
    // all be back at once; a list that came back only after the typing pause would still be short
    // here.
    QTest::mouseClick(clearButton, Qt::LeftButton);
    EXPECT_EQ(box->text(), QString());
    EXPECT_EQ(list->count(), all);
    EXPECT_EQ(buttonOf(image)->icon().pixmap(16).toImage(), picture(708));
}

// Both search boxes of the calculated field dialog, functions and fields,
// show the search picture at their left, marked while they hold text, and
// their clear buttons the clear pictures under the hint "Clear".
TEST_F(CustomFieldDialogsTest, TheCalculatedFieldsSearchBoxesShowTheSearchAndClearPictures)
{
    auto *dialog = calculated(orderLines());
    dialog->show();
    QApplication::setActiveWindow(dialog);
    const auto picture = [](int index) { return CollectionIcon(ImageCollection16x16(), index).pixmap(16).toImage(); };
    const auto buttonOf = [](QAction *action) -> QToolButton * {
        for (QObject *object : action->associatedObjects())
            if (auto *button = qobject_cast<QToolButton *>(object))
                return button;
        return nullptr;
    };
    // The functions page is the one shown at first, so its box needs no tab click. The box of the
    // fields page is visible only after its tab has been opened, and typing and clicking need a
    // visible box.
    const struct {
        const char *box;
        QToolButton *tab;
    } cases[] = {{"beFunctionFilter", nullptr}, {"beFieldFilter", dialog->FieldsTab()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box);
        if (c.tab)
            QTest::mouseClick(c.tab, Qt::LeftButton);
        auto *box = dialog->findChild<QLineEdit *>(QString::fromLatin1(c.box));
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isVisible());
        QAction *image = box->findChild<QAction *>(QStringLiteral("SearchBoxImage"));
        ASSERT_NE(image, nullptr);
        // The picture is an action only because that is how a line edit shows an icon. Being
        // disabled, it cannot be clicked or take part in the keyboard handling.
        EXPECT_FALSE(image->isEnabled()) << "a picture is no command";
        QToolButton *imageButton = buttonOf(image);
        ASSERT_NE(imageButton, nullptr);
        EXPECT_TRUE(imageButton->isVisible());
        EXPECT_LT(imageButton->geometry().center().x(), box->width() / 2);
        EXPECT_EQ(imageButton->icon().pixmap(16).toImage(), picture(708));

        box->setFocus();
        // The marked picture is expected right after one letter, without a wait: it follows the
        // text in the box and not the delayed search.
        QTest::keyClicks(box, QStringLiteral("a"));
        EXPECT_EQ(imageButton->icon().pixmap(16).toImage(), picture(709));
        QAction *clear = box->findChild<QAction *>(QStringLiteral("_q_qlineeditclearaction"));
        ASSERT_NE(clear, nullptr);
        EXPECT_EQ(clear->toolTip(), QStringLiteral("Clear"));
        QToolButton *clearButton = buttonOf(clear);
        ASSERT_NE(clearButton, nullptr);
        // This picture replaces the cross that Qt would show, and the tooltip checked above goes
        // with it.
        EXPECT_EQ(clearButton->icon().pixmap(16).toImage(), picture(711));
        QTest::mouseClick(clearButton, Qt::LeftButton);
        EXPECT_EQ(box->text(), QString());
        EXPECT_EQ(imageButton->icon().pixmap(16).toImage(), picture(708));
    }
}

// The clear button refreshes its list as the typing pause would have: at
// once, with the first value listed selected and current, and the timer
// stopped; clearing the sorted box gives Up and Down back.
TEST_F(CustomFieldDialogsTest, TheClearButtonListsEveryValueWithTheFirstSelectedAtOnce)
{
    auto *dialog = sorted(orderLines(), nullptr, QString());
    ASSERT_TRUE(waitUntil([&] { return dialog->SuggestionFetches() > 0; }));
    dialog->show();
    QApplication::setActiveWindow(dialog);
    const auto buttonOf = [](QAction *action) -> QToolButton * {
        for (QObject *object : action->associatedObjects())
            if (auto *button = qobject_cast<QToolButton *>(object))
                return button;
        return nullptr;
    };
    // Half of the values go to the sorted list first, so that both lists
    // have rows to search.
    QListWidget *suggested = dialog->SuggestedList();
    ASSERT_GE(suggested->count(), 4);
    // With four suggestions, rows 0 and 1 are selected and moved, so both lists end up with two.
    // The sorted list starts out empty and could not be searched otherwise.
    for (int row = 0; row < suggested->count() / 2; ++row)
        suggested->item(row)->setSelected(true);
    // The caption must match exactly, so the button that moves everything is not pressed, which
    // would leave the suggested list empty.
    for (auto *button : dialog->findChildren<QPushButton *>())
        if (button->text() == QStringLiteral(">"))
            QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_GE(dialog->SortedList()->count(), 2);
    const struct {
        const char *name;
        QLineEdit *box;
        QListWidget *list;
    } cases[] = {{"suggested", dialog->SuggestedSearch(), dialog->SuggestedList()},
                 {"sorted", dialog->SortedSearch(), dialog->SortedList()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int all = c.list->count();
        const QString first = c.list->item(0)->text();
        // A text that hides the first value.
        const QString search = c.list->item(all - 1)->text();
        // The search text is the last value of the list, which hides the first one as long as the
        // first does not contain it. The first value must thus really come back through the clear
        // button.
        c.box->setFocus();
        QTest::keyClicks(c.box, search);
        ASSERT_TRUE(waitUntil([&] { return c.list->count() < all; }));
        // The selection made by the search is removed, so the one found after the click can only
        // have been set by the clear button.
        c.list->clearSelection();
        QAction *clear = c.box->findChild<QAction *>(QStringLiteral("_q_qlineeditclearaction"));
        ASSERT_NE(clear, nullptr);
        QToolButton *clearButton = buttonOf(clear);
        ASSERT_NE(clearButton, nullptr);
        // The button shows its own picture, not the toolkit's cross.
        EXPECT_EQ(clearButton->icon().pixmap(16).toImage(),
                  CollectionIcon(ImageCollection16x16(), 711).pixmap(16).toImage());
        // As in the search box test, no wait follows: the refresh has to happen inside the click.
        QTest::mouseClick(clearButton, Qt::LeftButton);
        EXPECT_EQ(c.box->text(), QString());
        ASSERT_EQ(c.list->count(), all);
        ASSERT_EQ(c.list->selectedItems().size(), 1);
        EXPECT_EQ(c.list->selectedItems().first()->text(), first);
        EXPECT_EQ(c.list->currentItem(), c.list->item(0));
        // Nothing refreshes the list again once the pause is over.
        c.list->item(all - 1)->setSelected(true);
        // A second row is selected and the typing pause is left to pass. A timer still running
        // would refresh the list and reduce the selection to the first row; two selected rows show
        // that it was stopped.
        QTest::qWait(400);
        EXPECT_EQ(c.list->selectedItems().size(), 2);
    }
    // A filtered sorted list shows only some of the values, so moving one up or down has no clear
    // meaning there. Once the search is cleared the buttons must be usable again.
    EXPECT_TRUE(dialog->UpButton()->isEnabled());
    EXPECT_TRUE(dialog->DownButton()->isEnabled());
}

TEST_F(CustomFieldDialogsTest, ABrokenSourceIsTheLastRedEntryWithItsErrorAndNoSuggestions)
{
    void *dataSource = orderLines();
    // A sorted field on a column that then goes away from the data source
    // (written behind the core library's checks, as a changed query would).
    void *copy = facade.chartsWorkspaceFormAddCustomSortedField(service, dataSource, QString());
    ASSERT_NE(copy, nullptr);
    {
        // The write access is confined to this block and ends before the copy is committed below.
        // The field has to start on a real column for the commit to go through.
        TCMChartsDataSourceCustomSortedField field;
        field.FCCHandle = copy;
        TCMAccessBracket bracket(field, TCMAccessBracket::ReadWrite);
        field.setFieldDisplayName(QStringLiteral("Broken Order"));
        field.setSrcFieldFullDisplayName(QStringLiteral("products.category"));
    }
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateCustomField(service, dataSource, copy));
    void *stored = fieldNamed(dataSource, QStringLiteral("Broken Order"));
    ASSERT_NE(stored, nullptr);
    {
        // Here the wrapper is put on the stored handle itself and not on a working copy. The new
        // source name takes effect directly, without the update call that would check it.
        TCMChartsDataSourceCustomSortedField field;
        field.FCCHandle = stored;
        TCMAccessBracket bracket(field, TCMAccessBracket::ReadWrite);
        field.setSrcFieldFullDisplayName(QStringLiteral("order_lines.no_such_column"));
    }

    auto *dialog = sorted(dataSource, stored, QString());
    QComboBox *combo = dialog->SourceFieldCombo();
    ASSERT_GT(combo->count(), 0);
    // The lost name is not among the fields of the data source. It is added behind them as an
    // extra entry, so the user sees what the field referred to and the positions of the real
    // fields do not change.
    EXPECT_EQ(combo->currentIndex(), combo->count() - 1);
    EXPECT_EQ(combo->currentText(), QStringLiteral("order_lines.no_such_column"));
    EXPECT_EQ(combo->itemData(combo->count() - 1, Qt::ForegroundRole).value<QColor>(), QColor(237, 28, 36));
    EXPECT_FALSE(dialog->SourceErrorImage()->isHidden());
    EXPECT_FALSE(dialog->SourceErrorImage()->toolTip().isEmpty());
    // The absence of a fetch can only be shown by giving one time to happen. After 200 ms the
    // count must still be zero, as a query on a column that is gone could bring nothing.
    settle(200);
    EXPECT_EQ(dialog->SuggestionFetches(), 0);
    EXPECT_TRUE(dialog->Values().Suggested.isEmpty());
}

// A mapped field whose source field is lost offers no source values to pick
// and "(NULL)" alone as a mapped value; the lost field chosen again after a
// real one takes the source values away, while the mapped values keep what
// the real one gave.
TEST_F(CustomFieldDialogsTest, ALostMappedSourceOffersNoSourceValuesAndNullAsTheMappedValue)
{
    void *dataSource = orderLines();
    void *copy = facade.chartsWorkspaceFormAddCustomMappedField(service, dataSource, QString());
    ASSERT_NE(copy, nullptr);
    {
        // The same two steps as for a broken sorted field: commit on a real column first, then
        // point the stored field at a name that does not exist.
        TCMChartsDataSourceCustomMappedField field;
        field.FCCHandle = copy;
        TCMAccessBracket bracket(field, TCMAccessBracket::ReadWrite);
        field.setFieldDisplayName(QStringLiteral("Lost Map"));
        field.setSrcFieldFullDisplayName(QStringLiteral("order_lines.quantity"));
    }
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateCustomField(service, dataSource, copy));
    void *stored = fieldNamed(dataSource, QStringLiteral("Lost Map"));
    ASSERT_NE(stored, nullptr);
    {
        // Gone from the data source behind the core library's checks.
        TCMChartsDataSourceCustomMappedField field;
        field.FCCHandle = stored;
        TCMAccessBracket bracket(field, TCMAccessBracket::ReadWrite);
        field.setSrcFieldFullDisplayName(QStringLiteral("order_lines.no_such_column"));
    }
    auto *dialog = open<TChartsDataSourceCustomMappedFieldForm>(dataSource, stored, QString(), true);
    QTableWidget *grid = dialog->RulesGrid();
    auto *add = dialog->findChild<QToolButton *>(QStringLiteral("btAdd"));
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton, Qt::NoModifier, QPoint(5, add->height() / 2));
    // The new row has no values and no mapped value yet. That is enough for the test, which only
    // opens the editors of its cells to see what they offer.
    ASSERT_EQ(grid->rowCount(), 1) << "an empty One-to-One row";
    // The items an in-place editor of a cell of that row offers (F2).
    const auto offered = [&](int column) {
        // F2 is pressed with the focus in the grid and the wanted cell current, as a user would
        // start editing. The lambda returns the entries of the combo box that then appears.
        grid->setFocus();
        grid->setCurrentCell(0, column);
        QTest::keyClick(grid, Qt::Key_F2);
        // The initial marker tells a missing editor from an editor with no entries. Without it
        // both would look like an empty list, and the checks for no source values would pass even
        // if F2 did nothing.
        QStringList items{QStringLiteral("<no editor>")};
        for (QComboBox *editor : grid->findChildren<QComboBox *>())
            if (editor->isVisible()) {
                items.clear();
                for (int i = 0; i < editor->count(); ++i)
                    items << editor->itemText(i);
                // Escape ends the editing without writing to the rule, so the cell is still empty
                // for the next call.
                QTest::keyClick(editor, Qt::Key_Escape);
                break;
            }
        QApplication::processEvents();
        // Qt removes a closed cell editor through a deferred deletion, which processEvents alone
        // may leave pending. It is carried out here so the next call does not find the old combo
        // box.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return items;
    };
    constexpr int SourceValues = 1, MappedValue = 2;
    // Time for a fetch that should not happen; the entries are looked at only afterwards.
    settle(200);
    EXPECT_EQ(offered(SourceValues), QStringList());
    EXPECT_EQ(offered(MappedValue), QStringList{QStringLiteral("(NULL)")});

    // A real source with the keys: its samples come for both.
    QComboBox *source = dialog->SourceFieldCombo();
    source->setFocus();
    const int fetches = dialog->PickListFetches();
    // Home selects the first entry. As the lost field stands last, this is sure to be a real
    // field, and the rise in the fetch count tells when its samples have arrived.
    QTest::keyClick(source, Qt::Key_Home);
    ASSERT_TRUE(waitUntil([&] { return dialog->PickListFetches() > fetches; }));
    const QStringList samples = offered(MappedValue);
    // At least one sample must come besides the NULL entry, or the checks after it would compare
    // lists that say nothing.
    ASSERT_GT(samples.size(), 1);
    EXPECT_EQ(samples.last(), QStringLiteral("(NULL)"));
    EXPECT_EQ(offered(SourceValues), samples);

    // The lost field again.
    source->setFocus();
    // End goes back to the lost entry at the bottom. The column of source values must lose its
    // entries at once, while the mapped values still offer the samples kept before.
    QTest::keyClick(source, Qt::Key_End);
    ASSERT_EQ(source->currentIndex(), source->count() - 1);
    EXPECT_FALSE(dialog->ErrorImage()->isHidden());
    EXPECT_EQ(offered(SourceValues), QStringList());
    EXPECT_EQ(offered(MappedValue), samples);
}

// A field whose source column has gone is still edited and kept: OK with the
// lost field chosen commits the new name under the stored source field name,
// and the field stays broken.
TEST_F(CustomFieldDialogsTest, OKKeepsTheEditsOfAFieldWhoseSourceIsLost)
{
    void *dataSource = orderLines();
    const QString lost = QStringLiteral("order_lines.no_such_column");
    // One kind: its dialog (a type tag), its wrapper, a new working copy,
    // the field's name and the object name of the dialog's name edit.
    const auto keepsTheEdit = [&](auto dialogKind, auto wrapper, void *copy, const QString &name,
                                  const char *nameEdit) {
        // The generic lambda runs the same story for three kinds of field. A failed ASSERT inside
        // it leaves just this call, so the remaining kinds are still tried, and the trace names
        // the one at fault.
        SCOPED_TRACE(name.toStdString());
        ASSERT_NE(copy, nullptr);
        // Made on a real column, then the column goes behind the core
        // library's checks, as a dropped column would.
        wrapper.FCCHandle = copy;
        {
            // The bracket lives in a block of its own, as the update below needs the working copy
            // with no write access open on it.
            TCMAccessBracket bracket(wrapper, TCMAccessBracket::ReadWrite);
            wrapper.setFieldDisplayName(name);
            wrapper.setSrcFieldFullDisplayName(QStringLiteral("order_lines.quantity"));
        }
        ASSERT_TRUE(facade.chartsWorkspaceFormUpdateCustomField(service, dataSource, copy));
        void *stored = fieldNamed(dataSource, name);
        ASSERT_NE(stored, nullptr);
        // The wrapper is moved from the working copy to the stored field. It stays there to the
        // end, which lets the last checks read the result through it.
        wrapper.FCCHandle = stored;
        {
            TCMAccessBracket bracket(wrapper, TCMAccessBracket::ReadWrite);
            wrapper.setSrcFieldFullDisplayName(lost);
        }

        using Dialog = typename decltype(dialogKind)::type;
        // The dialog's type arrives as a std::type_identity tag, because a lambda parameter can
        // carry a type this way without a dialog having to be constructed for it.
        TBaseForm *dialog = open<Dialog>(dataSource, stored, QString(), true);
        // The three dialog classes are handled through TBaseForm here, so the controls are found
        // by object name. The source combo has the same name in all three; the name edit does not
        // and is therefore passed in.
        auto *combo = dialog->findChild<QComboBox *>(QStringLiteral("cbSourceFieldName"));
        ASSERT_NE(combo, nullptr);
        ASSERT_EQ(combo->currentText(), lost);
        auto *edit = dialog->findChild<QLineEdit *>(QLatin1String(nameEdit));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        const QString renamed = QStringLiteral("Renamed ") + name;
        QTest::keyClicks(edit, renamed);
        QPushButton *ok = nullptr;
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("OK"))
                ok = button;
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
        ASSERT_TRUE(commit(dialog));
        // The stored handle must be the same as before. The commit changed the existing field and
        // did not add a second one under the new name.
        ASSERT_EQ(fieldNamed(dataSource, renamed), stored);
        // Reads the stored field after the commit. The lost source name must have survived as it
        // was, and IsBroken must still report it; OK neither repairs the source nor clears it.
        TCMAccessBracket bracket(wrapper, TCMAccessBracket::Read);
        EXPECT_EQ(wrapper.SrcFieldFullDisplayName(), lost);
        EXPECT_TRUE(wrapper.IsBroken());
    };
    // Each call makes its working copy in the argument list, so the copy exists just before the
    // lambda that commits it runs.
    keepsTheEdit(std::type_identity<TChartsDataSourceCustomMappedFieldForm>(), TCMChartsDataSourceCustomMappedField(),
                 facade.chartsWorkspaceFormAddCustomMappedField(service, dataSource, QString()),
                 QStringLiteral("Lost Map"), "edName");
    keepsTheEdit(std::type_identity<TChartsDataSourceCustomChangeTypeFieldForm>(),
                 TCMChartsDataSourceCustomChangeTypeField(),
                 facade.chartsWorkspaceFormAddCustomChangeTypeField(service, dataSource, QString()),
                 QStringLiteral("Lost Type"), "edTargetFieldName");
    keepsTheEdit(std::type_identity<TChartsDataSourceCustomSortedFieldForm>(), TCMChartsDataSourceCustomSortedField(),
                 facade.chartsWorkspaceFormAddCustomSortedField(service, dataSource, QString()),
                 QStringLiteral("Lost Order"), "edName");
}

// The concatenation is text with field names in brackets. Whatever stands outside the brackets is
// copied as it is, which makes the slash a handy mark that both fields were filled in.
TEST_F(CustomFieldDialogsTest, AConcatenationOfTwoColumnsPreviewsAndAddsItsValues)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Order Lines"));
    void *dataSource = orderLines();
    auto *dialog = open<TChartsDataSourceCustomConcatFieldForm>(dataSource, nullptr, QString(), QStringList{});
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("New Concatenated Field"));
    ASSERT_NE(dialog->EditCopy(), nullptr);
    dialog->NameEdit()->setText(QStringLiteral("Product Status"));
    dialog->BodyEditor()->SetText("[products.product_name] / [orders.status]");
    ASSERT_TRUE(waitUntil([&] {
        return dialog->PreviewValueLabel()->text().contains(QStringLiteral(" / ")) && dialog->ErrorImage()->isHidden();
    })) << dialog->PreviewValueLabel()->text().toStdString();
    // A field that is not there says why where the value was.
    dialog->BodyEditor()->SetText("[products.nothing]");
    ASSERT_TRUE(waitUntil([&] { return !dialog->ErrorImage()->isHidden(); }));
    // An error takes the place of the value, so the title that belongs to the value is hidden for
    // as long as the error stands.
    EXPECT_TRUE(dialog->PreviewTitle()->isHidden());
    dialog->BodyEditor()->SetText("[products.product_name] / [orders.status]");
    // The number of results shown is taken just before OK, since the result that brings the new
    // column is recognised by being later than this count.
    const int shownBefore = form->Preview()->ShownResultCount();
    dialog->btOKClick();
    QStringList names, statuses;
    const QStringList joined = valuesAfterCommit(form, dialog, shownBefore, QStringLiteral("Product Status"), &names,
                                                 QStringLiteral("products.product_name"));
    ASSERT_FALSE(joined.isEmpty());
    ASSERT_FALSE(names.first().isEmpty());
    // Each row is checked against its own product name: with Desk in the name column the joined
    // text must start with "Desk / ". The status behind it is not compared.
    for (qsizetype i = 0; i < joined.size(); ++i)
        EXPECT_TRUE(joined[i].startsWith(names[i] + QStringLiteral(" / "))) << joined[i].toStdString();
}

// The designer's columns pane and a dialog's field list show the picture of
// each group's kind and of each field's type.
TEST_F(CustomFieldDialogsTest, TheFieldTreesShowThePictureOfEachGroupAndFieldType)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    auto *dialog = open<TChartsDataSourceCustomConcatFieldForm>(dataSourceNamed(QStringLiteral("Sales Orders")),
                                                                nullptr, QString(), QStringList{});
    // Renders an icon to pixels at 16 by 16. Icons are compared as images because the ones in the
    // trees and those taken from the collection are separate objects.
    const auto picture = [](const QIcon &icon) { return icon.pixmap(16, 16).toImage(); };
    const struct {
        const char *name;
        int image;
    } cases[] = {
        {"orders", 455},       // a table
        {"order_id", 153},     // a number
        {"order_date", 151},   // a date
        {"status", 155},       // a text
        {"Custom Fields", 548}, // the custom fields' group
    };
    // The same five entries are looked for in two trees that keep names differently: the columns
    // pane has the bare name in a user role of its own, the dialog's list shows it as the caption.
    const struct {
        const char *tree;
        QTreeWidget *widget;
        int nameRole;
    } trees[] = {{"columns pane", form->ColumnsPane()->Tree(), Qt::UserRole + 5},
                 {"dialog's field list", dialog->FieldsTree(), Qt::DisplayRole}};
    for (const auto &tree : trees) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(tree.tree) + ": " + c.name);
            QTreeWidgetItem *item = nullptr;
            // The loop condition also tests item, so the walk ends at the first row with this
            // name. Groups are visited as well as fields, which the cases for a table and for the
            // custom fields need.
            for (QTreeWidgetItemIterator it(tree.widget); *it && !item; ++it)
                if ((*it)->data(0, tree.nameRole).toString() == QLatin1String(c.name))
                    item = *it;
            ASSERT_NE(item, nullptr);
            ASSERT_FALSE(item->icon(0).isNull());
            EXPECT_EQ(picture(item->icon(0)), picture(CollectionIcon(ImageCollection16x16(), c.image)));
        }
    }
}

// The field list's "Item Order" menu orders the fields of both expression
// dialogs, as it does in the designer; a dialog opened afterwards lists them
// in the order chosen last.
TEST_F(CustomFieldDialogsTest, TheFieldListsItemOrderMenuReordersTheFields)
{
    openDesigner(QStringLiteral("Sales Orders"));
    void *dataSource = dataSourceNamed(QStringLiteral("Sales Orders"));
    // Reads the fields of one table group in the order shown. A group that is missing gives an
    // empty list, which the size check further down turns into a failure.
    const auto tableFields = [](TChartsDataSourceCustomExpressionFieldForm *dialog) {
        QStringList names;
        const auto groups = dialog->FieldsTree()->findItems(QStringLiteral("orders"), Qt::MatchExactly);
        if (!groups.isEmpty())
            for (int i = 0; i < groups.first()->childCount(); ++i)
                names << groups.first()->child(i)->text(0);
        return names;
    };
    // The caption alone may belong to more than one action; the order entries are checkable, and
    // that narrows the search to them.
    const auto orderAction = [](QWidget *dialog, const QString &text) -> QAction * {
        for (QAction *action : dialog->findChildren<QAction *>())
            if (action->text() == text && action->isCheckable())
                return action;
        return nullptr;
    };
    // The dialogs are opened through functions because the loop needs two of each kind, one before
    // and one after the order has been changed.
    const std::function<TChartsDataSourceCustomExpressionFieldForm *()> dialogs[] = {
        [&] { return calculated(dataSource); },
        [&] { return open<TChartsDataSourceCustomConcatFieldForm>(dataSource, nullptr, QString(), QStringList{}); },
    };
    for (const auto &openDialog : dialogs) {
        TChartsDataSourceCustomExpressionFieldForm *dialog = openDialog();
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        const QStringList shown = tableFields(dialog);
        ASSERT_GE(shown.size(), 3);
        // The expected order is worked out from the names themselves with a locale-aware
        // comparison, the larger name first. The names b, a, c must come out as c, b, a.
        QStringList descending = shown;
        std::sort(descending.begin(), descending.end(),
                  [](const QString &a, const QString &b) { return QString::localeAwareCompare(a, b) > 0; });
        // If the default order were already descending, the trigger below would change nothing
        // visible and the wait would pass at once.
        ASSERT_NE(shown, descending);

        QAction *byDescending = orderAction(dialog, QStringLiteral("Descending"));
        ASSERT_NE(byDescending, nullptr);
        byDescending->trigger();
        EXPECT_TRUE(waitUntil([&] { return tableFields(dialog) == descending; })) << tableFields(dialog).join(',').toStdString();

        // Opened while the first dialog is still there. It has to list the fields in descending
        // order from the start, without a wait, and show that entry as the checked one.
        TChartsDataSourceCustomExpressionFieldForm *next = openDialog();
        EXPECT_EQ(tableFields(next), descending);
        ASSERT_NE(orderAction(next, QStringLiteral("Descending")), nullptr);
        EXPECT_TRUE(orderAction(next, QStringLiteral("Descending"))->isChecked());

        // Choosing Default in the first dialog must reach the second one too, as the order is
        // shared. It also resets the order for the next pass of the loop, which reads its own
        // starting order.
        orderAction(dialog, QStringLiteral("Default"))->trigger();
        EXPECT_TRUE(waitUntil([&] { return tableFields(dialog) == shown && tableFields(next) == shown; }));
    }
}

// Escape in a search box of the calculated field dialog clears the search
// and keeps the dialog open with its formula; once the box is empty Escape
// closes the dialog as Cancel does.
TEST_F(CustomFieldDialogsTest, EscapeInASearchBoxClearsTheSearchAndKeepsTheDialog)
{
    openDesigner(QStringLiteral("Sales Orders"));
    void *dataSource = dataSourceNamed(QStringLiteral("Sales Orders"));
    const struct {
        const char *box;
        int page;
    } cases[] = {{"beFunctionFilter", 0}, {"beFieldFilter", 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box);
        TChartsDataSourceCustomCalculatedFieldForm *dialog = calculated(dataSource);
        // Key handling depends on the active window and the focus widget, so the dialog is made
        // active before anything is typed.
        QApplication::setActiveWindow(dialog);
        dialog->FormulaEditor()->SetText("1 + 2");
        auto *box = dialog->findChild<QLineEdit *>(QString::fromLatin1(c.box));
        ASSERT_NE(box, nullptr);
        (c.page == 0 ? dialog->findChild<QToolButton *>(QStringLiteral("imInformationFunctions")) : dialog->FieldsTab())
            ->click();
        // Shown modally, as the data-source designer shows it.
        QString textAfterEscape = QStringLiteral("unset");
        // The variables start with values that would fail the checks. Should the timer's code not
        // run, the test reports it and does not take the untouched values for a good result.
        bool openAfterEscape = false;
        QString formulaAfterEscape;
        // ShowModal blocks, so the keys have to be sent from inside its event loop. The dialog is
        // the timer's context, which drops the call if the dialog is gone by then.
        QTimer::singleShot(0, dialog, [&] {
            box->setFocus();
            QTest::keyClicks(box, QStringLiteral("zz"));
            QTest::keyClick(box, Qt::Key_Escape);
            QApplication::processEvents();
            // The three values are recorded between the two Escape keys and compared after the
            // dialog has closed. The first key may only empty the box; dialog and formula must be
            // untouched.
            textAfterEscape = box->text();
            openAfterEscape = dialog->isVisible();
            formulaAfterEscape = dialog->FormulaText();
            // The second key finds an empty box and is passed on to the dialog. It is also what
            // ends ShowModal.
            QTest::keyClick(box, Qt::Key_Escape);
        });
        EXPECT_EQ(dialog->ShowModal(), int(mrCancel));
        EXPECT_EQ(textAfterEscape, QString());
        EXPECT_TRUE(openAfterEscape);
        EXPECT_EQ(formulaAfterEscape, QStringLiteral("1 + 2"));
    }
}

// A field dragged from the list is written into the expression as its
// identifier where it is let go over the editor; let go anywhere else it
// writes nothing.
TEST_F(CustomFieldDialogsTest, AFieldDraggedOntoTheEditorIsWrittenWhereItIsLetGo)
{
    openDesigner(QStringLiteral("Order Lines"));
    auto *dialog = open<TChartsDataSourceCustomConcatFieldForm>(orderLines(), nullptr, QString(), QStringList{});
    QTreeWidget *fields = dialog->FieldsTree();
    QTreeWidgetItem *field = nullptr;
    // Takes the first row that has an identifier. Group rows yield an empty one and are skipped,
    // as they cannot be written into an expression.
    for (QTreeWidgetItemIterator it(fields); *it && !field; ++it)
        if (!EditorFieldIdentifier(*it).isEmpty())
            field = *it;
    ASSERT_NE(field, nullptr);
    const QString identifier = EditorFieldIdentifier(field);
    fields->scrollToItem(field);
    TEEAutoCompleteMemo *editor = dialog->BodyEditor();
    // Mouse events of a scroll area are received by its viewport, so the drop has to be aimed
    // there and not at the editor widget around it.
    auto *editing = qobject_cast<QAbstractScrollArea *>(editor->EditingWindow());
    ASSERT_NE(editing, nullptr);
    const auto text = [editor] { return QString::fromUtf8(editor->GetTextPointer()); };

    const auto dragTo = [&](QWidget *over, const QPoint &local) { dragRow(dialog, fields, field, over, local); };

    editor->SetText("ab");
    // The drag ends over the list it started from. The text must be unchanged, and the drag must
    // be over, as a drag left running would disturb the one that follows.
    dragTo(fields->viewport(), fields->visualItemRect(field).center());
    EXPECT_EQ(text(), QStringLiteral("ab")) << "the list takes no field";
    EXPECT_FALSE(TCustomDropSource::IsDragging());

    // Between the two letters.
    const QPoint first = editor->GetPixelPosFromPos(1);
    // Position 1 lies between a and b. One pixel to the right and half a line down lands clearly
    // on that spot and not on the border of the line above. The text must become a, the
    // identifier, then b.
    dragTo(editing->viewport(), first + QPoint(1, editor->GetLinePixelHeight(0) / 2));
    EXPECT_EQ(text(), QStringLiteral("a") + identifier + QStringLiteral("b"));
}

// A parameter dragged from its list is let go over the editor with the text
// its row carries: the placeholder is written where it is let go.
TEST_F(CustomFieldDialogsTest, AParameterDraggedOntoTheEditorIsWrittenWhereItIsLetGo)
{
    // This list uses the item drag of Qt, unlike the fields and functions, which are dragged with
    // the mouse events of dragRow. The test therefore builds Qt's drag events itself.
    void *dataSource = orderLines();
    const std::function<TChartsDataSourceCustomExpressionFieldForm *()> dialogs[] = {
        [&] { return open<TChartsDataSourceCustomConcatFieldForm>(dataSource, nullptr, QString(), QStringList{}); },
        [&] { return calculated(dataSource); }};
    for (const auto &make : dialogs) {
        TChartsDataSourceCustomExpressionFieldForm *dialog = make();
        SCOPED_TRACE(dialog->metaObject()->className());
        QTreeWidget *tree = dialog->ParameterTree()->VTree();
        ASSERT_TRUE(waitUntil([&] { return tree->topLevelItemCount() > 0; })) << "the sample has the parameter Year";
        // Both are needed for a drag to start at all: the view must allow it and so must the row.
        // The events sent below bypass the view, so these settings have to be checked separately.
        ASSERT_TRUE(tree->dragEnabled());
        ASSERT_TRUE(tree->topLevelItem(0)->flags() & Qt::ItemIsDragEnabled);
        const QString placeholder = TChartsParameterTreeFrame::NodeObject(tree->topLevelItem(0)).DragValue;
        ASSERT_FALSE(placeholder.isEmpty());
        // What the list hands to a drag of its first row.
        std::unique_ptr<QMimeData> data(tree->model()->mimeData({tree->model()->index(0, 0)}));
        // The model hands over a new object that the caller owns, hence the unique_ptr. It must
        // live until the drop has been delivered, because the three events only point to it.
        ASSERT_TRUE(data);

        // The two dialogs reach their editor through differently named methods, so it is found
        // here by its type.
        auto *editor = dialog->findChild<TEEAutoCompleteMemo *>();
        ASSERT_NE(editor, nullptr);
        auto *editing = qobject_cast<QAbstractScrollArea *>(editor->EditingWindow());
        ASSERT_NE(editing, nullptr);
        editor->SetText("ab");
        // Between the two letters.
        const QPoint at = editor->GetPixelPosFromPos(1) + QPoint(1, editor->GetLinePixelHeight(0) / 2);
        // Enter, move and drop are sent in the order of a real drag. The editor decides on entry
        // whether it takes this kind of data, and the drop relies on that decision.
        QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editing->viewport(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDragMoveEvent move(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editing->viewport(), &move);
        QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editing->viewport(), &drop);
        EXPECT_EQ(QString::fromUtf8(editor->GetTextPointer()), QStringLiteral("a") + placeholder + QStringLiteral("b"));
    }
}

// The pages at the right are chosen by picture tabs, side by side in the
// middle of their row: the tab of the page shown has the selected picture,
// the others the plain one.
TEST_F(CustomFieldDialogsTest, TheShownPagesTabHasTheSelectedPictureAndTheTabsStayCentred)
{
    void *dataSource = orderLines();
    // The tab names are given from left to right, and a tab's place in the list is also the page
    // it opens. The checks use the same index for both.
    const struct {
        std::function<TChartsDataSourceCustomExpressionFieldForm *()> make;
        QStringList tabs;     // in their order in the row
        QStringList pictures; // the plain picture of each
    } cases[] = {
        {[&] { return open<TChartsDataSourceCustomConcatFieldForm>(dataSource, nullptr, QString(), QStringList{}); },
         {"imInformationFields", "imInformationParameters"},
         {"INFO_COLUMN", "INFO_PARAMETERS"}},
        {[&] { return calculated(dataSource); },
         {"imInformationFunctions", "imInformationFields", "imInformationParameters"},
         {"INFO_FUNCTION", "INFO_COLUMN", "INFO_PARAMETERS"}},
    };
    for (const auto &c : cases) {
        TChartsDataSourceCustomExpressionFieldForm *dialog = c.make();
        SCOPED_TRACE(dialog->metaObject()->className());
        auto *row = dialog->findChild<QWidget *>(QStringLiteral("plRightTop"));
        auto *pages = dialog->findChild<QStackedWidget *>(QStringLiteral("plRightPages"));
        ASSERT_NE(row, nullptr);
        ASSERT_NE(pages, nullptr);
        QList<QToolButton *> tabs;
        for (const QString &name : c.tabs) {
            tabs << dialog->findChild<QToolButton *>(name);
            ASSERT_NE(tabs.last(), nullptr) << name.toStdString();
        }
        // Checks a whole row of tabs for one page. For page 0 of the concatenation dialog the
        // names must be INFO_COLUMN_SELECTED and INFO_PARAMETERS.
        const auto expectPictures = [&](int shown) {
            EXPECT_EQ(pages->currentIndex(), shown);
            for (int i = 0; i < tabs.size(); ++i) {
                const QString name = c.pictures[i] + (i == shown ? QStringLiteral("_SELECTED") : QString());
                EXPECT_EQ(TChartsDataSourceCustomExpressionFieldForm::TabPictureName(tabs[i]), name);
                // The picture itself, not only its name.
                const QImage expected = LoadScaledResourcePicture(name, 1.0).convertToFormat(QImage::Format_ARGB32);
                // Both images are brought to the same pixel format first, as QImage would
                // otherwise report a difference that lies in the format and not in the picture.
                const QImage shownPicture =
                    tabs[i]->icon().pixmap(tabs[i]->iconSize()).toImage().convertToFormat(QImage::Format_ARGB32);
                EXPECT_FALSE(expected.isNull()) << name.toStdString();
                EXPECT_EQ(shownPicture, expected) << name.toStdString();
            }
        };
        expectPictures(0);
        // The tabs are clicked from the last to the first. Page 0 is shown at the start, so each
        // of these clicks really changes the page; starting with tab 0 would test nothing.
        for (int i = tabs.size() - 1; i >= 0; --i) {
            tabs[i]->click();
            expectPictures(i);
        }
        // Centred without gaps, also after the pane grows.
        const auto expectCentred = [&] {
            int total = 0;
            for (QToolButton *tab : tabs)
                total += tab->width();
            // What is left of the row is split in two, and the tabs follow each other without a
            // gap. In a row 300 wide, three tabs of 40 leave 180, so they start at 90, 130 and
            // 170.
            int left = (row->width() - total) / 2;
            for (QToolButton *tab : tabs) {
                EXPECT_EQ(tab->geometry().topLeft(), QPoint(left, 0)) << tab->objectName().toStdString();
                left += tab->width();
            }
        };
        expectCentred();
        // The pane is laid out once more at another width. Tabs placed only once, when the dialog
        // was built, would stay at their old positions.
        dialog->resize(dialog->width() + 120, dialog->height());
        QApplication::processEvents();
        expectCentred();
    }
}

// In the dark theme the dialogs draw their button bar, the line over it and
// the frames of the editor, the pages and the rules in their greys; in the
// light theme none of those greys shows.
TEST_F(CustomFieldDialogsTest, TheDialogsDrawTheirGreysInTheDarkThemeOnly)
{
    void *dataSource = orderLines();
    // A pixel of a named control of the dialog, where its colour shows.
    struct Sample {
        // One place to look at: the control by object name, a function giving a point in its
        // coordinates and the grey value expected there. The points depend on the control's size
        // and are worked out only when the dialog exists. A plain function pointer is enough as
        // the lambdas capture nothing.
        const char *control;
        QPoint (*at)(QWidget *control);
        int grey;
    };
    // Column 0 is the frame line itself, so this suits controls whose border is tested. nearLeft
    // looks two pixels further in, at the ground of the control.
    const auto leftEdge = [](QWidget *w) { return QPoint(0, w->height() / 2); };
    const auto nearLeft = [](QWidget *w) { return QPoint(2, w->height() / 2); };
    // The handle is a child of the splitter, so its geometry is already in the splitter's
    // coordinates. The point lies two pixels below the top of the handle, in its middle.
    const auto handle = [](QWidget *w) {
        QSplitterHandle *bar = static_cast<QSplitter *>(w)->handle(1);
        return bar->geometry().topLeft() + QPoint(bar->width() / 2, 2);
    };
    const std::vector<Sample> common = {{"plBottom", nearLeft, 64}, {"plSeparator", nearLeft, 80},
                                        {"plRight", leftEdge, 112},  {"plBody", leftEdge, 112},
                                        {"plRightTop", nearLeft, 40}, {"Splitter1", handle, 40}};
    // The calculated field dialog has all the controls of the concatenation dialog plus the bar
    // over the functions, so its list is the common one with one more entry.
    std::vector<Sample> calculatedOnly = common;
    calculatedOnly.push_back({"plFunctionsTop", nearLeft, 40});
    const struct {
        std::function<TBaseForm *()> make;
        std::vector<Sample> samples;
    } cases[] = {
        {[&] { return open<TChartsDataSourceCustomConcatFieldForm>(dataSource, nullptr, QString(), QStringList{}); },
         common},
        {[&] { return calculated(dataSource); }, calculatedOnly},
        {[&] { return open<TChartsDataSourceCustomMappedFieldForm>(dataSource, nullptr, QString(), false); },
         {{"plBottom", nearLeft, 64}, {"plSeparator", nearLeft, 80}, {"plRules", leftEdge, 112}}},
        {[&] { return open<TChartsDataSourceCustomChangeTypeFieldForm>(dataSource, nullptr, QString(), false); },
         {{"plBottom", nearLeft, 64}, {"plSeparator", nearLeft, 80}}},
        {[&] {
             TBaseForm *dialog = sorted(dataSource, nullptr, QString());
             dialog->show();
             return dialog;
         },
         {{"plBottom", nearLeft, 64},
          {"plSeparator", nearLeft, 80},
          {"plSuggestedValues", leftEdge, 112},
          {"plSortedValues", leftEdge, 112},
          {"shSeparatorSuggestedValue", nearLeft, 64},
          {"shSeparatorSortedValue", nearLeft, 64},
          {"plSearchSuggestedValue", [](QWidget *w) { return QPoint(1, w->height() - 2); }, 40},
          {"plSearchSortedValue", [](QWidget *w) { return QPoint(1, w->height() - 2); }, 40}}},
    };
    // The theme is a global option that outlives this test. It is put back at the end so that
    // later dialogs are drawn as before.
    const TZelmoraTheme before = ZelmoraOptions.ZelmoraTheme;
    for (const TZelmoraTheme theme : {themeDark, themeWindows}) {
        // Set before the dialogs of this pass are made, so that each is built and painted under
        // the theme being tested. No dialog is switched from one theme to the other while open.
        ZelmoraOptions.ZelmoraTheme = theme;
        for (const auto &c : cases) {
            TBaseForm *dialog = c.make();
            SCOPED_TRACE(std::string(dialog->metaObject()->className()) + (theme == themeDark ? " dark" : " light"));
            QApplication::processEvents();
            const QImage shot = dialog->grab().toImage();
            for (const Sample &sample : c.samples) {
                auto *control = dialog->findChild<QWidget *>(QString::fromLatin1(sample.control));
                ASSERT_NE(control, nullptr) << sample.control;
                // Control positions are in logical pixels and the grabbed image is in device
                // pixels. At a ratio of 2 a control point of (2, 20) is read at (4, 40).
                const QPoint at = control->mapTo(dialog, sample.at(control)) * shot.devicePixelRatio();
                const QColor pixel = shot.pixelColor(at);
                const QColor grey(sample.grey, sample.grey, sample.grey);
                // In the light theme it is enough that the pixel differs from the dark grey; the
                // light colours themselves are not prescribed here.
                if (theme == themeDark)
                    EXPECT_EQ(pixel.rgb(), grey.rgb()) << sample.control << ' ' << pixel.name().toStdString();
                else
                    EXPECT_NE(pixel.rgb(), grey.rgb()) << sample.control;
            }
        }
    }
    ZelmoraOptions.ZelmoraTheme = before;
}

// Every custom-field dialog ends in the same bar: OK and Cancel, 75 x 25,
// 8 px below the bar's top, 8 px apart and 8 px from the right edge, at the
// first size and in a wider dialog.
TEST_F(CustomFieldDialogsTest, OKAndCancelStandAtTheRightEdgeOfEveryCustomFieldDialog)
{
    void *dataSource = orderLines();
    // The bar heights are listed for each dialog, as that of the calculated field dialog is one
    // pixel more than the others.
    const struct {
        std::function<TBaseForm *()> make;
        int barHeight;
    } cases[] = {
        {[&] { return open<TChartsDataSourceCustomChangeTypeFieldForm>(dataSource, nullptr, QString(), false); }, 40},
        {[&] { return open<TChartsDataSourceCustomConcatFieldForm>(dataSource, nullptr, QString(), QStringList{}); },
         40},
        {[&] { return open<TChartsDataSourceCustomMappedFieldForm>(dataSource, nullptr, QString(), false); }, 40},
        {[&] {
             TBaseForm *dialog = sorted(dataSource, nullptr, QString());
             dialog->show();
             return dialog;
         },
         40},
        {[&] { return calculated(dataSource); }, 41},
    };
    for (const auto &c : cases) {
        TBaseForm *dialog = c.make();
        const QSize first = dialog->size();
        for (const int wider : {0, 100}) {
            SCOPED_TRACE(std::string(dialog->metaObject()->className()) + " +" + std::to_string(wider));
            dialog->resize(first.width() + dialog->ScaleValue(wider), first.height());
            QApplication::processEvents();
            auto *bar = dialog->findChild<QWidget *>(QStringLiteral("plBottom"));
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(bar->height(), dialog->ScaleValue(c.barHeight));
            // Holds the place just right of the next button, and the buttons are visited from
            // right to left. At scale 1 in a dialog 640 wide it starts at 632; Cancel covers 557
            // to 631, then it becomes 549 and OK covers 474 to 548.
            int right = dialog->width() - dialog->ScaleValue(8);
            for (const char *name : {"btCancel", "btOK"}) {
                auto *button = bar->findChild<QPushButton *>(QLatin1String(name));
                ASSERT_NE(button, nullptr) << name;
                const QRect at(button->mapTo(dialog, QPoint(0, 0)), button->size());
                EXPECT_EQ(at.size(), QSize(dialog->ScaleValue(75), dialog->ScaleValue(25))) << name;
                // QRect::right() names the last column inside the rectangle, one less than left
                // plus width, so one is added before comparing with the edge.
                EXPECT_EQ(at.right() + 1, right) << name;
                // The height of the button in the bar is measured from the bar's top. The bar
                // itself is a pixel or so taller than button and margins need, which does not
                // enter here.
                EXPECT_EQ(button->y(), dialog->ScaleValue(8)) << name;
                right = at.left() - dialog->ScaleValue(8);
            }
        }
    }
}

// The name edit starts at 160; it and the preview value keep their first
// widths (300 and 500 in the concatenated field's 640-wide dialog, 600 and
// 800 in the calculated field's 940-wide one) and take what the dialog grows
// by, whether the value shows a result or an error.
TEST_F(CustomFieldDialogsTest, TheNameAndThePreviewValueKeepTheirWidthsAndGrowWithTheDialog)
{
    void *dataSource = orderLines();
    const struct {
        std::function<TChartsDataSourceCustomExpressionFieldForm *()> make;
        int name, preview;
    } cases[] = {
        {[&] { return open<TChartsDataSourceCustomConcatFieldForm>(dataSource, nullptr, QString(), QStringList{}); },
         300, 500},
        {[&] { return calculated(dataSource); }, 600, 800},
    };
    for (const auto &c : cases) {
        TChartsDataSourceCustomExpressionFieldForm *dialog = c.make();
        const QSize first = dialog->size();
        for (const int wider : {0, 100}) {
            SCOPED_TRACE(std::string(dialog->metaObject()->className()) + " +" + std::to_string(wider));
            dialog->resize(first.width() + dialog->ScaleValue(wider), first.height());
            QApplication::processEvents();
            EXPECT_EQ(dialog->NameEdit()->mapTo(dialog, QPoint(0, 0)).x(), dialog->ScaleValue(160));
            // Both widths take the full growth. With 100 more, the concatenated field's name edit
            // must be 400 wide and its preview value 600, before scaling.
            EXPECT_EQ(dialog->NameEdit()->width(), dialog->ScaleValue(c.name + wider));
            EXPECT_EQ(dialog->PreviewValueLabel()->width(), dialog->ScaleValue(c.preview + wider));
        }
    }
}

// The other-values choices line up at one width, and the new value's edit
// starts 15 pixels right of its choice.
TEST_F(CustomFieldDialogsTest, TheOtherValueChoicesShareOneWidthAndTheEditKeepsItsGap)
{
    openDesigner(QStringLiteral("Order Lines"));
    auto *dialog = open<TChartsDataSourceCustomMappedFieldForm>(orderLines(), nullptr, QString(), false);
    QList<QRadioButton *> choices;
    // The buttons are collected by caption, so the count of three checks both that each choice
    // exists and that no caption appears twice.
    for (const char *text : {"Keep Source Value", "New Value", "Set to NULL"})
        for (QRadioButton *radio : dialog->findChildren<QRadioButton *>())
            if (radio->text() == QLatin1String(text))
                choices << radio;
    ASSERT_EQ(choices.size(), 3);
    // The common width is that of the longest caption in the font in use, plus 20 pixels in front
    // of the text. It is computed here because caption widths differ from one platform's font to
    // the next.
    int widest = 0;
    for (QRadioButton *choice : choices)
        widest = std::max(widest, dialog->ScaleValue(20) + choice->fontMetrics().horizontalAdvance(choice->text()));
    for (QRadioButton *choice : choices)
        EXPECT_EQ(choice->width(), widest) << choice->text().toStdString();
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("edNewValue"));
    ASSERT_NE(edit, nullptr);
    // The gap is measured from the right end of the choice. As all choices have the same width,
    // the edit stays in place whichever caption is the longest.
    EXPECT_EQ(edit->x() - (dialog->NewValueButton()->x() + dialog->NewValueButton()->width()), dialog->ScaleValue(15));
}

// Builds two range rules and a value for everything else, has one commit refused, then commits and
// checks the mapping row by row against the quantities.
TEST_F(CustomFieldDialogsTest, AMappedFieldWithARangeAndAnotherValueGivesItsValues)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Order Lines"));
    void *dataSource = orderLines();
    auto *dialog = open<TChartsDataSourceCustomMappedFieldForm>(dataSource, nullptr, QString(), false);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("New Mapped Field"));
    EXPECT_EQ(dialog->RulesGrid()->rowCount(), 0);
    const int quantity = dialog->SourceFieldCombo()->findText(QStringLiteral("order_lines.quantity"));
    ASSERT_GE(quantity, 0);
    dialog->SourceFieldCombo()->setCurrentIndex(quantity);
    // As with other combos, a change from code emits no activated signal. The dialog fetches the
    // sample values for the field in answer to it.
    emit dialog->SourceFieldCombo()->activated(quantity);
    // The quantities are offered, then the stand-in for NULL.
    ASSERT_TRUE(waitUntil([&] { return dialog->SourceValuesPickList().size() > 1; }));
    EXPECT_EQ(dialog->SourceValuesPickList().last(), QStringLiteral("(NULL)"));
    EXPECT_TRUE(dialog->SourceValuesPickList().contains(QStringLiteral("1")));
    // The add-rule dialog's answer: 1 <= Value < 5 is "Few".
    dialog->AskAddRule = [](qint32, TMappedFieldRule &rule) {
        // Fills the rule the way the add-rule dialog would. The two values are the bounds, and the
        // flags say whether each bound belongs to the range.
        rule.values = {QStringLiteral("1"), QStringLiteral("5")};
        rule.includeLower = true;
        rule.includeUpper = false;
        rule.mapped = QStringLiteral("Few");
        return true;
    };
    dialog->AddRulesExecute(libkorInterface::ChartsDataSourceCustomFieldMappingMethodRange);
    ASSERT_EQ(dialog->RulesGrid()->rowCount(), 1);
    EXPECT_EQ(dialog->RulesGrid()->item(0, 1)->text(), QStringLiteral("1 <= Value < 5"));
    // Add continues the range: Value >= 5, mapped to "Many" in the grid.
    dialog->acAddExecute();
    // No question is asked for this rule. The first range ends before 5, so the next one begins at
    // 5 with the bound included, and the two leave no gap and no overlap.
    ASSERT_EQ(dialog->RulesGrid()->rowCount(), 2);
    EXPECT_EQ(dialog->RulesGrid()->item(1, 1)->text(), QStringLiteral("Value >= 5"));
    // The mapped value is set in the grid's cell, as in-place typing would. The check after it
    // shows that the cell's text reaches the rule that will be committed.
    dialog->RulesGrid()->item(1, 2)->setText(QStringLiteral("Many"));
    EXPECT_EQ(dialog->Rules().At(1).mapped, QStringLiteral("Many"));
    // The new value covers whatever no rule matches. For this mapping that means quantities below
    // 1 and missing ones.
    dialog->NewValueButton()->setChecked(true);
    dialog->NewValueEdit()->setText(QStringLiteral("None"));

    // A name the core library refuses keeps the dialog open and editable.
    dialog->NameEdit()->clear();
    dialog->btOKClick();
    // A refused commit does not set mrOk, so commit() cannot be used for the wait. The end of the
    // attempt is seen from IsCommitting, and only then is the state of the dialog checked.
    ASSERT_TRUE(waitUntil([&] { return !dialog->IsCommitting(); }));
    EXPECT_NE(dialog->ModalResult(), mrOk);
    EXPECT_TRUE(dialog->NameEdit()->isEnabled());
    EXPECT_EQ(dialog->RulesGrid()->rowCount(), 2) << "the entries are kept";
    // The working copy is still there, so the second OK can write to it. Had the refused commit
    // consumed it, the entries in the dialog would have nowhere to go.
    ASSERT_NE(dialog->EditCopy(), nullptr);

    dialog->NameEdit()->setText(QStringLiteral("Quantity Band"));
    const int shownBefore = form->Preview()->ShownResultCount();
    dialog->btOKClick();
    QStringList quantities;
    const QStringList bands = valuesAfterCommit(form, dialog, shownBefore, QStringLiteral("Quantity Band"),
                                                &quantities, QStringLiteral("order_lines.quantity"));
    ASSERT_FALSE(bands.isEmpty());
    for (qsizetype i = 0; i < bands.size(); ++i) {
        // Missing values are sorted out first, because their text would convert to 0. Then 0 gives
        // None, 1 to 4 give Few, and 5 and above give Many.
        const QString expected = quantities[i] == QStringLiteral("<null>") ? QStringLiteral("None")
                                 : quantities[i].toInt() < 1               ? QStringLiteral("None")
                                 : quantities[i].toInt() < 5               ? QStringLiteral("Few")
                                                                           : QStringLiteral("Many");
        EXPECT_EQ(bands[i], expected) << "quantity " << quantities[i].toStdString();
    }
}

// Ctrl+Delete in the rules grid asks "Delete record?" and removes the
// current rule only when the answer is OK; with no rule it asks nothing.
TEST_F(CustomFieldDialogsTest, CtrlDeleteInTheRulesGridRemovesTheCurrentRuleOnceConfirmed)
{
    openDesigner(QStringLiteral("Order Lines"));
    auto *dialog = open<TChartsDataSourceCustomMappedFieldForm>(orderLines(), nullptr, QString(), false);
    QStringList asked;
    // The hook below reads this through a reference, so one hook serves both cases and the loop
    // only changes the answer.
    int answer = zplatform::mrCancel;
    // Replaces the message box, which would block the test, and records what was asked. The hook
    // applies to the whole process and refers to local variables, so the previous one must be put
    // back before this function ends.
    const zplatform::MessageDialogHook previous =
        zplatform::SetMessageDialogHook([&](zplatform::MessageType, const QString &text, unsigned) {
            asked << text;
            return answer;
        });
    const auto ctrlDelete = [&] {
        // A single key press is sent straight to the grid. The grid acts on the press, so no
        // release is needed and the focus plays no part.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
        QApplication::sendEvent(dialog->RulesGrid(), &press);
    };
    ctrlDelete();
    EXPECT_TRUE(asked.isEmpty()) << "no rule, no question";

    dialog->AskAddRule = [](qint32, TMappedFieldRule &rule) {
        rule.values = {QStringLiteral("1"), QStringLiteral("5")};
        rule.includeLower = true;
        rule.mapped = QStringLiteral("Few");
        return true;
    };
    dialog->AddRulesExecute(libkorInterface::ChartsDataSourceCustomFieldMappingMethodRange);
    // Two rules are needed, so that after the deletion the remaining one shows which was removed.
    dialog->acAddExecute();
    ASSERT_EQ(dialog->RulesGrid()->rowCount(), 2);
    // The two cases build on each other: after Cancel both rules are still there, after OK one is
    // left. Their order cannot be changed.
    const struct {
        int answer;
        int rowsLeft;
    } cases[] = {{zplatform::mrCancel, 2}, {zplatform::mrOk, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        asked.clear();
        answer = c.answer;
        // The first row is made current before each key press, since the deletion goes by the
        // current row.
        dialog->RulesGrid()->setCurrentCell(0, 2);
        ctrlDelete();
        EXPECT_EQ(asked, QStringList{QStringLiteral("Delete record?")});
        // The grid and the list of rules behind it are checked together. A row taken only from the
        // grid would come back, or be committed, from the list.
        EXPECT_EQ(dialog->RulesGrid()->rowCount(), c.rowsLeft);
        EXPECT_EQ(dialog->Rules().Count(), c.rowsLeft);
    }
    // The rule left is the one that was second.
    EXPECT_EQ(dialog->RulesGrid()->item(0, 1)->text(), QStringLiteral("Value >= 5"));
    zplatform::SetMessageDialogHook(previous);
}

// The source values of a set or a range are edited in the popup only: the
// current cell of such a row shows "...", whose click opens the popup with
// the rule's values; a One-to-One cell, typed in place, shows none.
TEST_F(CustomFieldDialogsTest, TheSourceValuesCellOfASetOrARangeShowsTheButtonThatOpensThePopup)
{
    openDesigner(QStringLiteral("Order Lines"));
    auto *dialog = open<TChartsDataSourceCustomMappedFieldForm>(orderLines(), nullptr, QString(), false);
    // A single mapping needs one value, a set or a range needs two here. The method is passed in,
    // so one answer serves the three kinds of rule.
    dialog->AskAddRule = [](qint32 method, TMappedFieldRule &rule) {
        rule.values = method == libkorInterface::ChartsDataSourceCustomFieldMappingMethodSingle
                          ? QStringList{QStringLiteral("x")}
                          : QStringList{QStringLiteral("1"), QStringLiteral("5")};
        rule.mapped = QStringLiteral("m");
        return true;
    };
    // One row for each mapping method, in the order they are added. The index of a case is
    // therefore also the grid row, which the loop below uses.
    const struct {
        qint32 method;
        bool button;
    } cases[] = {{libkorInterface::ChartsDataSourceCustomFieldMappingMethodSingle, false},
                 {libkorInterface::ChartsDataSourceCustomFieldMappingMethodSet, true},
                 {libkorInterface::ChartsDataSourceCustomFieldMappingMethodRange, true}};
    for (const auto &c : cases)
        dialog->AddRulesExecute(c.method);
    QTableWidget *grid = dialog->RulesGrid();
    ASSERT_EQ(grid->rowCount(), 3);
    // There is one button for the grid, kept in its viewport and moved to the current cell. It is
    // looked up once, and the checks follow where it goes and when it hides.
    auto *button = grid->viewport()->findChild<QToolButton *>(QStringLiteral("btSourceValuesEdit"));
    ASSERT_NE(button, nullptr);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const QRect cell = grid->visualRect(grid->model()->index(row, 1));
        // The mapping method first: no "..." outside the source values.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 0)).center());
        EXPECT_TRUE(button->isHidden());
        // The click is made close to the cell's left side, away from the right end where the
        // button may appear, so it selects the cell and does not press the button.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 4, cell.center().y()));
        ASSERT_EQ(grid->currentRow(), row);
        EXPECT_EQ(!button->isHidden(), cases[row].button);
        if (!cases[row].button)
            continue;
        EXPECT_TRUE(cell.contains(button->geometry())) << "inside its cell";
        EXPECT_EQ(button->geometry().right(), cell.right()) << "at the cell's right end";
        EXPECT_EQ(button->text(), QStringLiteral("..."));
        QTest::mouseClick(button, Qt::LeftButton);
        auto *popup = dialog->findChild<TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm *>();
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->isVisible());
        if (cases[row].method == libkorInterface::ChartsDataSourceCustomFieldMappingMethodSet) {
            // A set shows its values one to a row, so the rule's values 1 and 5 give two rows with
            // 5 in the second.
            ASSERT_EQ(popup->ValueGrid()->rowCount(), 2);
            EXPECT_EQ(popup->ValueGrid()->item(1, 0)->text(), QStringLiteral("5"));
        }
        // findChild returns the first popup it meets. The used one is deleted so that the next
        // row's click is checked against its own popup.
        delete popup;
    }
}

// Changes made in quick succession are gathered into one preview, counted by PreviewCount. The
// test also covers the titles, which must follow the field types at once.
TEST_F(CustomFieldDialogsTest, TypeChangesWithinTheDelayGiveOnePreviewOfSourceAndTarget)
{
    void *dataSource = orderLines();
    auto *dialog = open<TChartsDataSourceCustomChangeTypeFieldForm>(dataSource, nullptr, QString(), false);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("New Type-Changed Field"));
    const int source = dialog->SourceFieldCombo()->findText(QStringLiteral("orders.status"));
    ASSERT_GE(source, 0);
    dialog->SourceFieldCombo()->setCurrentIndex(source);
    emit dialog->SourceFieldCombo()->activated(source);
    // A text source shows how its text is read.
    EXPECT_FALSE(dialog->DataFormatTitle()->isHidden());
    EXPECT_EQ(dialog->DataFormatTitle()->text(), QStringLiteral("Source Field Data Format (Text)"));
    // The choice of the source field has itself asked for a preview. This wait is longer than the
    // delay, so that preview is counted before the number is read.
    settle(250);
    const int before = dialog->PreviewCount();
    QComboBox *target = dialog->TargetFieldTypeCombo();
    ASSERT_GE(target->count(), 3);
    // Three settings in a row without returning to the event loop, so the delay timer cannot fire
    // between them. Only the last type needs to be previewed.
    for (int i = 0; i < 3; ++i)
        target->setCurrentIndex(i);
    settle(250);
    EXPECT_EQ(dialog->PreviewCount(), before + 1) << "three changes, one preview";
    ASSERT_TRUE(waitUntil([&] { return !dialog->SourcePreview()->text().isEmpty(); }));
    // The expected title is put together from the type stored with the current entry, so it is
    // right whichever types the combo happens to list in third place.
    EXPECT_EQ(dialog->TargetPreviewTitle()->text(),
              QStringLiteral("Target Field Data (%1):")
                  .arg(TChartsDataSourceCustomChangeTypeFieldForm::GetFieldTypeGroupText(target->currentData().toInt())));
    // A numeric source hides the data format.
    const int number = dialog->SourceFieldCombo()->findText(QStringLiteral("order_lines.quantity"));
    dialog->SourceFieldCombo()->setCurrentIndex(number);
    emit dialog->SourceFieldCombo()->activated(number);
    EXPECT_TRUE(dialog->DataFormatTitle()->isHidden());
}

// The preview follows each edit of the source field and of the target
// type made with the keyboard, in the dialog as the designer opens it on a
// column; the samples are those a dialog opened on that column shows.
TEST_F(CustomFieldDialogsTest, TheTypeChangePreviewFollowsTheSourceAndTargetChosenWithKeys)
{
    void *dataSource = orderLines();
    // Opens the dialog on a given column and waits until a sample is shown. It serves both for the
    // dialog under test and to learn what a column's sample looks like.
    const auto opened = [&](const QString &column) {
        auto *dialog = open<TChartsDataSourceCustomChangeTypeFieldForm>(dataSource, nullptr, column, false);
        EXPECT_TRUE(waitUntil([&] { return !dialog->SourcePreview()->text().isEmpty(); })) << column.toStdString();
        return dialog;
    };
    // Steps down the combo box with the arrow key until it shows text.
    const auto choose = [](QComboBox *combo, const QString &text) {
        combo->setFocus();
        // The number of steps is limited by the number of entries, so an entry that cannot be
        // reached ends in a failed check and not in an endless loop. The direction is worked out
        // anew for each key.
        for (int step = 0; step < combo->count() && combo->currentText() != text; ++step)
            QTest::keyClick(combo, combo->currentIndex() < combo->findText(text) ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(combo->currentText(), text);
    };
    const QString quantity = opened(QStringLiteral("order_lines.quantity"))->SourcePreview()->text();
    auto *dialog = opened(QStringLiteral("orders.status"));
    const QString status = dialog->SourcePreview()->text();
    // A precondition of the waits below: if both columns showed the same sample, a preview that
    // did not follow the source would go unnoticed.
    ASSERT_NE(status, quantity) << "the two columns start with different values";
    EXPECT_EQ(dialog->TargetPreview()->text(), status) << "text to text keeps the value";

    choose(dialog->SourceFieldCombo(), QStringLiteral("order_lines.quantity"));
    EXPECT_TRUE(waitUntil([&] { return dialog->SourcePreview()->text() == quantity; }))
        << dialog->SourcePreview()->text().toStdString();

    // Back to the text column, so the change of the target type is tried on a value that it must
    // alter.
    choose(dialog->SourceFieldCombo(), QStringLiteral("orders.status"));
    ASSERT_TRUE(waitUntil([&] { return dialog->SourcePreview()->text() == status; }));
    QComboBox *target = dialog->TargetFieldTypeCombo();
    const int integer = target->findData(qint32(libkorInterface::ChartsFieldTypeInt64));
    ASSERT_GE(integer, 0);
    choose(target, target->itemText(integer));
    EXPECT_TRUE(waitUntil([&] { return dialog->TargetPreview()->text() != status; }))
        << "a word is no whole number: " << dialog->TargetPreview()->text().toStdString();
    // Changing the target type affects only the converted value. The sample of the source must
    // stay as it was.
    EXPECT_EQ(dialog->SourcePreview()->text(), status);
}

// Previews asked for while one runs end with the samples of the last
// settings: the texts a single preview of those settings shows.
TEST_F(CustomFieldDialogsTest, ThePreviewShowsTheSamplesOfTheLastSourceChosen)
{
    void *dataSource = orderLines();
    auto *dialog = open<TChartsDataSourceCustomChangeTypeFieldForm>(dataSource, nullptr, QString(), false);
    QComboBox *sources = dialog->SourceFieldCombo();
    // Sets the source and asks for its preview directly, past the delay, so that the calls below
    // really overlap. The signal is emitted by hand as for the other combos.
    const auto choose = [&](const char *name) {
        const int at = sources->findText(QString::fromLatin1(name));
        ASSERT_GE(at, 0) << name;
        sources->setCurrentIndex(at);
        emit sources->activated(at);
        dialog->UpdatePreview();
    };
    ASSERT_GE(dialog->TargetFieldTypeCombo()->count(), 3);
    dialog->TargetFieldTypeCombo()->setCurrentIndex(2);
    settle(250);
    // Four requests follow each other with alternating sources. Results of the first three may
    // still arrive later, and the quantity chosen last must be what remains on display.
    choose("orders.status");
    choose("order_lines.quantity");
    choose("orders.status");
    choose("order_lines.quantity");
    // The wait is repeated because a preview asked for during another can be started only when the
    // first has reported back. Each settle lets results reach the dialog; the second round takes
    // in the follow-up.
    threads->WaitThreadsTerminate();
    settle(250);
    threads->WaitThreadsTerminate();
    settle(100);
    const QString shown = dialog->SourcePreview()->text();
    ASSERT_FALSE(shown.isEmpty());

    // One more preview with unchanged settings gives the reference text. If an older result had
    // been left on display, this run would now change it.
    dialog->UpdatePreview();
    threads->WaitThreadsTerminate();
    settle(100);
    EXPECT_EQ(dialog->SourcePreview()->text(), shown);
    EXPECT_FALSE(dialog->PreviewTimer()->isActive());
}

// A custom field offered as a source is read with its own type: a
// calculated number hides the text formats, a joined text shows them. The
// field being edited is not offered as its own source.
TEST_F(CustomFieldDialogsTest, CustomFieldSourcesOfATypeChangeShowTheirOwnTypeAndNeverTheFieldItself)
{
    openDesigner(QStringLiteral("Sales Orders"));
    void *dataSource = dataSourceNamed(QStringLiteral("Sales Orders"));
    // Steps through the source list with the arrow keys until it shows text.
    const auto choose = [](QComboBox *combo, const QString &text) {
        // Reaches an entry with the arrow keys alone, so no signal has to be emitted by hand. The
        // entry must exist, as the loop would otherwise run through its steps for nothing.
        combo->setFocus();
        ASSERT_GE(combo->findText(text), 0) << text.toStdString();
        for (int step = 0; step < combo->count() && combo->currentText() != text; ++step)
            QTest::keyClick(combo, combo->currentIndex() < combo->findText(text) ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(combo->currentText(), text);
    };
    auto *dialog = open<TChartsDataSourceCustomChangeTypeFieldForm>(dataSource, nullptr, QString(), false);
    // Two custom fields and two table columns, one number and one text of each. The data format
    // settings belong to text sources and must be hidden for the numbers.
    const struct {
        const char *source;
        const char *group;
        bool formats;
    } cases[] = {
        {"Order Year", "Number", false},
        {"Ship To", "Text", true},
        {"orders.order_id", "Number", false},
        {"orders.status", "Text", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        choose(dialog->SourceFieldCombo(), QString::fromLatin1(c.source));
        EXPECT_EQ(dialog->SourcePreviewTitle()->text(), QStringLiteral("Source Field Data (%1):").arg(QLatin1String(c.group)));
        EXPECT_EQ(dialog->DataFormatTitle()->isHidden(), !c.formats);
    }

    // A field made on "Ship To", then opened again for an edit.
    choose(dialog->SourceFieldCombo(), QStringLiteral("Ship To"));
    // A new field already has a suggested name. Selecting it first makes the typed name replace it
    // and not add to it.
    dialog->NameEdit()->selectAll();
    QTest::keyClicks(dialog->NameEdit(), QStringLiteral("Ship Text"));
    QPushButton *ok = nullptr;
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        if (button->text() == QStringLiteral("OK"))
            ok = button;
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_TRUE(commit(dialog));
    void *made = fieldNamed(dataSource, QStringLiteral("Ship Text"));
    ASSERT_NE(made, nullptr);
    auto *edit = open<TChartsDataSourceCustomChangeTypeFieldForm>(dataSource, made, QString(), false);
    EXPECT_EQ(edit->SourceFieldCombo()->currentText(), QStringLiteral("Ship To"));
    // A field that could be chosen as its own source would refer to itself. It is left out of the
    // list by name, while the check after this one shows that other custom fields stay in it.
    EXPECT_EQ(edit->SourceFieldCombo()->findText(QStringLiteral("Ship Text")), -1);
    EXPECT_GE(edit->SourceFieldCombo()->findText(QStringLiteral("Order Year")), 0);
}

// A field or parameter chosen from the completion list is written once,
// whether or not its opening bracket was typed before the word.
TEST_F(CustomFieldDialogsTest, ACompletedIdentifierTakesTheBracketsTypedBeforeIt)
{
    openDesigner(QStringLiteral("Sales Orders"));
    void *dataSource = dataSourceNamed(QStringLiteral("Sales Orders"));
    // Sets the option and keeps the old value in one step; it is restored after the loop, as the
    // option is global.
    const bool useCompletion = std::exchange(ZelmoraOptions.UseCodeCompletion, true);
    // For each text typed: the word to pick from the list and the full text expected afterwards.
    // The pairs with and without brackets must end the same, so brackets already typed are neither
    // doubled nor lost.
    const struct {
        const char *typed;
        const char *offered;
        const char *body;
    } cases[] = {
        {"[cit", "city", "[customers.city]"},
        {"cit", "city", "[customers.city]"},
        {"{{Yea", "Year", "{{Year}}"},
        {"Yea", "Year", "{{Year}}"},
        // A custom field is offered by its own name.
        {"x [Order", "Order Year", "x [Order Year]"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        auto *dialog = open<TChartsDataSourceCustomConcatFieldForm>(dataSource, nullptr, QString(), QStringList{});
        TEEAutoCompleteMemo *memo = dialog->BodyEditor();
        QWidget *body = memo->EditingWindow();
        memo->SetText("");
        body->setFocus();
        QTest::keyClicks(body, QString::fromLatin1(c.typed));
        QStringList offered;
        // The parameters' words arrive after the load.
        ASSERT_TRUE(waitUntil([&] {
            // The words are collected anew at each poll, so the test decides by the list now open
            // and not by words seen in an earlier one.
            offered.clear();
            if (memo->IsAutoCompleteWindowShowing())
                for (int i = 0; i < memo->AutoCompleteBox()->Count(); ++i)
                    offered << QString::fromUtf8(memo->AutoCompleteBox()->EntryAt(i).displayString);
            if (offered.contains(QLatin1String(c.offered)))
                return true;
            // Asked for again, in case the first list came before the words.
            QTest::keyClick(body, Qt::Key_Space, Qt::ControlModifier);
            return false;
        })) << offered.join(QLatin1Char(',')).toStdString();
        TEEAutoCompleteBox *list = memo->AutoCompleteBox();
        // Down is pressed until the wanted word is the selected one, at most once for each entry.
        // The body keeps the focus, since the list takes its keys through the editor.
        for (int step = 0; step < list->Count() && QString::fromUtf8(list->GetSelectedEntry().displayString) !=
                                                       QLatin1String(c.offered);
             ++step)
            QTest::keyClick(body, Qt::Key_Down);
        QTest::keyClick(body, Qt::Key_Return);
        // For the text cit the completion has to add the table name and both brackets; for [cit
        // the opening bracket is already there. Both must read [customers.city].
        EXPECT_EQ(dialog->BodyText(), QString::fromLatin1(c.body));
        delete dialog;
    }
    ZelmoraOptions.UseCodeCompletion = useCompletion;
}

// Both preview values start at one edge, 20 px past the wider title of the
// two, and never nearer the dialog's left than 200 px.
TEST_F(CustomFieldDialogsTest, TheTypeChangePreviewValuesShareAnEdgePastTheWiderTitle)
{
    void *dataSource = orderLines();
    auto *dialog = open<TChartsDataSourceCustomChangeTypeFieldForm>(dataSource, nullptr, QString(), false);
    QComboBox *target = dialog->TargetFieldTypeCombo();
    const auto left = [dialog](QWidget *w) { return w->mapTo(dialog, QPoint(0, 0)).x(); };
    // Gives the place where the title's text ends, not where its label ends, because a label may
    // be wider than what it shows.
    const auto textEnd = [&](QLabel *title) {
        return left(title) + title->contentsMargins().left() + title->fontMetrics().horizontalAdvance(title->text());
    };
    const struct {
        libkorInterface::TCMChartsFieldType type;
    } cases[] = {{libkorInterface::ChartsFieldTypeString}, {libkorInterface::ChartsFieldTypeDateTime},
                 {libkorInterface::ChartsFieldTypeInt64}};
    // Each target type gives the title another text and thus another length, so the common edge is
    // tested with different wider titles.
    for (const auto &c : cases) {
        const int at = target->findData(qint32(c.type));
        ASSERT_GE(at, 0);
        target->setFocus();
        while (target->currentIndex() != at)
            QTest::keyClick(target, target->currentIndex() < at ? Qt::Key_Down : Qt::Key_Up);
        QApplication::processEvents();
        SCOPED_TRACE(dialog->TargetPreviewTitle()->text().toStdString());
        const int wider = qMax(textEnd(dialog->SourcePreviewTitle()), textEnd(dialog->TargetPreviewTitle()));
        EXPECT_EQ(left(dialog->SourcePreview()), left(dialog->TargetPreview()));
        // The larger of the two limits counts. At scale 1 a title ending at 170 would ask for 190,
        // so the values start at 200; one ending at 190 moves them to 210.
        EXPECT_EQ(left(dialog->SourcePreview()), qMax(dialog->ScaleValue(200), wider + dialog->ScaleValue(20)));
    }
}

// At its first size the type-change dialog's name, type and source start
// 160 px from the left and are 300 px wide; they follow a wider dialog.
TEST_F(CustomFieldDialogsTest, TheTypeChangeSettingsStartAt160AndGrowWithTheDialog)
{
    auto *dialog = open<TChartsDataSourceCustomChangeTypeFieldForm>(orderLines(), nullptr, QString(), false);
    // The height is the same in both sizes, and only the width changes. At 640 the controls must
    // be 300 wide, at 740 they must be 400, and their left edge stays in place.
    for (const int width : {640, 740}) {
        dialog->resize(dialog->ScaleValue(width), dialog->ScaleValue(520));
        QApplication::processEvents();
        for (QWidget *control : std::initializer_list<QWidget *>{dialog->NameEdit(), dialog->TargetFieldTypeCombo(),
                                                                 dialog->SourceFieldCombo()}) {
            SCOPED_TRACE(control->objectName().toStdString() + " at " + std::to_string(width));
            EXPECT_EQ(control->mapTo(dialog, QPoint(0, 0)).x(), dialog->ScaleValue(160));
            EXPECT_EQ(control->width(), dialog->ScaleValue(300 + width - 640));
        }
    }
}

TEST_F(CustomFieldDialogsTest, AMappedFieldDialogKeepsItsRuleColumnWidthsInTheWorkspacesLayouts)
{
    void *dataSource = orderLines();
    TChartsFormSessionInfoSaveLoadManager layouts;
    // An opener of its own, since the store of layouts has to be set before PrepareShow and open()
    // has no parameter for it. It still adds the dialog to the list that TearDown deletes.
    const auto openWith = [&](TChartsFormSessionInfoSaveLoadManager *store) {
        auto *dialog = TBaseForm::Create<TChartsDataSourceCustomMappedFieldForm>(nullptr);
        dialogs.append(dialog);
        dialog->FormSessionInfoSaveLoadManager = store;
        dialog->PrepareShow(service, dataSource, nullptr, QString(), false);
        dialog->show();
        EXPECT_TRUE(waitUntil([&] { return !dialog->IsLoading(); }));
        return dialog;
    };
    auto *first = openWith(&layouts);
    const int method = first->RulesGrid()->columnWidth(0), values = first->RulesGrid()->columnWidth(1);
    // One column is widened and the other narrowed by a different amount, so swapped or default
    // widths would not pass the comparison.
    first->RulesGrid()->setColumnWidth(0, method + 40);
    first->RulesGrid()->setColumnWidth(1, values - 30);
    // Closing is what writes the widths to the store. The dialog must be closed before the next
    // one is opened, or there would be nothing to read.
    first->close();

    auto *again = openWith(&layouts);
    EXPECT_EQ(again->RulesGrid()->columnWidth(0), method + 40);
    EXPECT_EQ(again->RulesGrid()->columnWidth(1), values - 30);
    again->close();
    // Without the workspace's layouts the dialog opens as designed.
    auto *plain = openWith(nullptr);
    // Shows that the widths came from the store alone. A dialog without one gets the designed
    // widths, even though the user changed them a moment ago.
    EXPECT_EQ(plain->RulesGrid()->columnWidth(0), method);
    EXPECT_EQ(plain->RulesGrid()->columnWidth(1), values);
    plain->close();
}

// Custom fields belong to no table: they are listed by their own names in
// the one "Custom Fields" group after the tables, and at the root when an
// order puts them ahead of every table.
TEST_F(CustomFieldDialogsTest, CustomFieldsAreListedByTheirNamesNotAsGroupsOfTheirOwn)
{
    openDesigner(QStringLiteral("Sales Orders"));
    auto *dialog = calculated(dataSourceNamed(QStringLiteral("Sales Orders")));
    dialog->FieldsTab()->click();
    QTreeWidget *tree = dialog->FieldsTree();
    // The sample's custom fields that a formula can use.
    const QStringList custom{QStringLiteral("Order Year"), QStringLiteral("Ship To")};
    // Top-level rows as "group: children" or "field".
    const auto shape = [tree] {
        // Turns the tree into a list of strings, one for each top-level row, so that a whole
        // arrangement can be compared or searched at once. With the sample it contains "Custom
        // Fields: Order Year,Ship To".
        QStringList rows;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem *top = tree->topLevelItem(i);
            QStringList children;
            for (int c = 0; c < top->childCount(); ++c)
                children << top->child(c)->text(0);
            rows << (top->childCount() ? top->text(0) + QStringLiteral(": ") + children.join(QLatin1Char(','))
                                       : top->text(0));
        }
        return rows;
    };
    ASSERT_TRUE(waitUntil([&] { return tree->topLevelItemCount() > 0; }));
    const QStringList byDefault = shape();
    EXPECT_TRUE(byDefault.contains(QStringLiteral("Custom Fields: ") + custom.join(QLatin1Char(','))))
        << byDefault.join(QLatin1Char('|')).toStdString();
    // A name followed by a colon would mean that the field had become a group with children of its
    // own.
    for (const QString &row : byDefault)
        for (const QString &name : custom)
            EXPECT_FALSE(row.startsWith(name + QLatin1Char(':'))) << row.toStdString();
    EXPECT_EQ(identifierOf(dialog, QStringLiteral("Order Year")), QStringLiteral("[Order Year]"));

    // The field list's "Item Order" > "Ascending".
    dialog->SortAction(1)->trigger();
    // The order changes some time after the action, so the test waits for any change of the
    // arrangement and then examines the new one.
    ASSERT_TRUE(waitUntil([&] { return shape() != byDefault; }));
    const QStringList ascending = shape();
    // Ascending order puts the two custom fields in the first two rows, at the root. As they come
    // before every table, the group for them has no place and must be gone.
    EXPECT_EQ(ascending.mid(0, custom.size()).join(QLatin1Char('|')).toStdString(),
              custom.join(QLatin1Char('|')).toStdString())
        << ascending.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(ascending.join(QLatin1Char('|')).contains(QStringLiteral("Custom Fields")));
    // A filter keeps a field at the root that matches and hides the others.
    QLineEdit *filter = dialog->findChild<QLineEdit *>(QStringLiteral("beFieldFilter"));
    // The filter has to treat a field at the root like one inside a group. The text year matches
    // Order Year without regard to case and hides Ship To.
    QTest::keyClicks(filter, QStringLiteral("year"));
    const auto items = tree->findItems(QStringLiteral("Order Year"), Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    EXPECT_FALSE(items.first()->isHidden());
    EXPECT_TRUE(tree->findItems(QStringLiteral("Ship To"), Qt::MatchExactly).first()->isHidden());
    // The filter is still set at this point. The helper reads hidden rows too, so both fields are
    // expected in their group again.
    dialog->SortAction(0)->trigger();
    EXPECT_TRUE(waitUntil([&] { return shape().contains(QStringLiteral("Custom Fields: ") + custom.join(QLatin1Char(','))); }));
}

// Ctrl+F in either list puts what is typed next into that list's search box.
TEST_F(CustomFieldDialogsTest, CtrlFInAListSendsTheTypingToItsSearchBox)
{
    // The typed texts are sent after the shortcut and not before, so what is tested is where the
    // next key ends up, and not only that the box exists.
    const struct {
        const char *tree, *box, *typed;
        int page;
    } cases[] = {{"vtFunctions", "beFunctionFilter", "text", 0}, {"vtFields", "beFieldFilter", "order", 1}};
    auto *dialog = calculated(orderLines());
    QApplication::setActiveWindow(dialog);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tree);
        (c.page == 0 ? dialog->findChild<QToolButton *>(QStringLiteral("imInformationFunctions")) : dialog->FieldsTab())
            ->click();
        auto *tree = dialog->findChild<QTreeWidget *>(QString::fromLatin1(c.tree));
        auto *box = dialog->findChild<QLineEdit *>(QString::fromLatin1(c.box));
        ASSERT_NE(tree, nullptr);
        ASSERT_NE(box, nullptr);
        tree->setFocus();
        // A row is clicked so that the list has the focus and a current row, the usual state in
        // which a user presses the shortcut.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                          tree->visualItemRect(tree->topLevelItem(0)).center());
        QTest::keyClick(tree, Qt::Key_F, Qt::ControlModifier);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        // The keys go to whichever widget has the focus now. Sending them to the box directly
        // would pass even if the shortcut had not moved the focus.
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.typed));
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->text(), QString::fromLatin1(c.typed));
    }
}

// A field or a function dragged from its list onto the editor is written
// where it is let go: the field as its identifier, the function as its
// full name.
TEST_F(CustomFieldDialogsTest, AFunctionOrAFieldDraggedOntoTheFormulaIsWrittenWhereItIsLetGo)
{
    auto *dialog = calculated(orderLines());
    TEEAutoCompleteMemo *editor = dialog->FormulaEditor();
    auto *editing = qobject_cast<QAbstractScrollArea *>(editor->EditingWindow());
    ASSERT_NE(editing, nullptr);
    QTreeWidgetItem *field = nullptr;
    for (QTreeWidgetItemIterator it(dialog->FieldsTree()); *it && !field; ++it)
        if (!EditorFieldIdentifier(*it).isEmpty())
            field = *it;
    ASSERT_NE(field, nullptr);
    ASSERT_GT(dialog->FunctionsTree()->topLevelItemCount(), 0);
    // The row's user role holds the index of the function in the catalogue, through which the full
    // name is found. The caption in the row is not compared.
    QTreeWidgetItem *function = dialog->FunctionsTree()->topLevelItem(0);
    const struct {
        const char *what;
        QTreeWidget *tree;
        QTreeWidgetItem *row;
        QToolButton *tab;
        QString written;
    } cases[] = {
        {"a field", dialog->FieldsTree(), field, dialog->FieldsTab(), EditorFieldIdentifier(field)},
        {"a function", dialog->FunctionsTree(), function,
         dialog->findChild<QToolButton *>(QStringLiteral("imInformationFunctions")),
         dialog->Catalogue().Function(function->data(0, Qt::UserRole).toInt()).FullName},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.written.isEmpty());
        // The list must be on the page shown, as the drag starts at the position of its row, and a
        // hidden page gives no usable position.
        c.tab->click();
        c.tree->scrollToItem(c.row);
        editor->SetText("ab");
        const QPoint between = editor->GetPixelPosFromPos(1) + QPoint(1, editor->GetLinePixelHeight(0) / 2);
        // Same spot as for the concatenation editor, between the two letters. The text is set
        // again for each case, so what the first drag wrote does not shift the second.
        dragRow(dialog, c.tree, c.row, editing->viewport(), between);
        EXPECT_EQ(GetEEMemoText(editor), QStringLiteral("a") + c.written + QStringLiteral("b"));
        EXPECT_FALSE(TCustomDropSource::IsDragging());
    }
}

// Where the user left the splitter between the formula and the lists and
// the one between the functions and their description, the dialog comes
// back in the same workspace, also after Cancel.
TEST_F(CustomFieldDialogsTest, TheSplittersComeBackWhereTheUserLeftThem)
{
    void *dataSource = orderLines();
    TChartsFormSessionInfoSaveLoadManager layouts;
    // As with the column widths of the mapped field, the store must be known before the dialog is
    // prepared. The calculated() helper does not set one.
    const auto openWith = [&](TChartsFormSessionInfoSaveLoadManager *store) {
        auto *dialog = TBaseForm::Create<TChartsDataSourceCustomCalculatedFieldForm>(nullptr);
        dialogs.append(dialog);
        dialog->FormSessionInfoSaveLoadManager = store;
        dialog->PrepareShow(service, dataSource, nullptr, QString(), {});
        dialog->show();
        EXPECT_TRUE(waitUntil([&] { return !dialog->IsLoading(); }));
        // Lets the layout settle, since the pane sizes are read right after opening and would
        // otherwise be taken too early.
        QApplication::processEvents();
        return dialog;
    };
    const auto right = [](TBaseForm *dialog) { return dialog->findChild<QWidget *>(QStringLiteral("plRight"))->width(); };
    const auto bottom = [](TBaseForm *dialog) {
        return dialog->findChild<QWidget *>(QStringLiteral("plFunctionBottom"))->height();
    };
    auto *first = openWith(&layouts);
    const int designedRight = right(first), designedBottom = bottom(first);
    // The splitters are dragged while the dialog runs modally, and Cancel is then clicked from the
    // same callback to end it. Both timer and dialog go through the path a user takes.
    QTimer::singleShot(0, first, [&] {
        // Moving this handle to the left makes the pane on the right wider; moving the other one
        // up makes the description below it taller. The expected sizes are the designed ones plus
        // 150 and plus 120.
        dragHandle(first->findChild<QSplitter *>(QStringLiteral("Splitter1"))->handle(1), QPoint(-150, 0));
        dragHandle(first->findChild<QSplitter *>(QStringLiteral("Splitter2"))->handle(1), QPoint(0, -120));
        for (QPushButton *button : first->findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("Cancel"))
                QTest::mouseClick(button, Qt::LeftButton);
    });
    EXPECT_EQ(first->ShowModal(), int(mrCancel));
    const int leftRight = right(first), leftBottom = bottom(first);
    // A difference of two pixels is allowed for the handle's own rounding. The comparison with the
    // reopened dialog further down is exact.
    EXPECT_NEAR(leftRight, designedRight + 150, 2);
    EXPECT_NEAR(leftBottom, designedBottom + 120, 2);

    auto *again = openWith(&layouts);
    EXPECT_EQ(right(again), leftRight);
    EXPECT_EQ(bottom(again), leftBottom);
    // Without the workspace's layouts the dialog opens as designed.
    auto *plain = openWith(nullptr);
    // The counterpart without a store: the designed sizes, measured in the first dialog before
    // anything was dragged.
    EXPECT_EQ(right(plain), designedRight);
    EXPECT_EQ(bottom(plain), designedBottom);
}

// A function row is three field rows high; its star shows only on the row
// under the mouse and on starred functions.
TEST_F(CustomFieldDialogsTest, FunctionRowsAreThreeRowsHighWithTheStarOnlyWhereItMeansSomething)
{
    auto *dialog = calculated(orderLines());
    QTreeWidget *tree = dialog->FunctionsTree();
    ASSERT_GE(tree->topLevelItemCount(), 4);
    // A field row is 20 pixels high before scaling, so a function row must measure 60.
    EXPECT_EQ(tree->visualItemRect(tree->topLevelItem(0)).height(), 3 * dialog->ScaleValue(20));
    QWidget *viewport = tree->viewport();
    const auto starCell = [tree](int row) {
        // The star has the second column to itself. The cell is put together from the row's
        // vertical extent and the column's place in the header, in viewport coordinates.
        const QRect line = tree->visualItemRect(tree->topLevelItem(row));
        return QRect(tree->header()->sectionViewportPosition(1), line.top(), tree->header()->sectionSize(1),
                     line.height());
    };
    // Whether anything is drawn in the cell beyond its ground.
    const auto drawn = [viewport](const QRect &cell) {
        // The cell is drawn into an image and searched for a pixel that differs from its top left
        // corner. A cell with nothing but its background has one colour throughout and gives
        // false.
        const QImage image = viewport->grab(cell).toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != image.pixel(0, 0))
                    return true;
        return false;
    };
    const auto hover = [viewport](const QPoint &at) {
        // A move with no button pressed, so the list takes it as the mouse passing over and not as
        // a drag.
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    };
    const auto leave = [viewport] {
        QEvent leaving(QEvent::Leave);
        QApplication::sendEvent(viewport, &leaving);
    };
    // The star of the third function is clicked.
    hover(starCell(2).center());
    // The mouse is put over the row first, as the star appears there, and then clicked. This row
    // serves as the starred function in the cases below.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, starCell(2).center());
    ASSERT_TRUE(dialog->Catalogue().Function(tree->topLevelItem(2)->data(0, Qt::UserRole).toInt()).IsStarred);

    const struct {
        const char *what;
        int row;
        int hoverRow; // -1: the mouse is outside the list
        bool shown;
    } cases[] = {
        {"a starred function, the mouse outside", 2, -1, true},
        {"an unstarred function, the mouse outside", 3, -1, false},
        {"an unstarred function under the mouse", 3, 3, true},
        {"an unstarred function, the mouse on another row", 3, 1, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The list remembers the row under the mouse until it is told otherwise. Leaving is
        // therefore a step of its own and not just the absence of a move.
        if (c.hoverRow < 0)
            leave();
        else
            hover(tree->visualItemRect(tree->topLevelItem(c.hoverRow)).center());
        EXPECT_EQ(drawn(starCell(c.row)), c.shown);
    }
    // The same click takes the star away again, so that it is not stored for the tests that
    // follow.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, starCell(2).center());
    threads->WaitThreadsTerminate();
}

// The value stands indented under "Preview"; a reason why the formula fails
// stands beside the error picture instead.
TEST_F(CustomFieldDialogsTest, ThePreviewValueIsIndentedUnderItsTitleAndTheErrorBesideItsPicture)
{
    auto *dialog = calculated(orderLines());
    // The positions are relative to the label's parent and unscaled. A value stands below the
    // title and indented; an error moves up to the title's height, with room for the picture on
    // its left.
    const struct {
        const char *formula;
        bool error;
        QPoint at;
    } cases[] = {{"1 + 2", false, {32, 42}}, {"1 +", true, {44, 16}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.formula);
        dialog->FormulaEditor()->SetText(c.formula);
        // For the value the exact result is awaited, so a text left from an earlier preview is not
        // measured. For the error any message will do, as long as the picture is shown with it.
        ASSERT_TRUE(waitUntil([&] {
            return dialog->ErrorImage()->isHidden() != c.error && !dialog->PreviewValueLabel()->text().isEmpty() &&
                   (c.error || dialog->PreviewValueLabel()->text() == QStringLiteral("3"));
        })) << dialog->PreviewValueLabel()->text().toStdString();
        EXPECT_EQ(dialog->PreviewValueLabel()->pos(), QPoint(dialog->ScaleValue(c.at.x()), dialog->ScaleValue(c.at.y())));
        EXPECT_EQ(dialog->PreviewTitle()->pos(), QPoint(dialog->ScaleValue(16), dialog->ScaleValue(16)));
        // The title is still laid out at its place when an error is shown, but hidden, so that the
        // message can use its line.
        EXPECT_EQ(dialog->PreviewTitle()->isHidden(), c.error);
    }
}

// Escape in the formula first closes what the editor has open; with nothing
// open it is the dialog's Cancel.
TEST_F(CustomFieldDialogsTest, EscapeInTheFormulaCancelsTheDialogOnceTheEditorHasNothingOpen)
{
    const struct {
        const char *what;
        bool completion;
    } cases[] = {{"nothing open", false}, {"the completion list open", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TChartsDataSourceCustomCalculatedFieldForm *dialog = calculated(orderLines());
        QApplication::setActiveWindow(dialog);
        TEEAutoCompleteMemo *memo = dialog->FormulaEditor();
        QWidget *body = memo->EditingWindow();
        QPushButton *cancel = nullptr;
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("Cancel"))
                cancel = button;
        ASSERT_NE(cancel, nullptr);
        // The starting values are those of a failure: the flag for the list after its Escape
        // begins as true. Steps that were skipped thus cannot be taken for a pass.
        bool listShown = false, openAfterTheListsEscape = false, listAfterItsEscape = true, ignored = false;
        QTimer::singleShot(0, dialog, [&] {
            body->setFocus();
            memo->SetText("RO");
            memo->SetCurrentPosition(2);
            // With the completion list open, Escape has two meanings in turn. The first key must
            // close only the list, which is seen from the modal result still being mrNone.
            if (c.completion) {
                QTest::keyClick(body, Qt::Key_Space, Qt::ControlModifier);
                listShown = memo->IsAutoCompleteWindowShowing();
                QTest::keyClick(body, Qt::Key_Escape);
                QApplication::processEvents();
                openAfterTheListsEscape = dialog->ModalResult() == mrNone;
                listAfterItsEscape = memo->IsAutoCompleteWindowShowing();
            }
            QTest::keyClick(body, Qt::Key_Escape);
            QApplication::processEvents();
            // A dialog that let the key go by is closed by its button.
            if (dialog->ModalResult() == mrNone) {
                // Without this way out ShowModal would not return and the test would hang. The
                // flag keeps the two ways of closing apart, since both end with the result of
                // Cancel.
                ignored = true;
                cancel->click();
            }
        });
        EXPECT_EQ(dialog->ShowModal(), int(mrCancel));
        EXPECT_FALSE(ignored) << "Escape did not reach the dialog";
        if (c.completion) {
            EXPECT_TRUE(listShown);
            EXPECT_TRUE(openAfterTheListsEscape);
            EXPECT_FALSE(listAfterItsEscape);
        }
        // Neither Escape may change the formula: closing the list must not accept an entry, and
        // cancelling leaves the text in the editor as typed.
        EXPECT_EQ(dialog->FormulaText(), QStringLiteral("RO"));
    }
}

// The row of a function by its name, null when the list has none.
QTreeWidgetItem *functionRow(QTreeWidget *tree, const QString &name)
{
    // The opening bracket is part of the comparison, so ROUND does not match a function whose name
    // merely begins with it.
    for (int row = 0; row < tree->topLevelItemCount(); ++row)
        if (tree->topLevelItem(row)->text(0).startsWith(name + QLatin1Char('(')))
            return tree->topLevelItem(row);
    return nullptr;
}

// A function double-clicked into the formula still holds its placeholders:
// the preview asks for the first one left, and gives the value once all are
// filled in.
TEST_F(CustomFieldDialogsTest, APlaceholderLeftInTheFormulaIsAskedForInsteadOfReadAsAName)
{
    TChartsDataSourceCustomCalculatedFieldForm *dialog = calculated(orderLines());
    QApplication::setActiveWindow(dialog);
    dialog->FormulaEditor()->SetText("");
    QTreeWidget *tree = dialog->FunctionsTree();
    QTreeWidgetItem *round = functionRow(tree, QStringLiteral("ROUND"));
    ASSERT_NE(round, nullptr);
    tree->scrollToItem(round);
    QApplication::processEvents();
    const QPoint at = tree->visualItemRect(round).center();
    // A click outside the visible part would miss the row without any error, so the position is
    // checked after scrolling.
    ASSERT_TRUE(tree->viewport()->rect().contains(at));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_TRUE(dialog->FormulaText().startsWith(QStringLiteral("ROUND("))) << dialog->FormulaText().toStdString();
    QLabel *preview = dialog->PreviewValueLabel();
    QWidget *body = dialog->FormulaEditor()->EditingWindow();
    // The steps build on one another within one formula. After the double click the first
    // placeholder is selected; 1250 is typed over it and Tab goes on to the second; 0 over that
    // completes ROUND(1250, 0), whose value is 1250.
    const struct {
        const char *typed; // over the selected placeholder
        bool tab;          // then on to the next placeholder
        QString asked;     // the placeholder the preview asks for; empty: a value
        QString value;
    } steps[] = {
        {"", false, QStringLiteral("\"number\""), {}},
        {"1250", true, QStringLiteral("\"digits\""), {}},
        {"0", false, {}, QStringLiteral("1250")},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.typed);
        QTest::keyClicks(body, QString::fromLatin1(step.typed));
        if (step.tab)
            QTest::keyClick(body, Qt::Key_Tab);
        const int runs = dialog->PreviewRuns();
        // The first step types nothing and needs no new preview, so it goes straight on. For the
        // others a later run is demanded, as the old message could otherwise be read as the
        // answer.
        ASSERT_TRUE(waitUntil([&] { return dialog->PreviewRuns() > runs || !*step.typed; }));
        ASSERT_TRUE(waitUntil([&] {
            return step.asked.isEmpty() ? dialog->ErrorImage()->isHidden() &&
                                              preview->text().toDouble() == step.value.toDouble()
                                        : !dialog->ErrorImage()->isHidden() && preview->text().contains(step.asked);
        })) << preview->text().toStdString() << "\n" << dialog->FormulaText().toStdString();
        // Placeholder names are lower case in the formula. The upper-case form would show that the
        // placeholder had been read as the name of a field.
        EXPECT_FALSE(preview->text().contains(QStringLiteral("NUMBER"))) << preview->text().toStdString();
    }
}

// The description pane shows the picked function; one the search hides is
// picked no more, and the pane says nothing of it.
TEST_F(CustomFieldDialogsTest, AFunctionTheSearchHidesTakesItsDescriptionWithIt)
{
    TChartsDataSourceCustomCalculatedFieldForm *dialog = calculated(orderLines());
    QTreeWidget *tree = dialog->FunctionsTree();
    auto *info = dialog->findChild<QLabel *>(QStringLiteral("laFunctionInfo"));
    ASSERT_NE(info, nullptr);
    // The dialog opens with a function already picked. The description is checked against it
    // first, so its disappearance later is a real change.
    QTreeWidgetItem *first = tree->currentItem();
    ASSERT_NE(first, nullptr);
    const QString picked = first->text(0);
    ASSERT_TRUE(info->text().startsWith(picked));
    QTreeWidgetItem *round = functionRow(tree, QStringLiteral("ROUND"));
    ASSERT_NE(round, nullptr);
    ASSERT_NE(round, first);
    QLineEdit *search = dialog->FunctionFilter();
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("ROUND"));
    // The search for functions acts as the letters are typed, so the hidden row is checked without
    // a wait.
    ASSERT_TRUE(first->isHidden());
    EXPECT_FALSE(info->text().contains(picked)) << info->text().toStdString();
    EXPECT_EQ(tree->currentItem(), nullptr);
    EXPECT_TRUE(tree->selectedItems().isEmpty());
    // The one function still listed can be picked as usual, and the description returns. The pane
    // was emptied, not switched off.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(round).center());
    EXPECT_TRUE(info->text().startsWith(round->text(0))) << info->text().toStdString();
}

// A star is the user's: it is still there when the workspace was closed and
// opened again. Every function row has its picture at the left.
TEST_F(CustomFieldDialogsTest, StarsOutliveTheWorkspaceAndFunctionRowsShowTheirPicture)
{
    TChartsDataSourceCustomCalculatedFieldForm *dialog = calculated(orderLines());
    QTreeWidget *tree = dialog->FunctionsTree();
    ASSERT_GE(tree->topLevelItemCount(), 3);
    QWidget *viewport = tree->viewport();
    // The picture the list draws before the text: not empty, at its size.
    for (int row = 0; row < tree->topLevelItemCount(); ++row) {
        // A picture that could not be loaded would give an icon without any visible pixel. The
        // loop stops at the first pixel that is not fully transparent.
        const QImage picture = tree->topLevelItem(row)->icon(0).pixmap(tree->iconSize()).toImage();
        bool drawn = false;
        for (int y = 0; y < picture.height() && !drawn; ++y)
            for (int x = 0; x < picture.width() && !drawn; ++x)
                drawn = qAlpha(picture.pixel(x, y)) != 0;
        ASSERT_TRUE(drawn) << "row " << row;
    }
    EXPECT_EQ(tree->iconSize(), QSize(dialog->ScaleValue(32), dialog->ScaleValue(32)));
    const QRect line = tree->visualItemRect(tree->topLevelItem(2));
    const QPoint star(tree->header()->sectionViewportPosition(1) + tree->header()->sectionSize(1) / 2,
                      line.center().y());
    // Moves the mouse over the star without a button, since an unstarred row shows its star only
    // there, and then clicks it.
    QMouseEvent move(QEvent::MouseMove, star, viewport->mapToGlobal(star), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, star);
    const QString starred = tree->topLevelItem(2)->text(0);
    ASSERT_TRUE(dialog->Catalogue().Function(tree->topLevelItem(2)->data(0, Qt::UserRole).toInt()).IsStarred);
    // The star is written in the background. It has to be stored before the dialog goes and the
    // workspace is closed, or the reopened one might not have it.
    threads->WaitThreadsTerminate();
    delete dialog;

    // The workspace is really closed and loaded again, so the star must come from what was stored
    // and not from anything still in memory. Earlier handles are no longer used after this.
    closeWorkspace();
    openSampleWorkspace();
    dialog = calculated(orderLines());
    dialog->FunctionGroupCombo()->setCurrentIndex(1); // Starred
    tree = dialog->FunctionsTree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), starred);
    // Removes the star from the user's settings again, as it would now outlive this test too.
    dialog->acUnstarAllExecute();
    threads->WaitThreadsTerminate();
}

// "Unstar All" from the functions list's menu while every function is
// listed keeps the list as the user left it, scrolled and selected, and only
// takes the stars away; in the starred list it leaves the list empty.
TEST_F(CustomFieldDialogsTest, UnstarAllKeepsTheListOfEveryFunctionInPlace)
{
    TChartsDataSourceCustomCalculatedFieldForm *dialog = calculated(orderLines());
    // A small window makes the list longer than its visible part, which the check of the scroll
    // position needs.
    dialog->resize(900, 500);
    dialog->show();
    QTreeWidget *tree = dialog->FunctionsTree();
    ASSERT_EQ(dialog->FunctionGroupCombo()->currentIndex(), 0); // All
    const int rows = tree->topLevelItemCount();
    ASSERT_GE(rows, 10);
    // The last but one row is far enough down that the list has to scroll to show it. An unwanted
    // jump to the top would then be noticed.
    QTreeWidgetItem *chosen = tree->topLevelItem(rows - 2);
    tree->setCurrentItem(chosen);
    tree->scrollToItem(chosen);
    QApplication::processEvents();
    const int scrolled = tree->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0) << "the list is longer than its window";
    // Two functions are starred, the chosen one and the first, so that the action changes rows
    // both inside and outside the visible part.
    dialog->ToggleStar(chosen->data(0, Qt::UserRole).toInt());
    dialog->ToggleStar(tree->topLevelItem(0)->data(0, Qt::UserRole).toInt());
    threads->WaitThreadsTerminate();
    // The entry is found by its caption and triggered like a click in the menu. The events are
    // processed afterwards so that a late refresh of the list would show before the checks.
    const auto unstarAll = [this, dialog] {
        QAction *action = nullptr;
        for (QAction *entry : dialog->findChildren<QAction *>())
            if (entry->text() == QStringLiteral("Unstar All"))
                action = entry;
        ASSERT_NE(action, nullptr);
        action->trigger();
        threads->WaitThreadsTerminate();
        QApplication::processEvents();
    };
    unstarAll();
    EXPECT_FALSE(dialog->Catalogue().HasStarred());
    ASSERT_EQ(tree->topLevelItemCount(), rows);
    // The same item object must still be current. A list that had been emptied and filled again
    // would hold other objects, and would lose the selection and the scroll position with them.
    EXPECT_EQ(tree->currentItem(), chosen) << "the rows are the same rows";
    EXPECT_EQ(tree->verticalScrollBar()->value(), scrolled);
    // The second column keeps the star's state in this role. It is read for all rows, including
    // those scrolled out of view.
    for (int row = 0; row < rows; ++row)
        EXPECT_FALSE(tree->topLevelItem(row)->data(1, Qt::UserRole + 3).toBool()) << row;

    // In the starred list the rows go.
    dialog->ToggleStar(0);
    threads->WaitThreadsTerminate();
    dialog->FunctionGroupCombo()->setCurrentIndex(1); // Starred
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    // The same action now has the opposite effect on the rows: the list shows starred functions
    // only, so with the last star gone nothing is left in it.
    unstarAll();
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    delete dialog;
}

// Opening a new field's dialog makes a working copy in the service; deleting the dialog has to
// give it back exactly once. The calculated and sorted dialogs are covered by the cancel test
// above.
TEST_F(CustomFieldDialogsTest, ClosingANewFieldsDialogDiscardsItsCopyOnce)
{
    void *dataSource = orderLines();
    const qsizetype before = fields(dataSource).size();
    const std::function<TBaseForm *()> makers[] = {
        [&] { return open<TChartsDataSourceCustomChangeTypeFieldForm>(dataSource, nullptr, QString(), false); },
        [&] { return open<TChartsDataSourceCustomMappedFieldForm>(dataSource, nullptr, QString(), false); },
        [&] { return open<TChartsDataSourceCustomConcatFieldForm>(dataSource, nullptr, QString(), QStringList{}); },
    };
    for (const auto &make : makers) {
        TBaseForm *dialog = make();
        delete dialog;
    }
    // Deleted dialogs may have left loads or previews under way. They are finished before the
    // count, so that the comparison is made in a quiet state.
    threads->WaitThreadsTerminate();
    EXPECT_EQ(fields(dataSource).size(), before);
    // False means that making and discarding the three copies has left no step in the undo
    // history.
    EXPECT_FALSE(facade.chartsWorkspaceFormUndo(service)) << "nothing to undo";
}

} // namespace
