// Parameters of a charts workspace: nil versus empty lists, working copies
// ended exactly once (by update or cancel) and edited through their panel,
// name rules, identifiers and support-level texts.
#include "ChartsWorkspaceTestSupport.h"

using namespace chartstest;

namespace {

// Property numbers, passed to the kor object readers and writers: first a parameter's, then those
// of the panel's controls. Name is 0, the same property objectName() reads.
constexpr qint32 ParameterName = 0;
constexpr qint32 ParameterSupportLevels = 1;
constexpr qint32 ParameterCurrentValue = 3;
constexpr qint32 ControlChildren = 10;
constexpr qint32 ControlDescription = 2;
constexpr qint32 EditText = 15;
constexpr qint32 CheckBoxChecked = 14;

class ParametersTest : public ChartsWorkspaceTest {
protected:
    void SetUp() override
    {
        // The base class creates the context and local project that newService() relies on, so it
        // has to run first.
        ChartsWorkspaceTest::SetUp();
        service = newService();
    }

    std::vector<std::string> names()
    {
        std::vector<std::string> result;
        // A nil list and an empty one both come out as an empty vector, so a test that must tell
        // them apart asks the facade directly.
        if (auto list = facade.chartsWorkspaceFormObtainParameters(service, true, true)) {
            for (void *parameter : *list)
                result.push_back(objectName(parameter));
        }
        return result;
    }
    // Index -1 reads the property itself rather than an item of a list. The text is copied before
    // stringFree releases it, and a null text reads as "".
    std::string text(void *object, qint32 property)
    {
        void *accessor = facade.beginReadAccess(object);
        char *value = nullptr;
        kor::objectReadString(accessor, property, -1, &value);
        facade.endAccess(accessor);
        std::string result = value ? value : "";
        kor::stringFree(value);
        return result;
    }
    // A new parameter named name, through the dialog's path.
    void *addParameter(const QString &name)
    {
        // The nullptr original tells the update that this copy is a new parameter. The handle
        // returned is the last one listed, which relies on a confirmed parameter being appended at
        // the end.
        void *copy = facade.chartsWorkspaceFormAddParameter(service);
        writeString(copy, ParameterName, name.toStdString());
        EXPECT_TRUE(facade.chartsWorkspaceFormUpdateParameter(service, copy, nullptr, false));
        const auto list = facade.chartsWorkspaceFormObtainParameters(service, false, false);
        return list && !list->isEmpty() ? list->last() : nullptr;
    }
    // The panel's description captioned caption, at any depth.
    void *described(void *container, const std::string &caption)
    {
        // Depth first: a child is compared before its own children, and the first match in panel
        // order wins. The result is nullptr when no control has the caption.
        for (void *child : list(container, ControlChildren)) {
            if (text(child, ControlDescription) == caption)
                return child;
            if (void *inner = described(child, caption))
                return inner;
        }
        return nullptr;
    }

    // newService() also records it in services, and the base TearDown closes and deletes it, so
    // tests must not delete it themselves.
    void *service = nullptr;
};

} // namespace

TEST_F(ParametersTest, ListIsNilForNoWorkspaceAndEmptyForOneWithoutParameters)
{
    EXPECT_EQ(facade.chartsWorkspaceFormObtainParameters(nullptr, true, true), nullptr);
    // A live handle that is no workspace service gets the same nil answer as a null one.
    EXPECT_EQ(facade.chartsWorkspaceFormObtainParameters(facade.FCCHandle, true, true), nullptr);
    const auto empty = facade.chartsWorkspaceFormObtainParameters(service, true, true);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isEmpty());

    void *collection = facade.chartsWorkspaceFormObtainParameterCollection(service);
    EXPECT_NE(collection, nullptr);
    EXPECT_TRUE(facade.chartsWorkspaceFormOpenParameterCollectionDesign(service, collection));
    // The service stands in here for a handle of the wrong kind: only a parameter collection can
    // be opened.
    EXPECT_FALSE(facade.chartsWorkspaceFormOpenParameterCollectionDesign(service, service));
}

