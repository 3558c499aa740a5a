// What the filter editor tests share: the real libkor and editor library,
// a facade over a fresh context, temporary core filter lists and a way to
// describe a filter tree briefly.
#pragma once

#include "CCZelmora.h"
#include "CMFilters.h"
#include "FilterNestedListFrame.h"
#include "KorInterface.h"
#include "RuntimeLibrary.h"
#include "ZelmoraRoutines_Strings.h"
#include "libkor.h"
#include "libolm.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// Sits in the global namespace beside QString, so that googletest finds it by argument-dependent
// lookup and prints failed comparisons as quoted text.
inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

namespace filtertest {

using namespace libkorInterface;

// A condition or group as a test writes it.
struct Spec {
    // The defaults describe an enabled, non-negated string comparison joined with "and", so a test
    // sets just the fields it cares about.
    qint32 Criteria = FilterCriteria::Equal;
    QString Field;
    QString Value1;
    QString Value2;
    TCMDatasetFieldType FieldType = DatasetFieldTypeString;
    TCMFilterOperator Operator = foAnd;
    bool Enable = true;
    bool Negate = false;
    // Children are held by value, so copying a spec copies the whole tree below it.
    std::vector<Spec> Children;
    TCMFilterValueType ValueType = fvtString;
    QString TagGroup;
};

// A group has no field and no values of its own; those stay empty and the children carry the
// conditions.
inline Spec Group(std::vector<Spec> children, bool enable = true, bool negate = false,
                  TCMFilterOperator op = foAnd)
{
    Spec group;
    group.Criteria = FilterCriteria::Group;
    group.FieldType = DatasetFieldTypeDefault;
    group.Children = std::move(children);
    group.Enable = enable;
    group.Negate = negate;
    group.Operator = op;
    return group;
}

// Value2, Enable, Negate, ValueType and TagGroup keep the defaults of Spec; a test that needs
// another one changes the returned copy, as it does for Value2 of a range.
inline Spec Cond(const QString &field, qint32 criteria, const QString &value1 = {},
                 TCMDatasetFieldType type = DatasetFieldTypeString, TCMFilterOperator op = foAnd)
{
    Spec c;
    c.Field = field;
    c.Criteria = criteria;
    c.Value1 = value1;
    c.FieldType = type;
    c.Operator = op;
    return c;
}

// The libraries live as long as the suite, the context as long as one test. A derived fixture
// calls this SetUp first and this TearDown last, so that its own objects exist only while
// CoreFacade points to a live context.
class FilterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        LoadLibkor();
        LoadLibolm();
        RegisterLibolmCallbacks();
        // A fixed locale keeps number and date texts the same on every machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    static void TearDownTestSuite()
    {
        // Unloading runs in the reverse order of loading.
        UnloadLibolm();
        UnloadLibkor();
    }

    void SetUp() override
    {
        // A fatal failure here makes googletest skip the test body, so no test runs against a
        // library that did not load.
        ASSERT_EQ(LibkorLoadStatus(), zplatform::LoadStatusLoaded);
        // The number options are kept outside the fixture, so the previous ones are saved here and
        // put back in TearDown; otherwise they would leak into later tests.
        savedNumbers = NumberTextOptions();
        SetNumberTextOptions({false, false});
        facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
        ASSERT_NE(facade.FCCHandle, nullptr);
        CoreFacade = &facade;
    }

    void TearDown() override
    {
        // The lists are freed through the facade while its context still exists; after that the
        // global pointer is cleared, and the context goes last.
        for (void *list : lists)
            facade.freeFilterSortInstance(list);
        CoreFacade = nullptr;
        kor::contextDestroy(facade.FCCHandle);
        SetNumberTextOptions(savedNumbers);
    }

    // A temporary core list of the type, freed after the test.
    void *NewList(TCMObjectType type = Filters)
    {
        void *list = facade.createInstanceForLoadingExistingFilterSort(type);
        lists.push_back(list);
        return list;
    }

    // Writes a spec into a new filter of a list (or of a group filter).
    static void WriteFilter(void *filterHandle, const Spec &spec)
    {
        TCMFilter filter;
        filter.FCCHandle = filterHandle;
        // The bracket lasts until the function returns, so a group is still open for writing while
        // the recursion below fills its children.
        TCMAccessBracket bracket(filter, TCMAccessBracket::ReadWrite);
        filter.SetFilterCriteria(spec.Criteria);
        filter.setFieldName(spec.Field);
        filter.setValue1(spec.Value1);
        filter.setValue2(spec.Value2);
        filter.setFieldType(spec.FieldType);
        filter.setOperator(spec.Operator);
        filter.setEnable(spec.Enable);
        filter.setNegate(spec.Negate);
        filter.setValueType(spec.ValueType);
        filter.setTagGroup(spec.TagGroup);
        for (const Spec &child : spec.Children)
            WriteFilter(filter.addNewChildFilter(), child);
    }

    // Writes the specs as top-level filters in the given order. The returned handle stays in the
    // fixture's list of handles, so the caller must not free it.
    void *NewFilterList(const std::vector<Spec> &specs)
    {
        void *list = NewList(Filters);
        TCMFilters filters;
        filters.FCCHandle = list;
        TCMAccessBracket bracket(filters, TCMAccessBracket::ReadWrite);
        for (const Spec &spec : specs)
            WriteFilter(filters.addNewFilter(), spec);
        return list;
    }

    // The tree of a core filter list as text: "field criterion value1|value2
    // [flags]" per filter, groups in parentheses.
    static QString Describe(void *filterHandle)
    {
        TCMFilter filter;
        filter.FCCHandle = filterHandle;
        TCMAccessBracket bracket(filter, TCMAccessBracket::Read);
        // Both values go through one arg call, so a marker such as %4 inside Value1 is not
        // replaced by Value2. An enabled condition on qty with criterion 3 and value 5 starts with
        // "qty 3 5|" and contains "e1 n0".
        QString text = QStringLiteral("%1 %2 %3|%4 t%5 o%6 e%7 n%8 v%9")
                           .arg(filter.FieldName())
                           .arg(filter.GetFilterCriteria())
                           .arg(filter.Value1(), filter.Value2())
                           .arg(int(filter.FieldType()))
                           .arg(int(filter.Operator()))
                           .arg(int(filter.Enable()))
                           .arg(int(filter.Negate()))
                           .arg(int(filter.ValueType()));
        // A group without children gets no parentheses, so just its criterion and field type tell
        // it from a condition.
        if (filter.ChildFiltersCount() > 0) {
            QStringList children;
            for (quint32 i = 0; i < filter.ChildFiltersCount(); ++i)
                children.append(Describe(filter.GetChildFilter(qint32(i))));
            text += QStringLiteral(" (") + children.join(QStringLiteral("; ")) + QLatin1Char(')');
        }
        return text;
    }

    // Gives one text per top-level filter, in list order; comparing the result with an expected
    // list therefore checks number, order and nesting at once.
    static QStringList DescribeList(void *listHandle)
    {
        TCMFilters filters;
        filters.FCCHandle = listHandle;
        TCMAccessBracket bracket(filters, TCMAccessBracket::Read);
        QStringList all;
        for (quint32 i = 0; i < filters.FiltersCount(); ++i)
            all.append(Describe(filters.GetFilter(qint32(i))));
        return all;
    }

    // CoreFacade points at this member between SetUp and TearDown, so nothing may use the global
    // outside that span.
    TCCZelmora facade;
    std::vector<void *> lists;
    TNumberTextOptions savedNumbers;
};

} // namespace filtertest
