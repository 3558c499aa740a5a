// Foreign keys: a key of a real SQLite table read through libkor, its field
// pairs in key order, and a key whose class binds nothing, which reads empty
// without asking the core library.
#include "CMForeignKey.h"
#include "CMTable.h"
#include "ModelTestSupport.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

using namespace modeltest;

// An order line points at its order by two columns and at its product by
// one; the key columns are declared in another order than the table's.
class SqliteForeignKeysTest : public SqliteSampleTest {
protected:
    // Opens the sample database, finds the wrapper of the "lines" table, loads its foreign keys
    // and builds one fetched view for each, filed under the table it references.
    void SetUp() override
    {
        ModelTest::SetUp();
        // A fatal failure inside OpenSample only returns from that function; this macro makes
        // SetUp stop as well, before the schema is used.
        ASSERT_NO_FATAL_FAILURE(
            OpenSample("CREATE TABLE orders (no INTEGER, shop INTEGER, PRIMARY KEY (no, shop));"
                       "CREATE TABLE products (id INTEGER PRIMARY KEY);"
                       "CREATE TABLE lines (shop_id INTEGER, order_no INTEGER, product INTEGER,"
                       "  FOREIGN KEY (order_no, shop_id) REFERENCES orders (no, shop) ON DELETE CASCADE,"
                       "  FOREIGN KEY (product) REFERENCES products (id));"));
        const auto tables = ObtainWrappersOfHandleList(&schema->TableList());
        for (TCMBase *table : *tables) {
            if (table->FName_Cache == QStringLiteral("lines"))
                lines = static_cast<TCMTable *>(table);
        }
        ASSERT_NE(lines, nullptr);
        // The handles of the keys are read from the table's list just below, so that list has to
        // be filled first.
        SyncObjectChildList(lines, gnTableForeignKey);
        // Keys are read through views of their own: the registry keeps none.
        TThreadList<void *> *listed = lines->GetForeignKeyList();
        // The handles are copied while the list is locked, and the loop then works on the copy
        // with the lock released.
        const QList<void *> handles = listed->LockList();
        listed->UnlockList();
        for (void *handle : handles) {
            EXPECT_EQ(ObtainCMBaseByHandle(handle, true), nullptr) << "no registered wrapper for a key";
            std::unique_ptr<TCMForeignKey> key = CreateForeignKeyView(handle);
            ASSERT_NE(key, nullptr);
            {
                // The fetch has to come before the view is filed, because the referenced table's
                // name is taken from the cache it fills.
                TCMAccessBracket bracket(*key, TCMAccessBracket::Read);
                key->fetchProperties();
            }
            // The plain pointer stays valid after the move below, since moving a unique_ptr does
            // not move the object. Two keys to the same table would overwrite each other here; the
            // sample has one for each.
            keys[key->FReferencedTable_Cache] = key.get();
            views.push_back(std::move(key));
        }
    }

    // The key's field pairs, "field>referenced", in key order.
    static QStringList Pairs(TCMForeignKey *key)
    {
        QStringList pairs;
        TCMAccessBracket bracket(*key, TCMAccessBracket::Read);
        // The smaller count keeps the index valid in both lists should their lengths differ.
        const qint32 count = qint32(std::min(key->FieldCount(), key->ReferencedFieldCount()));
        for (qint32 i = 0; i < count; ++i)
            pairs << key->getFieldAtIndex(i) + QLatin1Char('>') + key->getReferencedFieldAtIndex(i);
        return pairs;
    }

    TCMTable *lines = nullptr;
    // The views own the keys, and the map below only points at them, so this vector must not be
    // emptied while the map is in use.
    std::vector<std::unique_ptr<TCMForeignKey>> views;
    std::map<QString, TCMForeignKey *> keys;
};

TEST_F(SqliteForeignKeysTest, KeysGiveTheirFieldsInPairsAndWhatTheyReference)
{
    ASSERT_EQ(keys.size(), 2u);
    TCMForeignKey *toOrders = keys[QStringLiteral("orders")];
    // Indexing a map adds a null entry for a name that is absent, so the pointer is checked before
    // use.
    ASSERT_NE(toOrders, nullptr);
    EXPECT_NE(dynamic_cast<TCMForeignKey_SQLITE *>(toOrders), nullptr);
    // The table declares shop_id first, but the key names order_no first, and the pairs have to
    // follow the key.
    EXPECT_EQ(Pairs(toOrders), (QStringList{QStringLiteral("order_no>no"), QStringLiteral("shop_id>shop")}));
    EXPECT_EQ(toOrders->FReferencedSchema_Cache, QStringLiteral("main"));
    EXPECT_EQ(toOrders->FOnDelete_Cache, QStringLiteral("CASCADE"));
    EXPECT_EQ(Pairs(keys[QStringLiteral("products")]), QStringList{QStringLiteral("product>id")});

    // The whole list as one text reads back what it was given.
    TCMAccessBracket bracket(*toOrders, TCMAccessBracket::ReadWrite);
    const QString fields = toOrders->Fields();
    EXPECT_FALSE(fields.isEmpty());
    // The text goes back in as it came out, so the number and order of the fields have to survive:
    // still two, with shop_id second.
    toOrders->setFields(fields);
    EXPECT_EQ(toOrders->Fields(), fields);
    EXPECT_EQ(toOrders->FieldCount(), 2u);
    EXPECT_EQ(toOrders->getFieldAtIndex(1), QStringLiteral("shop_id"));
}

