// The custom sort order and calculated field dialogs on the real core
// library with the sample workspace: what OK commits (and the preview grid
// then shows), what the formula preview says, the function stars, and that
// cancelling leaves the data source and the undo history as they were.
#include "PreviewTestFixture.h"

#include "CMChartsDataSourceCustomBaseField.h"
#include "CustomCalculatedFieldForm.h"
#include "CustomSortedFieldForm.h"
#include "ChartsParameterTree.h"
#include "libolm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

using namespace previewtest;

namespace {

class CustomFieldDialogsTest : public DesignerPreviewTest {
protected:
    // The formula editor is the code editor library's.
    static void SetUpTestSuite()
    {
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
        ASSERT_EQ(LibolmLoadStatus(), 3);
        DesignerPreviewTest::SetUp();
    }
    void TearDown() override
    {
        for (QPointer<TBaseForm> &dialog : dialogs)
            delete dialog.data();
        threads->WaitThreadsTerminate();
        DesignerPreviewTest::TearDown();
    }
    void *orderLines() { return dataSourceNamed(QStringLiteral("Order Lines")); }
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
        for (void *field : fields(dataSource))
            if (facade.chartsWorkspaceFormObtainChartFieldFullDisplayName(service, dataSource, field) == name)
                return field;
        return nullptr;
    }
    TChartsDataSourceCustomCalculatedFieldForm *calculated(void *dataSource, void *field = nullptr)
    {
        auto *dialog = TBaseForm::Create<TChartsDataSourceCustomCalculatedFieldForm>(nullptr);
        dialogs.append(dialog);
        dialog->PrepareShow(service, dataSource, field, QString(), {});
        dialog->show();
        EXPECT_TRUE(waitUntil([&] { return !dialog->IsLoading(); }));
        return dialog;
    }
    TChartsDataSourceCustomSortedFieldForm *sorted(void *dataSource, void *field, const QString &depending)
    {
        auto *dialog = TBaseForm::Create<TChartsDataSourceCustomSortedFieldForm>(nullptr);
        dialogs.append(dialog);
        dialog->PrepareShow(service, dataSource, field, depending, false);
        EXPECT_TRUE(waitUntil([&] { return !dialog->IsLoading(); }));
        return dialog;
    }
    // The formula identifier of a field as the fields tree offers it.
    static QString identifierOf(TChartsDataSourceCustomCalculatedFieldForm *dialog, const QString &name)
    {
        const auto items = dialog->FieldsTree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return items.isEmpty() ? QString() : items.first()->data(0, Qt::UserRole + 1).toString();
    }
    static bool commit(TBaseForm *dialog)
    {
        return waitUntil([&] { return dialog->ModalResult() == mrOk; });
    }

    QList<QPointer<TBaseForm>> dialogs;
};

TEST_F(CustomFieldDialogsTest, TheFormulaPreviewsTheFirstRowAndOKAddsTheFieldWithItsValues)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Order Lines"));
    void *dataSource = orderLines();
    auto *dialog = calculated(dataSource);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("New Calculated Field"));
    ASSERT_NE(dialog->EditCopy(), nullptr);
    const QString quantity = identifierOf(dialog, QStringLiteral("quantity"));
    const QString price = identifierOf(dialog, QStringLiteral("unit_price"));
    ASSERT_FALSE(quantity.isEmpty());
    ASSERT_FALSE(price.isEmpty());

    dialog->NameEdit()->setText(QStringLiteral("Amount"));
    // The empty formula of the new field is previewed first.
    ASSERT_TRUE(waitUntil([&] { return !dialog->PreviewValueLabel()->text().isEmpty(); }));
    const int runs = dialog->PreviewRuns();
    dialog->FormulaEditor()->SetText((quantity + QStringLiteral(" * ") + price).toUtf8());
    QElapsedTimer clock;
    clock.start();
    bool number = false;
    ASSERT_TRUE(waitUntil([&] {
        dialog->PreviewValueLabel()->text().toDouble(&number);
        return dialog->PreviewRuns() > runs && number && dialog->ErrorImage()->isHidden();
    })) << dialog->PreviewValueLabel()->text().toStdString() << " for " << quantity.toStdString();
    EXPECT_LT(clock.elapsed(), 1000);
    const double shown = dialog->PreviewValueLabel()->text().toDouble();

    // A formula that cannot be read says why, beside the error icon.
    dialog->FormulaEditor()->SetText((quantity + QStringLiteral(" +")).toUtf8());
    ASSERT_TRUE(waitUntil(
        [&] { return dialog->PreviewValueLabel()->text().contains(QStringLiteral("ends too early")); }));
    EXPECT_FALSE(dialog->ErrorImage()->isHidden());

    dialog->FormulaEditor()->SetText((quantity + QStringLiteral(" * ") + price).toUtf8());
    const int shownBefore = form->Preview()->ShownResultCount();
    dialog->btOKClick();
    ASSERT_TRUE(commit(dialog));
    EXPECT_EQ(dialog->EditCopy(), nullptr);

    form->Preview()->RefreshData();
    void *dataset = nextResult(form, shownBefore);
    const QStringList names = columns(dataset);
    const int amount = names.indexOf(QStringLiteral("Amount"));
    const int q = names.indexOf(QStringLiteral("order_lines.quantity"));
    const int p = names.indexOf(QStringLiteral("order_lines.unit_price"));
    ASSERT_GE(amount, 0) << names.join(',').toStdString();
    ASSERT_GE(q, 0);
    ASSERT_GE(p, 0);
    const Rows all = rows(dataset);
    ASSERT_FALSE(all.empty());
    EXPECT_DOUBLE_EQ(all[0][amount].toDouble(), shown);
    for (const auto &row : all)
        EXPECT_NEAR(row[amount].toDouble(), row[q].toDouble() * row[p].toDouble(), 1e-9);
}

