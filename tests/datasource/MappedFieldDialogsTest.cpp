// The two small windows of the mapped field dialog: the add-rule dialog
// (ticked values, hidden ones too; a range's two bounds; NULL as "(Null)")
// and the source-values popup (its answer, once; a date and time range
// previewed on two lines).
#include "MappedFieldAddRuleForm.h"
#include "MappedFieldRangeEditor.h"
#include "MappedFieldSourceValuesPopup.h"

#include "KorInterface.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace libkorInterface;

TEST(MappedFieldAddRule, TickedValuesHiddenOnesTooOrTheTwoBoundsAreTheAnswer)
{
    auto *dialog = TBaseForm::Create<TChartsDataSourceCustomMappedFieldAddRuleForm>(nullptr);
    dialog->PrepareShow(ChartsDataSourceCustomFieldMappingMethodSet, ChartsFieldTypeString,
                        {QStringLiteral("apple"), QStringLiteral("Banana"), QStringLiteral("(NULL)")});
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Add Many-to-One Values"));
    EXPECT_TRUE(dialog->SourceValues().isEmpty()) << "nothing ticked";
    dialog->FilterEdit()->setText(QStringLiteral("AN"));
    EXPECT_TRUE(dialog->ValueList()->item(0)->isHidden());
    EXPECT_FALSE(dialog->ValueList()->item(1)->isHidden()) << "letter case ignored";
    dialog->CheckValues(false, true);
    EXPECT_EQ(dialog->SourceValues(), (QStringList{"apple", "Banana", "(NULL)"}));
    dialog->MappedValueEdit()->setText(QStringLiteral("Fruit"));
    EXPECT_EQ(dialog->MappedValue(), QStringLiteral("Fruit"));
    dialog->SetToNullButton()->setChecked(true);
    EXPECT_EQ(dialog->MappedValue(), QStringLiteral("(Null)"));
    EXPECT_FALSE(dialog->IncludeLowerBound()) << "only a range has bounds";
    delete dialog;

    dialog = TBaseForm::Create<TChartsDataSourceCustomMappedFieldAddRuleForm>(nullptr);
    dialog->PrepareShow(ChartsDataSourceCustomFieldMappingMethodRange, ChartsFieldTypeInt, {});
    TMappedFieldRangeEditor *range = dialog->RangeEditor();
    range->LowerBoundEdit()->setText(QStringLiteral("10"));
    range->IncludeLowerBoundBox()->setChecked(true);
    EXPECT_EQ(range->Preview()->text(), QStringLiteral("Value >= 10"));
    EXPECT_EQ(dialog->SourceValues(), (QStringList{"10", ""}));
    EXPECT_TRUE(dialog->IncludeLowerBound());
    delete dialog;
}

TEST(MappedFieldSourceValuesPopup, OKAnswersOnceAndALongRangeReadsOnTwoLines)
{
    auto *popup = TBaseForm::Create<TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm>(nullptr);
    QPointer<TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm> alive = popup;
    popup->PrepareShow_Range(QStringLiteral("2024-01-05 10:30:00"), QStringLiteral("2024-02-01 00:00:00"), true,
                             false, ChartsFieldTypeDateTime);
    EXPECT_EQ(popup->RangeEditor()->Preview()->text(),
              QStringLiteral("2024-01-05 10:30:00 <= Value\n< 2024-02-01 00:00:00"));
    int answers = 0;
    QStringList values;
    popup->OnEditSourceValuesEvent = [&](qint32 method, const QStringList &given, bool lower, bool upper) {
        ++answers;
        values = given;
        EXPECT_EQ(method, ChartsDataSourceCustomFieldMappingMethodRange);
        EXPECT_TRUE(lower);
        EXPECT_FALSE(upper);
    };
    popup->btOKClick();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(values, (QStringList{"2024-01-05 10:30:00", "2024-02-01 00:00:00"}));
    delete alive.data();

    // A set: an added value is answered with the others.
    popup = TBaseForm::Create<TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm>(nullptr);
    alive = popup;
    popup->PrepareShow_Set({QStringLiteral("(NULL)")}, {QStringLiteral("a"), QStringLiteral("b")});
    popup->btAddClick();
    popup->OnEditSourceValuesEvent = [&](qint32, const QStringList &given, bool, bool) { values = given; };
    popup->btOKClick();
    EXPECT_EQ(values, (QStringList{"a", "b", ""}));
    delete alive.data();
}