TEST_F(ParametersTest, WorkingCopyEndsOnceByUpdateOrByCancel)
{
    // Confirmed: the parameter is there; no second end of any kind.
    void *added = facade.chartsWorkspaceFormAddParameter(service);
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(names().empty()); // not part of the workspace before it is confirmed
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateParameter(service, added, nullptr, false));
    // No name was written to the copy, so this is the default name a new parameter receives.
    EXPECT_EQ(names(), std::vector<std::string>{"Parameter 1"});
    // Clears the record so that the count below covers just the two refused calls, one error text
    // each.
    forgetErrors();
    EXPECT_FALSE(facade.chartsWorkspaceFormUpdateParameter(service, added, nullptr, false));
    EXPECT_FALSE(facade.chartsWorkspaceFormCancelUpdateParameter(service, added));
    EXPECT_EQ(errors().size(), 2u);
    EXPECT_EQ(names().size(), 1u);

    // Cancelled: the parameter is as it was; a second cancel is refused.
    void *parameter = facade.chartsWorkspaceFormObtainParameters(service, false, false)->first();
    void *edited = facade.chartsWorkspaceFormEditParameter(service, parameter);
    ASSERT_NE(edited, nullptr);
    // The edit must hand out a separate object. Were it the parameter itself, the name written
    // next would change the workspace without any confirmation.
    ASSERT_NE(edited, parameter);
    writeString(edited, ParameterName, "Changed");
    forgetErrors();
    EXPECT_TRUE(facade.chartsWorkspaceFormCancelUpdateParameter(service, edited));
    EXPECT_FALSE(facade.chartsWorkspaceFormCancelUpdateParameter(service, edited));
    EXPECT_FALSE(facade.chartsWorkspaceFormUpdateParameter(service, edited, parameter, false));
    // Of the three calls, the successful cancel reports nothing and the two after it report one
    // error each.
    EXPECT_EQ(errors().size(), 2u);
    EXPECT_EQ(names(), std::vector<std::string>{"Parameter 1"});
}

TEST_F(ParametersTest, RefusedUpdateKeepsTheCopyOpenAndAConfirmedEditIsOneUndoStep)
{
    void *year = addParameter(QStringLiteral("Year"));
    addParameter(QStringLiteral("Month"));
    ASSERT_NE(year, nullptr);

    void *copy = facade.chartsWorkspaceFormEditParameter(service, year);
    // An empty name, a name the other parameter holds and a name with braces. All three go through
    // the same copy, so each pass also shows that the refusal before it left the copy open.
    for (const char *refused : {"", "Month", "Bad {name}"}) {
        writeString(copy, ParameterName, refused);
        EXPECT_FALSE(facade.chartsWorkspaceFormUpdateParameter(service, copy, year, false)) << refused;
    }
    // Confirmed against another parameter than it came from: refused too.
    writeString(copy, ParameterName, "Fiscal Year");
    // A nullptr original would mean a new parameter, but this copy was made from year. The refusal
    // keeps the name already written, and the next call confirms it.
    EXPECT_FALSE(facade.chartsWorkspaceFormUpdateParameter(service, copy, nullptr, false));
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateParameter(service, copy, year, false));
    EXPECT_EQ(objectName(year), "Fiscal Year"); // the same handle, changed

    // There are three undo steps: add Year, add Month, rename. The first undo takes back the
    // rename and the second removes Month, so the refused updates cannot have left steps of their
    // own.
    ASSERT_TRUE(facade.chartsWorkspaceFormUndo(service));
    EXPECT_EQ(objectName(year), "Year");
    ASSERT_TRUE(facade.chartsWorkspaceFormUndo(service));
    EXPECT_EQ(names(), std::vector<std::string>{"Year"});
}