TEST_F(CustomFieldDialogsTest, AParameterIsInsertedAtTheCaretAsItsPlaceholder)
{
    auto *dialog = calculated(orderLines());
    QTreeWidget *tree = dialog->ParameterTree()->VTree();
    ASSERT_TRUE(waitUntil([&] { return tree->topLevelItemCount() > 0; })) << "the sample has the parameter Year";
    dialog->FormulaEditor()->SetText("");
    tree->setCurrentItem(tree->topLevelItem(0));
    dialog->ParameterTree()->InsertSelected();
    const QString placeholder = TChartsParameterTreeFrame::NodeObject(tree->topLevelItem(0)).DragValue;
    EXPECT_FALSE(placeholder.isEmpty());
    EXPECT_EQ(GetEEMemoText(dialog->FormulaEditor()), placeholder);
}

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
    threads->WaitThreadsTerminate();
    EXPECT_EQ(fields(dataSource).size(), before);
    EXPECT_EQ(fieldNamed(dataSource, QStringLiteral("Dropped")), nullptr);
    EXPECT_FALSE(facade.chartsWorkspaceFormUndo(service)) << "nothing to undo";
}

TEST_F(CustomFieldDialogsTest, AFunctionWithTwoPlaceholdersHasItsFirstSelected)
{
    auto *dialog = calculated(orderLines());
    const auto &functions = dialog->Catalogue().Functions();
    int chosen = -1;
    for (int i = 0; i < functions.size() && chosen < 0; ++i)
        if (functions[i].Placeholders.size() >= 2)
            chosen = i;
    ASSERT_GE(chosen, 0) << "no function with two placeholders";
    dialog->FormulaEditor()->SetText("");
    dialog->InsertFunction(chosen);
    const TEEPlaceholder first = functions[chosen].Placeholders.first();
    TEEMemo *memo = dialog->FormulaEditor();
    EXPECT_EQ(GetEEMemoText(memo), functions[chosen].FullName);
    EXPECT_EQ(memo->GetSelectionStart(0), first.StartPos);
    EXPECT_EQ(memo->GetSelectionEnd(0), first.StartPos + first.Length);
}

TEST_F(CustomFieldDialogsTest, ThePreviewFollowsTheFirstChangeNotTheLastKeystroke)
{
    auto *dialog = calculated(orderLines());
    QTimer *timer = dialog->PreviewTimer();
    EXPECT_EQ(timer->interval(), 200);
    EXPECT_FALSE(timer->isActive());
    dialog->FormulaEditor()->SetText("1");
    ASSERT_TRUE(waitUntil([&] { return timer->isActive(); }));
    settle(120);
    dialog->FormulaEditor()->SetText("12");
    settle(10);
    EXPECT_LT(timer->remainingTime(), 120) << "a running timer is not restarted";
}