// A key whose field list is the test kind's list of texts.
class ListedForeignKey : public TCMForeignKey {
public:
    // -1 leaves a place unbound. The seventh place takes the list of texts, which is what the
    // field methods then read and write.
    ListedForeignKey() { bind({PName, POldName, PDisplayName, -1, -1, -1, PTexts, -1, -1, -1}); }
};

class ForeignKeyListTextTest : public ModelTest {};

TEST_F(ForeignKeyListTextTest, NamesHoldingTheSeparatorAndQuotesComeBackElementByElement)
{
    ListedForeignKey key;
    key.FCCHandle = NewRoot();
    // Plain joining and splitting at commas would break "a,b" in two and return five elements
    // instead of four. Quotes, outer blanks and an empty last name have to survive as well.
    const QStringList awkward{QStringLiteral("a,b"), QStringLiteral("say \"hi\""), QStringLiteral(" c "),
                              QString()};
    TCMAccessBracket bracket(key, TCMAccessBracket::ReadWrite);
    for (const QString &name : awkward)
        key.insertString(PTexts, name, -1);
    const QString joined = key.Fields();
    // Clearing the list first makes sure that the names read afterwards come from the joined text
    // and are not left over.
    key.setFields(QString());
    EXPECT_EQ(key.FieldCount(), 0u);
    key.setFields(joined);
    // A wrong count ends the test here, before the loop reads by index.
    ASSERT_EQ(key.FieldCount(), quint32(awkward.size())) << joined.toStdString();
    for (qint32 i = 0; i < awkward.size(); ++i)
        EXPECT_EQ(key.getFieldAtIndex(i), awkward[i]);
    EXPECT_EQ(key.Fields(), joined);
}

class UnboundForeignKeyTest : public ModelTest {};

TEST_F(UnboundForeignKeyTest, ReadsEmptyWithoutACoreCall)
{
    int calls = 0;
    // The replacements below are passed as plain function pointers, so their lambdas cannot
    // capture the local counter and reach it through this static pointer. It is set again on each
    // run, because the counter is a new variable each time.
    static int *counted = nullptr;
    counted = &calls;
    EntrySwap obtain(kor::designFormObtainConcatedPropertiesString,
                     +[](void *, std::int32_t, std::int32_t, char **) { ++*counted; });
    EntrySwap set(kor::designFormSetConcatedPropertiesString,
                  +[](void *, const char *, std::int32_t, std::int32_t) { ++*counted; });
    // The handle is a real object, but the base class binds no property, so reads have to stop in
    // the wrapper and return empty values.
    TCMForeignKey key;
    key.FCCHandle = NewRoot(Table_PGSQL);
    TCMAccessBracket bracket(key, TCMAccessBracket::ReadWrite);
    EXPECT_EQ(key.FieldCount(), 0u);
    EXPECT_EQ(key.ReferencedFieldCount(), 0u);
    EXPECT_EQ(key.getFieldAtIndex(0), QString());
    EXPECT_EQ(key.Fields(), QString());
    // Writing to an unbound list has to do nothing; a call passed on to the core would raise the
    // counter.
    key.setFields(QStringLiteral("a,b"));
    key.fetchProperties();
    EXPECT_EQ(key.FFields_Cache, QString());
    EXPECT_EQ(key.FName_Cache, QString());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(key.ObjectTypeString(), QStringLiteral("Foreign Key"));
    EXPECT_EQ(key.ImageIndex(), 204);
}

TEST(ForeignKeyBindings, OnlyTheFiveMappedIndexesAreBound)
{
    const TCMForeignKey_PGSQL key;
    // Each pair is the wrapper's own index and the core property it maps to: 2 to 5 lead to 4, 5,
    // 7 and 8, while 0, 1 and 6 give -1 for unbound.
    for (const auto &[index, property] : {std::pair{0, -1}, std::pair{1, -1}, std::pair{2, 4}, std::pair{3, 5},
                                          std::pair{4, 7}, std::pair{5, 8}, std::pair{6, -1}}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(key.GetPropertyIndex(index), property);
    }
    // The mapping belongs to the PostgreSQL class; in the base class the same index 2 is unbound.
    EXPECT_EQ(TCMForeignKey().GetPropertyIndex(2), -1);
}

} // namespace
