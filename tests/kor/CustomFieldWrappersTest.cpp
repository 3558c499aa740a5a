// The custom-field wrappers of the program over the real core library: the
// four common properties sit at another number in each kind, every property
// a dialog writes comes back from a saved and reopened workspace, and the
// list operations (rules, source values, sorted values) keep their order.
#include "ChartsWorkspaceTestSupport.h"

#include "CMChartsDataSourceCustomBaseField.h"

namespace {

using namespace chartstest;

// A saved workspace with one data source and one query node, and no custom fields yet. The node's
// name Q and its field names form the display names used below, such as "Q.company_name".
QByteArray workspaceWithOneQuery()
{
    return R"({
  "format": "Zelmora BI workspace",
  "formatVersion": 2,
  "id": "ws-1",
  "objects": [
    {"kind": "dataSource", "id": "ds-1", "name": "Customers", "formatVersion": 1,
     "linkedConnections": ["Zelmora Sample"],
     "nodes": [{"id": "n-1", "type": 1, "name": "Q", "connection": "Zelmora Sample",
                "sql": "SELECT customer_id, company_name FROM customers",
                "fields": [{"name": "customer_id", "type": 3}, {"name": "company_name", "type": 7}]}]}
  ]
}
)";
}

// Runs the wrapper classes against the fixture's own core. The wrappers are given just a handle,
// so the global CoreFacade is pointed at this fixture's facade for the length of a test. edit()
// and read() then wrap a handle and hold an access open while the test's function runs.
class CustomFieldWrappersTest : public ChartsWorkspaceTest {
protected:
    void SetUp() override
    {
        // The base class has to be set up before its facade is published through the global.
        ChartsWorkspaceTest::SetUp();
        // A fatal failure in the base SetUp() returns from that function alone, so it must be
        // checked here before going on.
        if (HasFatalFailure())
            return;
        previous = CoreFacade;
        CoreFacade = &facade;
    }
    void TearDown() override
    {
        // The global is restored before the base class tears down, so it no longer points at the
        // facade while that happens.
        CoreFacade = previous;
        ChartsWorkspaceTest::TearDown();
    }
    // Writes through the wrapper T inside one read-write bracket.
    template <class T> void edit(void *handle, const std::function<void(T &)> &write)
    {
        // The handle must be set before the bracket opens access on it. The bracket is declared
        // after the wrapper, so it is destroyed first and access ends while the wrapper still
        // exists. By the time edit() returns, the field can be committed.
        T field;
        field.FCCHandle = handle;
        TCMAccessBracket bracket(field, TCMAccessBracket::ReadWrite);
        write(field);
    }
    // The counterpart of edit() with read access. Callers name T explicitly, since it cannot be
    // deduced from a lambda passed as a std::function.
    template <class T> void read(void *handle, const std::function<void(T &)> &check)
    {
        T field;
        field.FCCHandle = handle;
        TCMAccessBracket bracket(field, TCMAccessBracket::Read);
        check(field);
    }
    // The facade that was global before the test, put back by TearDown().
    TCCZelmora *previous = nullptr;
};

