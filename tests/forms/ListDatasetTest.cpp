// A core-library window that edits a list property in a grid: the rows of an
// in-memory dataset and the elements of the list in libkor stay in step
// through every insert, append, edit, cancel and delete, new rows are marked
// as such, and the window is marked modified by the changes that count.
#include "CMBase.h"
#include "CCZelmora.h"
#include "ClientDataSet.h"
#include "DataSetFields.h"
#include "KorAbi.h"
#include "KorInterface.h"
#include "KorTestFixtures.h"
#include "LibkorBaseForm.h"
#include "RuntimeLibrary.h"
#include "libkor.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <stdexcept>
#include <vector>

using namespace libkorInterface;

namespace {

constexpr TCMObjectType OwnerType = Project;
constexpr TCMObjectType ElementType = Snippet;
constexpr qint32 ListPName = 0;
constexpr qint32 PItems = 6;

const KorFixtureProperty ownerProperties[] = {{PItems, KorPropertyObjectList}};
const KorFixtureProperty elementProperties[] = {{ListPName, KorPropertyText}};

const KorTestFixtures &listFixtures()
{
    auto get = reinterpret_cast<KorTestFixturesFunction>(dlsym(LibkorHandle(), KOR_TEST_FIXTURES_SYMBOL));
    return *get();
}

// The index of every list insert, as libkor receives it.
std::vector<std::int32_t> insertIndexes;
decltype(kor::objectInsertNewObject) realInsert = nullptr;
void *recordingInsert(void *context, void *accessor, std::int32_t property, std::uint32_t type, std::int32_t index)
{
    insertIndexes.push_back(index);
    return realInsert(context, accessor, property, type, index);
}

// A window whose grid edits the names of the owner's list.
class TListForm : public TLibkorBaseForm
{
public:
    explicit TListForm(TCMBase *AOwnerObject) : owner(AOwnerObject)
    {
        rows.FieldDefs().Add(QStringLiteral("Name"), ftWideString, 40);
        rows.FieldDefs().Add(QStringLiteral("Status"), ftInteger);
        rows.CreateDataSet();
        rows.BeforeInsert = [this](TDataSet *d) { RememberInsertPosition(d); };
        rows.AfterInsert = [this](TDataSet *d) { AfterRecordInsert(d); };
        rows.BeforeEdit = [this](TDataSet *d) { RememberRecordState(d); };
        rows.BeforePost = [this](TDataSet *d) { MarkRecordModified(d); };
        rows.BeforeCancel = [this](TDataSet *d) { BeforeRecordCancel(d); };
        rows.AfterCancel = [this](TDataSet *d) { AfterRecordCancel(d); };
        rows.BeforeDelete = [this](TDataSet *d) { BeforeRecordDelete(d); };
        rows.AfterDelete = [this](TDataSet *d) { AfterRecordDelete(d); };
        rows.AfterScroll = [this](TDataSet *d) { RememberRecordPosition(d); };
        name()->OnChange = [this](TField *f) { RecordFieldChanged(f); };
    }

    TField *name() { return rows.FieldByName(QStringLiteral("Name")); }
    TIntegerField *status() { return static_cast<TIntegerField *>(rows.FieldByName(QStringLiteral("Status"))); }
    int IndexAtBeforeAction() const { return FIndexAtBeforeAction; }

    STInfoForDatasetEvent GetDatasetEventInfo(TDataSet *ADataSet) override
    {
        Q_UNUSED(ADataSet);
        STInfoForDatasetEvent info;
        info.parentObject = owner;
        info.parentPropertyEnum = PItems;
        info.objectTypeEnum = ElementType;
        info.checkStatusField = status();
        info.fieldsWillAssignChangeEvent = {name()};
        return info;
    }
    void WriteRecordToObject(TDataSet *ADataSet, int AListIndex) override
    {
        Q_UNUSED(ADataSet);
        TCMBase element;
        element.FCCHandle = owner->readObject(PItems, AListIndex);
        element.beginReadWriteAccess();
        element.writeString(ListPName, name()->AsString(), -1);
        element.endAccess();
    }
    void ReadObjectToRecord(TDataSet *ADataSet, int AListIndex) override
    {
        Q_UNUSED(ADataSet);
        if (failRead)
            throw std::runtime_error("unreadable");
        TCMBase element;
        element.FCCHandle = owner->readObject(PItems, AListIndex);
        element.beginReadAccess();
        const QString text = element.readString(ListPName, -1);
        element.endAccess();
        name()->SetAsString(text.isEmpty() ? QStringLiteral("new") : text);
        ++reads;
    }

