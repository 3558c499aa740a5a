// Copy and paste between the documents of a MongoDB collection read from
// the loopback stand-in, as the paged preview shows them: every value goes
// back with the type it was copied with (whatever the target column holds),
// a field the copied document lacks leaves the target's field alone, and
// the JSON view shows what the dataset holds, also once a paste is
// cancelled.
#include "DataEditFrameFixture.h"
#include "MongoStandIn.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPushButton>

namespace {

// Columns: _id, qty, price and paid hold one kind each; note, tag, ref and
// due are mixed; extra only the second document has.
constexpr const char *Items = R"({"shop": {"items": [
  {"_id": 8, "qty": 1, "price": 9.5, "paid": true, "note": null, "tag": 7,
   "ref": {"$oid": "650000000000000000000001"}, "due": {"$date": "2024-05-06T07:08:09Z"}},
  {"_id": 9, "qty": 2, "price": 3.25, "paid": false, "note": "keep", "tag": "t", "ref": "r", "due": "soon",
   "extra": "stays"}
]}})";

class DocumentPasteTest : public DataEditFrameTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DataEditFrameTest::SetUp());
        ASSERT_NE(server.port(), 0);
        ASSERT_NO_FATAL_FAILURE(open());
    }
    // The collection as the fixture has it, shown in the grid.
    void open()
    {
        ASSERT_TRUE(server.loadFixture(Items));
        char *error = nullptr;
        void *handle = fixtures->openMongoCollection("127.0.0.1", server.port(), "shop", "items", &error);
        ASSERT_NE(handle, nullptr) << (error ? error : "");
        kor::stringFree(error);
        made.push_back(handle);
        dataset = show(handle);
        postThroughLibkor();
        frame->SetViewMode(vmGrid);
    }
    // Copies the cells first..last of record from, as the user's selection,
    // and pastes them at record to, column first.
    void copyAndPaste(int from, int to, const char *first, const char *last)
    {
        dataset->GotoMyBookmark(from);
        frame->NGrid->SelectedCellsCoordinate = {gridCol(first), from, gridCol(last), from};
        frame->Copy();
        frame->NGrid->SelectedCellsCoordinate = {-1, -1, -1, -1};
        dataset->GotoMyBookmark(to);
        frame->NGrid->SetCol(gridCol(first));
        frame->Paste();
    }
    // The server's document whose _id is id.
    std::string stored(int id) const
    {
        const std::string key = "{ \"_id\" : " + std::to_string(id) + ",";
        for (const std::string &document : server.documentsJson("shop", "items"))
            if (document.rfind(key, 0) == 0)
                return document;
        return {};
    }
    std::string jsonViewText() const
    {
        TEEMemo *memo = frame->JsonViewMemo();
        std::string text(std::size_t(memo->GetTextLength()), '\0');
        memo->GetTextCopy(text.data());
        return text;
    }

    zelmora_test::MongoStandIn server;
    TCCDataset *dataset = nullptr;
};

} // namespace

TEST_F(DocumentPasteTest, EachPastedValueReachesTheServerWithTheTypeItWasCopiedWith)
{
    struct Case {
        const char *name;
        int from, to;
        const char *document; // the target as the server holds it afterwards
    };
    const Case cases[] = {
        {"numbers, a Boolean, null, an id and a date over texts; the missing field leaves extra alone", 1, 2,
         R"({ "_id" : 9, "qty" : 1, "price" : 9.5, "paid" : true, "note" : null, "tag" : 7, )"
         R"("ref" : { "$oid" : "650000000000000000000001" }, "due" : { "$date" : "2024-05-06T07:08:09Z" }, )"
         R"("extra" : "stays" })"},
        {"texts over a number, an id and a date stay texts; a field the target lacks is added", 2, 1,
         R"({ "_id" : 8, "qty" : 2, "price" : 3.25, "paid" : false, "note" : "keep", "tag" : "t", "ref" : "r", )"
         R"("due" : "soon", "extra" : "stays" })"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(open());
        copyAndPaste(c.from, c.to, "qty", "extra");
        saveAndWait();
        EXPECT_EQ(stored(c.to == 1 ? 8 : 9), c.document);
    }
}

TEST_F(DocumentPasteTest, TheMimeDataOfADocumentCopyCarriesEachValuesTypeAndAbsence)
{
    dataset->GotoMyBookmark(1);
    frame->NGrid->SelectedCellsCoordinate = {gridCol("_id"), 1, gridCol("extra"), 1};
    frame->Copy();
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    const QByteArray kinds = mime->data(TZelmoraGrid::GridClipboardKindsFormat());
    EXPECT_EQ(kinds, QByteArray("\x16\x16\x01\x0c\x0e\x14\x0b\x0d\xff", 9))
        << "_id and qty Int64, price Double, paid Bool, note Null, tag Int32, ref OID, due DateTime, extra absent";
}

TEST_F(DocumentPasteTest, TheJsonViewShowsThePastedTypesAndTheRealValuesOnceThePasteIsCancelled)
{
    struct Case {
        const char *name;
        std::function<void(TDataEditFrame &)> cancel;
    };
    const Case cases[] = {
        {"the pending-changes bar", [](TDataEditFrame &viewer) { viewer.FPostAllCancelButton->click(); }},
        {"the navigator", [](TDataEditFrame &viewer) { viewer.TovelDBNavigator1->BtnClick(nbCancel); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frame->SetViewMode(vmGrid);
        copyAndPaste(1, 2, "_id", "extra");
        frame->SetViewMode(vmJson);
        const std::string pasted = jsonViewText();
        for (const char *part : {R"("_id": 8)", R"("qty": 1)", R"("price": 9.5)", R"("tag": 7)", R"("extra": "stays")"})
            EXPECT_NE(pasted.find(part), std::string::npos) << part << " in\n" << pasted;

        c.cancel(*frame);
        const std::string after = jsonViewText();
        for (const char *part : {R"("_id": 9)", R"("qty": 2)", R"("tag": "t")", R"("ref": "r")", R"("extra": "stays")"})
            EXPECT_NE(after.find(part), std::string::npos) << part << " in\n" << after;
        EXPECT_EQ(after.find(R"("_id": 8)"), after.rfind(R"("_id": 8)")) << "the first document only";
    }
}