TEST_F(CustomFieldWrappersTest, TheCommonPropertiesFollowEachKindsNumbers)
{
    const QString path = documents.filePath(QStringLiteral("kinds.zbi"));
    writeFile(path, workspaceWithOneQuery());
    void *service = newService();
    ASSERT_TRUE(openFile(service, path));
    void *dataSource = facade.chartsWorkspaceFormObtainDataSource(service, 0, false);
    ASSERT_NE(dataSource, nullptr);

    // Pairs a new field with the wrapper of its kind and the property number at which that kind
    // keeps its UUID.
    struct Case {
        const char *kind;
        void *field;
        qint32 uuidNumber;
        TCMChartsDataSourceCustomBaseField *wrapper;
    };
    // The wrappers are separate variables because the table below stores their addresses as base
    // pointers; they have to outlive it.
    TCMChartsDataSourceCustomConcatField concat;
    TCMChartsDataSourceCustomMappedField mapped;
    TCMChartsDataSourceCustomChangeTypeField changed;
    TCMChartsDataSourceCustomSortedField sorted;
    TCMChartsDataSourceCustomCalculatedField calculated;
    const QString source = QStringLiteral("Q.company_name");
    // Building the table also creates the five fields. The UUID sits at 3, 6, 3, 1 and 1, so a
    // number taken from one kind could hit a different property in another.
    const Case cases[] = {
        {"concatenated", facade.chartsWorkspaceFormAddCustomConcatField(service, dataSource, QString(), nullptr), 3,
         &concat},
        {"mapped", facade.chartsWorkspaceFormAddCustomMappedField(service, dataSource, source), 6, &mapped},
        {"changed type", facade.chartsWorkspaceFormAddCustomChangeTypeField(service, dataSource, source), 3,
         &changed},
        {"sorted", facade.chartsWorkspaceFormAddCustomSortedField(service, dataSource, source), 1, &sorted},
        {"calculated", facade.chartsWorkspaceFormAddCustomCalculatedField(service, dataSource, source, nullptr), 1,
         &calculated},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_NE(c.field, nullptr);
        c.wrapper->FCCHandle = c.field;
        // The base class asks for a common property by its index, and the concrete kind translates
        // that into its own number: 6 for a mapped field, 1 for a sorted one.
        EXPECT_EQ(c.wrapper->GetPropertyIndex(TCMChartsDataSourceCustomBaseField::FieldUUIDIndex), c.uuidNumber);
        TCMAccessBracket bracket(*c.wrapper, TCMAccessBracket::ReadWrite);
        const QString uuid = c.wrapper->FieldUUID();
        EXPECT_FALSE(uuid.isEmpty());
        // Reads the same property directly by number, bypassing the wrapper, so a wrong
        // translation cannot confirm itself.
        EXPECT_EQ(uuid, QString::fromStdString(readString(c.field, c.uuidNumber)));
        c.wrapper->setFieldDisplayName(QStringLiteral("Label ") + QLatin1String(c.kind));
        EXPECT_EQ(c.wrapper->FieldDisplayName(), QStringLiteral("Label ") + QLatin1String(c.kind));
        EXPECT_FALSE(c.wrapper->IsBroken());
        // These fields are not committed; cancelling drops each one after its checks.
        EXPECT_TRUE(facade.chartsWorkspaceFormCancelUpdateCustomField(service, dataSource, c.field));
    }

    // The base class binds none of the four: empty reads, writes ignored.
    TCMChartsDataSourceCustomBaseField base;
    base.FCCHandle = cases[0].field;
    // Just the translation is asked for here. No property is read through the handle, whose field
    // was cancelled in the loop above.
    for (qint32 index = 0; index < 4; ++index)
        EXPECT_EQ(base.GetPropertyIndex(index), -1);
}