    TCMBase *owner;
    TClientDataSet rows;
    bool failRead = false;
    int reads = 0;
};

class ListDatasetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadLibkor(); }
    static void TearDownTestSuite() { UnloadLibkor(); }

    void SetUp() override
    {
        ASSERT_EQ(LibkorLoadStatus(), zplatform::LoadStatusLoaded);
        listFixtures().defineKind(OwnerType, ownerProperties, std::size(ownerProperties), nullptr, 0);
        listFixtures().defineKind(ElementType, elementProperties, std::size(elementProperties), nullptr, 0);
        facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
        ASSERT_NE(facade.FCCHandle, nullptr);
        savedFacade = CoreFacade;
        CoreFacade = &facade;
        realInsert = kor::objectInsertNewObject;
        kor::objectInsertNewObject = &recordingInsert;
        insertIndexes.clear();
        root = listFixtures().createObject(OwnerType, nullptr, -1);
        owner.FCCHandle = root;
        owner.beginReadWriteAccess();
        form = TBaseForm::Create<TListForm>(&owner);
    }

    void TearDown() override
    {
        form->Free();
        owner.endAccess();
        owner.FCCHandle = nullptr;
        kor::objectInsertNewObject = realInsert;
        listFixtures().destroyRoot(root);
        CoreFacade = savedFacade;
        kor::contextDestroy(facade.FCCHandle);
    }

    // Rows and elements as the window found them: not new, not modified.
    void load(const QStringList &names)
    {
        form->SetControlChangeEnabled(false);
        for (const QString &text : names) {
            TCMBase element;
            element.FCCHandle = owner.insertNewObject(PItems, ElementType, -1);
            element.beginReadWriteAccess();
            element.writeString(ListPName, text, -1);
            element.endAccess();
            form->rows.Append();
            form->name()->SetAsString(text);
            form->status()->SetAsInteger(0);
            form->rows.Post();
        }
        form->SetControlChangeEnabled(true);
        form->rows.First();
        insertIndexes.clear();
    }

    QString listNames()
    {
        QStringList list;
        for (qint32 i = 0; i < owner.readListCount(PItems); ++i) {
            TCMBase element;
            element.FCCHandle = owner.readObject(PItems, i);
            element.beginReadAccess();
            list << element.readString(ListPName, -1);
            element.endAccess();
        }
        return list.join(',');
    }

    QString rowNames()
    {
        TDataSet &rows = form->rows;
        const int recNo = rows.RecNo();
        QStringList list;
        rows.DisableControls();
        rows.First();
        while (!rows.Eof()) {
            list << form->name()->AsString();
            rows.Next();
        }
        if (recNo > 0)
            rows.SetRecNo(recNo);
        rows.EnableControls();
        return list.join(',');
    }

    // "A x" appends and names the row x, "I x" inserts, "E x" edits, "P"
    // posts, "C" cancels, "D" deletes, "G n" goes to row n.
    void run(const QString &script)
    {
        TDataSet &rows = form->rows;
        for (const QString &step : script.split(';', Qt::SkipEmptyParts)) {
            const QString op = step.trimmed().left(1);
            const QString arg = step.trimmed().mid(2);
            if (op == "A")
                rows.Append();
            else if (op == "I")
                rows.Insert();
            else if (op == "E")
                rows.Edit();
            else if (op == "P")
                rows.Post();
            else if (op == "C")
                rows.Cancel();
            else if (op == "D")
                rows.Delete();
            else if (op == "G")
                rows.SetRecNo(arg.toInt());
            if ((op == "A" || op == "I" || op == "E") && !arg.isEmpty())
                form->name()->SetAsString(arg);
        }
    }

    TCCZelmora facade;
    TCCZelmora *savedFacade = nullptr;
    void *root = nullptr;
    TCMBase owner;
    TListForm *form = nullptr;
};

struct StepCase {
    const char *loaded;
    const char *script;
    const char *names;      // rows and list elements afterwards
    const char *inserts;    // the list indexes that libkor was asked to insert at
    bool modified;          // the window is marked modified
};

void PrintTo(const StepCase &c, std::ostream *os) { *os << c.loaded << " | " << c.script; }

class ListDatasetSteps : public ListDatasetTest, public ::testing::WithParamInterface<StepCase> {};

const StepCase stepCases[] = {
    {"", "I x;P", "x", "-1", true},
    {"", "A x;P", "x", "-1", true},
    {"", "A x;P;A y;P", "x,y", "-1,-1", true},
    {"a,b", "G 1;I x;P", "x,a,b", "0", true},
    {"a,b", "G 2;I x;P", "a,x,b", "1", true},
    {"a,b", "A x;P", "a,b,x", "-1", true},
    {"a,b", "G 2;I x;C", "a,b", "1", true},
    {"a,b", "A x;C", "a,b", "-1", true},
    {"", "I x;C", "", "-1", true},
    {"a,b", "G 2;E z;P", "a,z", "", true},
    {"a,b", "G 2;E z;C", "a,b", "", false},
    {"a,b,c", "G 2;D", "a,c", "", true},
    {"a,b,c", "G 3;D", "a,b", "", true},
    {"a,b", "G 1;I x;P;G 1;E y;P;G 3;D", "y,a", "0", true},
    {"a,b", "G 2;I x;P;G 2;D", "a,b", "1", true},
};