TEST_F(ParametersTest, PanelEditsTheCopyAndThePresentationPanelOnlyItsValue)
{
    void *year = addParameter(QStringLiteral("Year"));
    void *copy = facade.chartsWorkspaceFormEditParameter(service, year);
    // The panel checks the pairing as the update does: a copy of year is not accepted as a new
    // parameter's.
    EXPECT_EQ(facade.chartsWorkspaceFormObtainParameterControlService(service, copy, nullptr, false), nullptr);
    void *root = facade.chartsWorkspaceFormObtainParameterControlService(service, copy, year, false);
    ASSERT_NE(root, nullptr);
    void *controls = facade.createControlService();
    // The control service has to be using the panel before changes are reported to it. The
    // matching end of use comes before the service is deleted.
    facade.controlBeginUse(controls, root);
    void *value = described(root, "Current Value");
    void *dashboardLevel = described(root, "Dashboard");
    ASSERT_NE(value, nullptr);
    ASSERT_NE(dashboardLevel, nullptr);
    // An edit takes two steps: the value is written into the control, then controlChanged reports
    // that control so that the edit reaches the copy.
    writeString(value, EditText, "2025");
    facade.controlChanged(controls, value);
    writeBool(dashboardLevel, CheckBoxChecked, false);
    facade.controlChanged(controls, dashboardLevel);
    EXPECT_EQ(text(copy, ParameterCurrentValue), "2025");
    EXPECT_EQ(text(year, ParameterCurrentValue), ""); // not before the copy is confirmed
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateParameter(service, copy, year, false));
    EXPECT_EQ(text(year, ParameterCurrentValue), "2025");
    // The levels are bits: Data Source 1, Chart 2, Dashboard 4. With Dashboard unticked, 1 + 2 = 3
    // is left, which reads "Data Source, Chart".
    EXPECT_EQ(readInt(year, ParameterSupportLevels), 3);
    EXPECT_EQ(facade.chartsWorkspaceFormObtainParameterSupportLevelsDisplayName(service, readInt(year, 1)),
              QStringLiteral("Data Source, Chart"));
    facade.controlEndUse(controls, root);
    facade.deleteControlService(controls);

    // In a presentation only the value is offered and taken.
    copy = facade.chartsWorkspaceFormEditParameter(service, year);
    root = facade.chartsWorkspaceFormObtainParameterControlService(service, copy, year, true);
    ASSERT_EQ(list(root, ControlChildren).size(), 1u);
    // The name is written straight into the copy, past the panel that no longer offers it. The
    // update itself, called with true, must therefore leave it out and take just the value.
    writeString(copy, ParameterName, "Ignored");
    writeString(copy, ParameterCurrentValue, "2026");
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateParameter(service, copy, year, true));
    EXPECT_EQ(objectName(year), "Year");
    EXPECT_EQ(text(year, ParameterCurrentValue), "2026");
}

TEST_F(ParametersTest, TheLevelSectionFoldsWithoutTouchingTheCopy)
{
    constexpr qint32 SectionExpandable = 12, SectionExpanded = 13;
    // Reads one boolean within its own read access, which is ended before the value is returned.
    const auto flag = [this](void *object, qint32 property) {
        void *accessor = facade.beginReadAccess(object);
        const bool value = kor::objectReadBool(accessor, property, -1) != 0;
        facade.endAccess(accessor);
        return value;
    };
    void *year = addParameter(QStringLiteral("Year"));
    void *copy = facade.chartsWorkspaceFormEditParameter(service, year);
    void *root = facade.chartsWorkspaceFormObtainParameterControlService(service, copy, year, false);
    ASSERT_NE(root, nullptr);
    void *levels = described(root, "Supported On");
    ASSERT_NE(levels, nullptr);
    EXPECT_TRUE(flag(levels, SectionExpandable));
    EXPECT_TRUE(flag(levels, SectionExpanded));

    void *controls = facade.createControlService();
    facade.controlBeginUse(controls, root);
    // Read once the panel is built and in use, so that the comparison below measures the folding
    // alone.
    const std::int32_t before = readInt(copy, ParameterSupportLevels);
    writeBool(levels, SectionExpanded, false);
    facade.controlChanged(controls, levels);
    EXPECT_FALSE(flag(levels, SectionExpanded));
    EXPECT_EQ(readInt(copy, ParameterSupportLevels), before);
    facade.controlEndUse(controls, root);
    facade.deleteControlService(controls);
    // The cancel succeeds only on a copy that is still open, so folding has not ended it either.
    EXPECT_TRUE(facade.chartsWorkspaceFormCancelUpdateParameter(service, copy));
}