// Creates one field of each kind, fills it through its wrapper, commits it and saves. A second
// service then opens the file, so the values checked at the end must have gone through the saved
// workspace.
TEST_F(CustomFieldWrappersTest, EveryWrittenPropertyComesBackFromTheSavedWorkspace)
{
    const QString path = documents.filePath(QStringLiteral("custom.zbi"));
    writeFile(path, workspaceWithOneQuery());
    void *service = newService();
    ASSERT_TRUE(openFile(service, path));
    void *dataSource = facade.chartsWorkspaceFormObtainDataSource(service, 0, false);
    const QString source = QStringLiteral("Q.company_name");
    using namespace libkorInterface;

    // Filled in the order of the commits: concatenated 0, mapped 1, changed type 2, sorted 3,
    // calculated 4. The lookups after reopening rely on these positions.
    QStringList uuids;
    // Called after edit() has returned, when the write access is closed. The ASSERTs leave this
    // lambda, not the test.
    const auto confirm = [&](void *field, const QString &uuidOf) {
        ASSERT_NE(field, nullptr);
        uuids << uuidOf;
        ASSERT_TRUE(facade.chartsWorkspaceFormUpdateCustomField(service, dataSource, field)) << errorsText();
    };
    void *concat = facade.chartsWorkspaceFormAddCustomConcatField(service, dataSource, QString(), nullptr);
    // Shared by all five steps: each edit() overwrites it with the new field's UUID, and the
    // confirm() that follows records it.
    QString uuid;
    edit<TCMChartsDataSourceCustomConcatField>(concat, [&](auto &f) {
        f.setFieldDisplayName(QStringLiteral("Joined"));
        f.setBody(QStringLiteral("[Q.company_name] - [Q.customer_id]"));
        f.setSetNullIfAllFieldValuesAreNullOrEmpty(true);
        uuid = f.FieldUUID();
    });
    confirm(concat, uuid);

    void *mapped = facade.chartsWorkspaceFormAddCustomMappedField(service, dataSource, source);
    edit<TCMChartsDataSourceCustomMappedField>(mapped, [&](auto &f) {
        f.setFieldDisplayName(QStringLiteral("Mapped"));
        f.setCaseSensitiveCompare(false);
        f.setUseCustomDefaultValue(true);
        f.setCustomDefaultValue(QStringLiteral("other"));
        f.setIsCustomDefaultValueNull(false);
        // Starts from an empty list, so the count of 2 below does not depend on what a new field
        // contains.
        f.removeAllRules();
        TCMChartsDataSourceCustomMappedFieldRule rule;
        // The index -1 appends. The rule is a nested object with its own wrapper and its own
        // bracket inside the field's.
        rule.FCCHandle = f.addRule(-1);
        ASSERT_NE(rule.FCCHandle, nullptr);
        TCMAccessBracket ruleBracket(rule, TCMAccessBracket::ReadWrite);
        rule.setMappingMethod(ChartsDataSourceCustomFieldMappingMethodRange);
        rule.addSourceValue(QStringLiteral("A"));
        rule.addSourceValue(QStringLiteral("M"));
        rule.setIncludeLowerBound(true);
        rule.setIncludeUpperBound(false);
        rule.setMappedValue(QStringLiteral("first half"));
        // Inserting at 0 moves the range rule to index 1, and removing index 0 brings it back. If
        // the wrong rule were inserted before or removed, the reopened field would not show "A",
        // "M" and "first half".
        void *front = f.addRule(0);
        ASSERT_NE(front, nullptr);
        EXPECT_EQ(f.RulesCount(), 2);
        EXPECT_EQ(f.GetRule(0), front);
        f.removeRuleAtIndex(0);
        uuid = f.FieldUUID();
    });
    confirm(mapped, uuid);

    void *changed = facade.chartsWorkspaceFormAddCustomChangeTypeField(service, dataSource, source);
    edit<TCMChartsDataSourceCustomChangeTypeField>(changed, [&](auto &f) {
        f.setFieldDisplayName(QStringLiteral("As date"));
        f.setSrcFieldFullDisplayName(source);
        f.setFieldType(TCMChartsFieldType(ChartsFieldTypeDate));
        TCMChartsFieldDataFormat format;
        // The format object comes from the field and is written under a bracket of its own, nested
        // in the field's.
        format.FCCHandle = f.FieldDataFormat();
        ASSERT_NE(format.FCCHandle, nullptr);
        TCMAccessBracket formatBracket(format, TCMAccessBracket::ReadWrite);
        // Each value differs from the others of its kind, so delimiters or symbols stored under
        // each other's numbers would show after reopening.
        format.setDateOrder(DateOrderYMD);
        format.setDateTimeOrder(DateTimeOrderTimeDate);
        format.setDateDelimiter(QStringLiteral("-"));
        format.setTimeDelimiter(QStringLiteral("."));
        format.setDecimalSymbol(QStringLiteral(","));
        format.setThousandSeparator(QStringLiteral(" "));
        uuid = f.FieldUUID();
    });
    confirm(changed, uuid);

    void *sorted = facade.chartsWorkspaceFormAddCustomSortedField(service, dataSource, source);
    edit<TCMChartsDataSourceCustomSortedField>(sorted, [&](auto &f) {
        f.setFieldDisplayName(QStringLiteral("Ordered"));
        // Sorting by a field is switched off, yet the field name is written as well: both
        // properties must be saved independently of each other.
        f.setIsSortByField(false);
        f.setSortByFieldName(QStringLiteral("Q.customer_id"));
        f.removeAllSortedValues();
        // Appending "b" and "c" and then inserting "a" at 0 must give a, b, c. Were the index
        // ignored, the result would be b, c, a.
        f.addSortedValue(QStringLiteral("b"), -1);
        f.addSortedValue(QStringLiteral("c"), -1);
        f.addSortedValue(QStringLiteral("a"), 0);
        uuid = f.FieldUUID();
    });
    confirm(sorted, uuid);

    void *calculated = facade.chartsWorkspaceFormAddCustomCalculatedField(service, dataSource, source, nullptr);
    edit<TCMChartsDataSourceCustomCalculatedField>(calculated, [&](auto &f) {
        f.setFieldDisplayName(QStringLiteral("Thrice"));
        f.setBody(QStringLiteral("[Q.customer_id] * 3"));
        uuid = f.FieldUUID();
    });
    confirm(calculated, uuid);
    // Saving comes after the five commits, and a result of 0 means success.
    ASSERT_EQ(facade.designFormSave(service, false), 0) << errorsText();

    // Reopened in a new service, every written value is there.
    void *again = newService();
    ASSERT_TRUE(openFile(again, path));
    void *reopened = facade.chartsWorkspaceFormObtainDataSource(again, 0, false);
    // Finds a field in the reopened workspace by the UUID noted before saving, so the UUID itself
    // must survive too. EXPECT is used because the lambda returns a value.
    const auto field = [&](int i) {
        void *found = facade.chartsWorkspaceFormObtainCustomField(again, reopened, uuids.at(i));
        EXPECT_NE(found, nullptr) << uuids.at(i).toStdString();
        return found;
    };
    read<TCMChartsDataSourceCustomConcatField>(field(0), [](auto &f) {
        EXPECT_EQ(f.FieldDisplayName(), QStringLiteral("Joined"));
        EXPECT_EQ(f.Body(), QStringLiteral("[Q.company_name] - [Q.customer_id]"));
        EXPECT_TRUE(f.SetNullIfAllFieldValuesAreNullOrEmpty());
    });
    read<TCMChartsDataSourceCustomMappedField>(field(1), [](auto &f) {
        EXPECT_EQ(f.FieldDisplayName(), QStringLiteral("Mapped"));
        EXPECT_EQ(f.SrcFieldFullDisplayName(), QStringLiteral("Q.company_name"));
        EXPECT_FALSE(f.CaseSensitiveCompare());
        EXPECT_TRUE(f.UseCustomDefaultValue());
        EXPECT_EQ(f.CustomDefaultValue(), QStringLiteral("other"));
        EXPECT_FALSE(f.IsCustomDefaultValueNull());
        // One rule is left, since the one inserted at the front was removed before the commit. The
        // ASSERT keeps GetRule(0) from being used on an empty list.
        ASSERT_EQ(f.RulesCount(), 1);
        TCMChartsDataSourceCustomMappedFieldRule rule;
        rule.FCCHandle = f.GetRule(0);
        TCMAccessBracket ruleBracket(rule, TCMAccessBracket::Read);
        EXPECT_EQ(rule.MappingMethod(), ChartsDataSourceCustomFieldMappingMethodRange);
        // The order of the two values matters as well as their number, because they are the lower
        // and the upper bound of the range.
        ASSERT_EQ(rule.SourceValuesCount(), 2);
        EXPECT_EQ(rule.GetSourceValue(0), QStringLiteral("A"));
        EXPECT_EQ(rule.GetSourceValue(1), QStringLiteral("M"));
        EXPECT_TRUE(rule.IncludeLowerBound());
        EXPECT_FALSE(rule.IncludeUpperBound());
        EXPECT_EQ(rule.MappedValue(), QStringLiteral("first half"));
    });
    read<TCMChartsDataSourceCustomChangeTypeField>(field(2), [](auto &f) {
        EXPECT_EQ(f.FieldDisplayName(), QStringLiteral("As date"));
        EXPECT_EQ(f.SrcFieldFullDisplayName(), QStringLiteral("Q.company_name"));
        EXPECT_EQ(f.FieldType(), ChartsFieldTypeDate);
        TCMChartsFieldDataFormat format;
        format.FCCHandle = f.FieldDataFormat();
        ASSERT_NE(format.FCCHandle, nullptr);
        TCMAccessBracket formatBracket(format, TCMAccessBracket::Read);
        EXPECT_EQ(format.DateOrder(), DateOrderYMD);
        EXPECT_EQ(format.DateTimeOrder(), DateTimeOrderTimeDate);
        EXPECT_EQ(format.DateDelimiter(), QStringLiteral("-"));
        EXPECT_EQ(format.TimeDelimiter(), QStringLiteral("."));
        EXPECT_EQ(format.DecimalSymbol(), QStringLiteral(","));
        EXPECT_EQ(format.ThousandSeparator(), QStringLiteral(" "));
    });
    read<TCMChartsDataSourceCustomSortedField>(field(3), [](auto &f) {
        EXPECT_EQ(f.FieldDisplayName(), QStringLiteral("Ordered"));
        EXPECT_FALSE(f.IsSortByField());
        EXPECT_EQ(f.SortByFieldName(), QStringLiteral("Q.customer_id"));
        // The count is settled first, so that the three reads by index below stay within the list.
        ASSERT_EQ(f.SortedValuesCount(), 3);
        EXPECT_EQ(f.GetSortedValue(0), QStringLiteral("a"));
        EXPECT_EQ(f.GetSortedValue(1), QStringLiteral("b"));
        EXPECT_EQ(f.GetSortedValue(2), QStringLiteral("c"));
    });
    read<TCMChartsDataSourceCustomCalculatedField>(field(4), [](auto &f) {
        EXPECT_EQ(f.FieldDisplayName(), QStringLiteral("Thrice"));
        EXPECT_EQ(f.Body(), QStringLiteral("[Q.customer_id] * 3"));
    });
}

} // namespace