TEST_P(ListDatasetSteps, RowsAndListElementsStayInStep)
{
    const StepCase &c = GetParam();
    load(QString::fromLatin1(c.loaded).split(',', Qt::SkipEmptyParts));
    form->SetCanClose(true);
    run(QString::fromLatin1(c.script));
    EXPECT_EQ(form->rows.State(), dsBrowse);
    EXPECT_EQ(rowNames(), QString::fromLatin1(c.names));
    EXPECT_EQ(listNames(), QString::fromLatin1(c.names));
    QStringList inserts;
    for (std::int32_t index : insertIndexes)
        inserts << QString::number(index);
    EXPECT_EQ(inserts.join(','), QString::fromLatin1(c.inserts));
    EXPECT_EQ(!form->CanClose(), c.modified);
    EXPECT_EQ(form->windowTitle().startsWith(QStringLiteral("* ")), c.modified);
}

INSTANTIATE_TEST_SUITE_P(Scripts, ListDatasetSteps, ::testing::ValuesIn(stepCases));

TEST_F(ListDatasetTest, RowsKeepTheirStatus)
{
    load({QStringLiteral("a"), QStringLiteral("b")});
    run("G 1;I");
    EXPECT_EQ(form->reads, 1);
    EXPECT_EQ(form->name()->AsString(), QStringLiteral("new")) << "the row was filled from the new element";
    EXPECT_EQ(form->status()->AsInteger(), 1);
    form->name()->SetAsString(QStringLiteral("x"));
    form->rows.Post();
    EXPECT_EQ(form->status()->AsInteger(), 1) << "a new row stays new when posted";

    run("G 2;E y;P");
    EXPECT_EQ(form->status()->AsInteger(), 2);
    form->SetCanClose(true);
    run("G 1;D");
    EXPECT_TRUE(form->CanClose()) << "deleting a new row that was never saved changes nothing saved";
    EXPECT_EQ(listNames(), QStringLiteral("y,b"));
}

TEST_F(ListDatasetTest, TheListIndexFollowsTheRowBeingChanged)
{
    load({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    run("G 3");
    EXPECT_EQ(form->GetDatasetListIndex(&form->rows), 2);
    run("G 2;I x");
    EXPECT_EQ(form->GetDatasetListIndex(&form->rows), 1);
    form->rows.Cancel();
    run("A y");
    EXPECT_EQ(form->GetDatasetListIndex(&form->rows), 3);
    form->rows.Cancel();
    EXPECT_EQ(listNames(), QStringLiteral("a,b,c"));
}

TEST_F(ListDatasetTest, NothingReactsWhileControlChangeIsSuspended)
{
    load({QStringLiteral("a"), QStringLiteral("b")});
    form->SetCanClose(true);
    form->SetControlChangeEnabled(false);
    run("G 1;I x;P;G 3;E z;P;G 2;D");
    form->SetControlChangeEnabled(true);
    EXPECT_EQ(rowNames(), QStringLiteral("x,z"));
    EXPECT_EQ(listNames(), QStringLiteral("a,b"));
    EXPECT_TRUE(insertIndexes.empty());
    EXPECT_TRUE(form->CanClose());
}

TEST_F(ListDatasetTest, AFailingReadResumesControlChangeHandling)
{
    load({QStringLiteral("a")});
    form->failRead = true;
    EXPECT_THROW(form->rows.Append(), std::runtime_error);
    EXPECT_TRUE(form->IsControlChangeEnabled());
    form->failRead = false;
    form->rows.Cancel();
}

// The row layout of the same windows: 96-DPI lengths scaled to the form.
TEST(LibkorFormRows, RowsFollowTheFormsDpi)
{
    auto *host = TBaseForm::Create<TBaseForm>();
    host->ChangeMonitorDpi(192);
    auto *form = TBaseForm::Create<TLibkorBaseForm>(host);
    ASSERT_EQ(form->CurrentPPI(), 192);
    auto *label = new QLabel(form);
    auto *edit = new QLineEdit(form);
    auto *group = new QGroupBox(form);
    auto *afterGroup = new QLineEdit(form);
    auto *below = new QLineEdit(form);
    group->resize(200, 100);
    for (QWidget *w : std::initializer_list<QWidget *>{label, edit, group, afterGroup, below})
        w->show();

    form->RepositionControl(edit, 1);
    EXPECT_EQ(edit->y(), -32 + 52);
    form->RepositionControl(label, 1);
    EXPECT_EQ(label->y(), -32 + 52 + 4) << "a label sits lower";
    form->RepositionControl(group, 2);
    EXPECT_EQ(group->y(), 72);
    form->RepositionControl(afterGroup, 3);
    EXPECT_EQ(afterGroup->y(), 72 + 100 + 26) << "the next row starts 13 (scaled) below the group box";
    form->RepositionControlBelow(below, 4, group);
    EXPECT_EQ(below->y(), 72 + 100 + 16);
    form->Free();
    host->Free();
}

} // namespace