TEST_F(ParametersTest, RenameRefusesEmptyTakenAndBracedNames)
{
    void *year = addParameter(QStringLiteral("Year"));
    addParameter(QStringLiteral("Month"));
    // This rename works on the parameter directly, without a working copy, yet keeps the same name
    // rules. A null QString counts as empty.
    for (const QString &refused : {QString(), QStringLiteral("Month"), QStringLiteral("{{Year}}")})
        EXPECT_FALSE(facade.chartsWorkspaceFormSetParameterName(service, year, refused)) << refused.toStdString();
    EXPECT_FALSE(facade.chartsWorkspaceFormSetParameterName(service, service, QStringLiteral("X")));
    ASSERT_TRUE(facade.chartsWorkspaceFormSetParameterName(service, year, QStringLiteral("Fiscal Year")));
    EXPECT_EQ(objectName(year), "Fiscal Year");
    // A direct rename is one undo step, and the refused attempts before it added none.
    ASSERT_TRUE(facade.chartsWorkspaceFormUndo(service));
    EXPECT_EQ(objectName(year), "Year");

    ASSERT_TRUE(facade.chartsWorkspaceFormDuplicateParameter(service, year));
    // The duplicate goes to the end of the list, after Month, and not next to the parameter it was
    // made from.
    EXPECT_EQ(names(), (std::vector<std::string>{"Year", "Month", "Year copy"}));
}

TEST_F(ParametersTest, IdentifiersAndTheirTestAgree)
{
    // An identifier is the name between double braces, spaces and non-ASCII letters included. An
    // empty name or one with a brace has none and gives an empty text.
    const struct {
        const char *name;
        const char *identifier;
    } names[] = {{"Year", "{{Year}}"}, {"Fiscal Year", "{{Fiscal Year}}"}, {"Jahr \xC3\xBC", "{{Jahr \xC3\xBC}}"},
                 {"", ""}, {"a}b", ""}};
    for (const auto &n : names) {
        const QString identifier =
            facade.chartsWorkspaceFormObtainParameterIdentifier(service, QString::fromUtf8(n.name));
        EXPECT_EQ(identifier, QString::fromUtf8(n.identifier)) << n.name;
        // An empty result must fail the test for identifiers, so the last two rows expect false
        // and the others true.
        EXPECT_EQ(facade.chartsWorkspaceFormIsParameterIdentifier(service, identifier), !identifier.isEmpty()) << n.name;
    }
    // Near misses: no braces, no name inside, single braces, a space outside on either side,
    // braces within the name, and a missing closing brace.
    for (const char *notOne : {"Year", "{{}}", "{Year}", " {{Year}}", "{{Year}} ", "{{a}}b}}", "{{Year}"})
        EXPECT_FALSE(facade.chartsWorkspaceFormIsParameterIdentifier(service, QString::fromUtf8(notOne))) << notOne;
}

TEST_F(ParametersTest, SupportLevelTexts)
{
    // Names are listed in bit order and joined by commas: 5 is 1 + 4, so "Data Source, Dashboard".
    // The value 8 has none of the three known bits and reads "None", just as 0 does.
    const struct {
        qint32 levels;
        const char *text;
    } cases[] = {{0, "None"}, {1, "Data Source"}, {2, "Chart"}, {4, "Dashboard"}, {5, "Data Source, Dashboard"},
                 {7, "Data Source, Chart, Dashboard"}, {8, "None"}};
    for (const auto &c : cases)
        EXPECT_EQ(facade.chartsWorkspaceFormObtainParameterSupportLevelsDisplayName(service, c.levels).toStdString(),
                  c.text);
}