TEST_F(CustomFieldDialogsTest, StarsMoveInAndOutOfTheStarredGroup)
{
    auto *dialog = calculated(orderLines());
    ASSERT_GE(dialog->Catalogue().Functions().size(), 3);
    // Unstar All with nothing starred here asks nothing of the core library:
    // a star set behind the dialog's back survives it.
    const QString behind = dialog->Catalogue().Function(2).FullName;
    ASSERT_FALSE(dialog->Catalogue().HasStarred());
    facade.chartsWorkspaceFormUpdateCustomCalculatedFieldFunctionStarState(service, behind, true);
    dialog->acUnstarAllExecute();
    threads->WaitThreadsTerminate();
    {
        auto *second = calculated(orderLines());
        EXPECT_TRUE(second->Catalogue().Function(2).IsStarred);
        delete second;
    }
    facade.chartsWorkspaceFormUpdateCustomCalculatedFieldFunctionStarState(service, behind, false);

    dialog->ToggleStar(0);
    dialog->ToggleStar(1);
    dialog->FunctionGroupCombo()->setCurrentIndex(1); // Starred
    QTreeWidget *tree = dialog->FunctionsTree();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    // Unstarring the first row selects the next one ...
    tree->setCurrentItem(tree->topLevelItem(0));
    dialog->ToggleStar(0);
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->currentItem()->data(0, Qt::UserRole).toInt(), 1);
    // ... and the last row leaves nothing to select.
    dialog->ToggleStar(1);
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    EXPECT_FALSE(dialog->Catalogue().HasStarred());
    threads->WaitThreadsTerminate();
}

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
        QStringList answers{QStringLiteral("High"), QStringLiteral("Medium"), QStringLiteral("Low")};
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
        void *copy = facade.chartsWorkspaceFormEditCustomField(service, dataSource, stored);
        ASSERT_NE(copy, nullptr);
        {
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
        facade.chartsWorkspaceFormCancelUpdateCustomField(service, dataSource, copy);
    }
}

TEST_F(CustomFieldDialogsTest, SuggestionsAreTheSourceFieldsValuesAndMoveByRow)
{
    void *dataSource = orderLines();
    auto *dialog = sorted(dataSource, nullptr, QString());
    // The suggestions of the field the new one starts from come first.
    ASSERT_TRUE(waitUntil([&] { return dialog->SuggestionFetches() > 0; }));
    const int fetched = dialog->SuggestionFetches();
    dialog->SourceFieldCombo()->setCurrentText(QStringLiteral("products.category"));
    emit dialog->SourceFieldCombo()->activated(dialog->SourceFieldCombo()->currentIndex());
    ASSERT_TRUE(waitUntil([&] { return dialog->SuggestionFetches() > fetched; }));
    QStringList categories;
    for (const auto &row : handRows("SELECT DISTINCT category FROM products WHERE category IS NOT NULL"))
        categories << row[0];
    QStringList suggested = dialog->Values().Suggested;
    suggested.sort();
    categories.sort();
    EXPECT_EQ(suggested, categories);

    // The second row moves, whatever its caption.
    QListWidget *list = dialog->SuggestedList();
    ASSERT_GE(list->count(), 2);
    const QString second = list->item(1)->text();
    list->item(1)->setSelected(true);
    dialog->btSetLeftRightClick();
    EXPECT_EQ(dialog->Values().Sorted, QStringList{second});
    EXPECT_FALSE(dialog->Values().Suggested.contains(second));

    // Dragged back onto the first suggestion, it goes in before it.
    QListWidget *sortedList = dialog->SortedList();
    ASSERT_EQ(sortedList->count(), 1);
    sortedList->item(0)->setSelected(true);
    dialog->DropOnOtherList(sortedList, 0);
    EXPECT_TRUE(dialog->Values().Sorted.isEmpty());
    EXPECT_EQ(dialog->Values().Suggested.first(), second);
    EXPECT_TRUE(list->item(0)->isSelected());
}

TEST_F(CustomFieldDialogsTest, ABrokenSourceIsTheLastRedEntryWithItsErrorAndNoSuggestions)
{
    void *dataSource = orderLines();
    // A sorted field on a column that then goes away from the data source
    // (written behind the core library's checks, as a changed query would).
    void *copy = facade.chartsWorkspaceFormAddCustomSortedField(service, dataSource, QString());
    ASSERT_NE(copy, nullptr);
    {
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
        TCMChartsDataSourceCustomSortedField field;
        field.FCCHandle = stored;
        TCMAccessBracket bracket(field, TCMAccessBracket::ReadWrite);
        field.setSrcFieldFullDisplayName(QStringLiteral("order_lines.no_such_column"));
    }

    auto *dialog = sorted(dataSource, stored, QString());
    QComboBox *combo = dialog->SourceFieldCombo();
    ASSERT_GT(combo->count(), 0);
    EXPECT_EQ(combo->currentIndex(), combo->count() - 1);
    EXPECT_EQ(combo->currentText(), QStringLiteral("order_lines.no_such_column"));
    EXPECT_EQ(combo->itemData(combo->count() - 1, Qt::ForegroundRole).value<QColor>(), QColor(237, 28, 36));
    EXPECT_FALSE(dialog->SourceErrorImage()->isHidden());
    EXPECT_FALSE(dialog->SourceErrorImage()->toolTip().isEmpty());
    settle(200);
    EXPECT_EQ(dialog->SuggestionFetches(), 0);
    EXPECT_TRUE(dialog->Values().Suggested.isEmpty());
}

} // namespace
