// The editor panel over a table of the PostgreSQL test server, read the way
// the source tree's preview reads it: a table-view form service of libkor
// hands its page to the data viewer, whose panes show a text, a JSON value,
// a BYTEA picture and BYTEA bytes.
#include "../common/KorFacadeTest.h"
#include "CCDataset.h"
#include "DataEditFrame.h"
#include "DataEditImageView.h"
#include "EEMemo.h"
#include "MPHexEditor.h"
#include "ServerRows.h"
#include "ServerTestSupport.h"
#include "StringListTarget.h"
#include "ZelmoraRoutines_LibKor.h"
#include "libolm.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>

#include <unistd.h>

using namespace libkorInterface;

namespace {

constexpr qint32 ContextLocalProject = 3;
constexpr qint32 ProjectConnections = 10;
constexpr qint32 ServerName = 0;
constexpr qint32 ServerSettings = 10;

class PostgresPaneTest : public ztest::KorFacadeTest {
protected:
    static void SetUpTestSuite()
    {
        ztest::KorFacadeTest::SetUpTestSuite();
        LoadLibolm();
    }

    void SetUp() override
    {
        ZELMORA_REQUIRE_SERVER("PG", server);
        schemaName = "panes_" + std::to_string(getpid());
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        std::string error;
        run({"DROP SCHEMA IF EXISTS " + schemaName + " CASCADE"}, error);
        ASSERT_TRUE(run({"CREATE SCHEMA " + schemaName,
                         "CREATE TABLE " + schemaName + ".cells (id INTEGER PRIMARY KEY, note TEXT, doc JSONB, "
                         "pic BYTEA, raw BYTEA)",
                         "INSERT INTO " + schemaName + ".cells VALUES (1, 'plain text', '{\"a\": 1, \"b\": [2, 3]}', "
                         "decode('" + png.toHex().toStdString() + "', 'hex'), decode('0001ff27', 'hex'))"},
                        error))
            << error;
        made = true;
        facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
        ASSERT_NE(facade.FCCHandle, nullptr);
        ASSERT_TRUE(facade.setDocumentsFolder(documents.path()));
        CoreFacade = &facade;
    }

    void TearDown() override
    {
        delete frame;
        if (service)
            facade.closeFormService(service);
        if (facade.FCCHandle) {
            FreeAllCMBaseWrappers();
            CoreFacade = nullptr;
            kor::contextDestroy(facade.FCCHandle);
        }
        std::string ignored;
        if (made)
            run({"DROP SCHEMA IF EXISTS " + schemaName + " CASCADE"}, ignored);
    }

    bool run(const std::vector<std::string> &script, std::string &error)
    {
        return wysetest::runOnServer(true, server, script, error);
    }

    void *listed(void *object, TCMMiscInfoGroup group, const std::string &name)
    {
        StringObjectList items;
        EXPECT_TRUE(facade.obtainMiscListForEnumGroup(object, group, nullptr, true, false, &items));
        for (qsizetype i = 0; i < items.Count(); ++i)
            if (items.Strings(i) == QString::fromStdString(name))
                return items.Objects(i);
        return nullptr;
    }

    void *testTable()
    {
        void *project = readObject(facade.getZelmoraContext(), ContextLocalProject);
        void *connection = kor::newServer(facade.FCCHandle, project, ccPGSQL);
        void *accessor = facade.beginReadWriteAccess(project);
        kor::objectInsertObject(accessor, ProjectConnections, connection, -1);
        facade.endAccess(accessor);
        writeString(connection, ServerName, "panes");
        writeServerAddress(readObject(connection, ServerSettings),
                           {18, 19, 21, 22, 26, server.host, server.port, server.user, server.password,
                            server.database});
        void *catalog = listed(connection, MiscCatalog, server.database);
        void *schema = catalog ? listed(catalog, MiscSchema, schemaName) : nullptr;
        return schema ? listed(schema, MiscTable, "cells") : nullptr;
    }

    void goToCell(const char *fieldName)
    {
        for (int i = 0; i < frame->NGrid->ColumnCount(); ++i)
            if (frame->NGrid->Column(i)->FieldName == QLatin1String(fieldName))
                frame->NGrid->SetCol(i + frame->NGrid->IndicatorOffset());
        frame->SetEditor(false);
    }

    kordrivers_test::TestServer server;
    std::string schemaName;
    bool made = false;
    QByteArray png;
    QTemporaryDir documents;
    void *service = nullptr;
    TDataEditFrame *frame = nullptr;
};

TEST_F(PostgresPaneTest, PanesShowTheCellsOfAPostgresTable)
{
    void *table = testTable();
    ASSERT_NE(table, nullptr);
    service = facade.createFormService(FormTypeTableView);
    ASSERT_NE(service, nullptr);
    facade.openFormService(service);
    facade.prepareTableViewForm(service, table);
    ASSERT_TRUE(facade.fetchTableViewForm(service, false));
    void *page = facade.tableViewFormObtainDataset(service);
    ASSERT_NE(page, nullptr);

    frame = new TDataEditFrame(nullptr, nullptr);
    frame->resize(900, 600);
    frame->show();
    frame->SetCCDataset(page);
    ASSERT_NE(frame->CCDatasetForDisplay(), nullptr);
    QCoreApplication::processEvents();

    goToCell("note");
    frame->SetShowActiveEditor(2);
    EXPECT_EQ(frame->FMeEditor->EEMemoText(), QStringLiteral("plain text"));

    goToCell("doc");
    frame->SetShowActiveEditor(3);
    const QString json = frame->FJsonEditor->EEMemoText();
    EXPECT_TRUE(json.contains(QLatin1Char('\n')) && json.contains(QStringLiteral("\"b\""))) << json.toStdString();

    goToCell("pic");
    frame->SetShowActiveEditor(5);
    EXPECT_TRUE(frame->PanelEditorImage->HasPicture());
    frame->SetShowActiveEditor(4);
    EXPECT_EQ(frame->hexEditor->Data(), png);

    goToCell("raw");
    EXPECT_EQ(frame->hexEditor->Data(), QByteArray("\x00\x01\xff\x27", 4));
    frame->SetShowActiveEditor(5);
    EXPECT_FALSE(frame->PanelEditorImage->HasPicture());
}

} // namespace
