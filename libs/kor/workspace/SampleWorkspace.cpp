// The sample workspace: three data sources over the sample database (orders
// with their customers, order lines with their products and orders, and a
// query of the monthly sales), two charts, a dashboard and a parameter. It
// is written once next to the sample database and then reused as the user
// left it, as the database is.
#include "WorkspaceFile.h"
#include "WorkspaceKinds.h"
#include "WorkspaceOperations.h"
#include "forms/FormMessages.h"
#include "tree/LocalProject.h"
#include "tree/Sessions.h"
#include "tree/TreeKinds.h"

#include <filesystem>
#include <shared_mutex>

namespace korlib::workspace::ops {

namespace {

// Both prepareSampleFileSource and isSampleFile join this name to the folder of the sample
// database, so the file that is written and the file that is recognised stay the same one. Under a
// changed name a sample already on disk would no longer be recognised, and a fresh one would be
// written beside it.
constexpr const char *SampleFileName = "Zelmora Sample.zbi";

// Field types: 3 whole number, 5 number, 7 text, 9 date, 17 true or false.
// A field in a chart's well names its data-source field by "fieldId" (the
// node's id, "/", the column) and keeps its aggregate (0 none, 2 sum,
// 6 count) and dataset type (1 table, 4 query).
const char *const SampleWorkspace = R"json({
  "format": "Zelmora BI workspace",
  "formatVersion": 1,
  "id": "5a0c2e4e-7d1b-4c55-9a53-0d3f2a6b9e11",
  "chartTheme": "light",
  "objects": [
    {
      "kind": "dataSource",
      "id": "3f6f7c1a-2b7e-4d0e-8f43-5c1d9e0b7a21",
      "name": "Sales Orders",
      "remarks": "Every order with the customer who placed it.",
      "previewPage": 1,
      "previewLimit": 1000,
      "previewUseLimit": true,
      "formatVersion": 1,
      "linkedConnections": ["Zelmora Sample"],
      "nodes": [
        {
          "id": "b9d9f0a2-5d36-4a4f-9f55-2e0c8d1e6a01",
          "type": 3,
          "name": "orders",
          "schema": "main",
          "object": "orders",
          "connection": "Zelmora Sample",
          "fields": [
            {"name": "order_id", "type": 3}, {"name": "customer_id", "type": 3},
            {"name": "order_date", "type": 9}, {"name": "ship_date", "type": 9},
            {"name": "status", "type": 7}, {"name": "ship_city", "type": 7},
            {"name": "ship_country", "type": 7}
          ]
        },
        {
          "id": "b9d9f0a2-5d36-4a4f-9f55-2e0c8d1e6a02",
          "type": 3,
          "name": "customers",
          "schema": "main",
          "object": "customers",
          "connection": "Zelmora Sample",
          "parent": "b9d9f0a2-5d36-4a4f-9f55-2e0c8d1e6a01",
          "join": [
            {
              "left": "orders", "right": "customers", "type": 1,
              "conditions": [
                {"leftTable": "orders", "leftField": "customer_id", "operator": "=",
                 "rightTable": "customers", "rightField": "customer_id"}
              ]
            }
          ],
          "fields": [
            {"name": "customer_id", "type": 3}, {"name": "company_name", "type": 7},
            {"name": "contact_name", "type": 7}, {"name": "email", "type": 7},
            {"name": "city", "type": 7}, {"name": "country", "type": 7},
            {"name": "segment", "type": 7}, {"name": "created_on", "type": 9}
          ]
        }
      ],
      "customFields": [
        {"kind": "calculated", "id": "0c7d54b6-1f0e-4a8e-b2a5-6e3f9d2c4b31", "name": "Order Year",
         "formula": "YEAR([orders.order_date])"},
        {"kind": "concatenated", "id": "0c7d54b6-1f0e-4a8e-b2a5-6e3f9d2c4b32", "name": "Ship To",
         "body": "[orders.ship_city], [orders.ship_country]", "nullIfAllEmpty": true}
      ]
    },
    {
      "kind": "dataSource",
      "id": "3f6f7c1a-2b7e-4d0e-8f43-5c1d9e0b7a22",
      "name": "Order Lines",
      "remarks": "The lines of the orders with their products.",
      "previewPage": 1,
      "previewLimit": 1000,
      "previewUseLimit": true,
      "formatVersion": 1,
      "linkedConnections": ["Zelmora Sample"],
      "nodes": [
        {
          "id": "c1a5e7d3-8b2f-4e6a-9c0d-7f3b1a2e5d01",
          "type": 3,
          "name": "order_lines",
          "schema": "main",
          "object": "order_lines",
          "connection": "Zelmora Sample",
          "fields": [
            {"name": "order_id", "type": 3}, {"name": "line_no", "type": 3},
            {"name": "product_id", "type": 3}, {"name": "quantity", "type": 3},
            {"name": "unit_price", "type": 5}, {"name": "discount", "type": 5}
          ]
        },
        {
          "id": "c1a5e7d3-8b2f-4e6a-9c0d-7f3b1a2e5d02",
          "type": 3,
          "name": "products",
          "schema": "main",
          "object": "products",
          "connection": "Zelmora Sample",
          "parent": "c1a5e7d3-8b2f-4e6a-9c0d-7f3b1a2e5d01",
          "join": [
            {
              "left": "order_lines", "right": "products", "type": 1,
              "conditions": [
                {"leftTable": "order_lines", "leftField": "product_id", "operator": "=",
                 "rightTable": "products", "rightField": "product_id"}
              ]
            }
          ],
          "fields": [
            {"name": "product_id", "type": 3}, {"name": "product_name", "type": 7},
            {"name": "category", "type": 7}, {"name": "unit_price", "type": 5},
            {"name": "unit_cost", "type": 5}, {"name": "discontinued", "type": 17}
          ]
        },
        {
          "id": "c1a5e7d3-8b2f-4e6a-9c0d-7f3b1a2e5d03",
          "type": 3,
          "name": "orders",
          "schema": "main",
          "object": "orders",
          "connection": "Zelmora Sample",
          "parent": "c1a5e7d3-8b2f-4e6a-9c0d-7f3b1a2e5d01",
          "join": [
            {
              "left": "order_lines", "right": "orders", "type": 1,
              "conditions": [
                {"leftTable": "order_lines", "leftField": "order_id", "operator": "=",
                 "rightTable": "orders", "rightField": "order_id"}
              ]
            }
          ],
          "fields": [
            {"name": "order_id", "type": 3}, {"name": "order_date", "type": 9},
            {"name": "status", "type": 7}
          ]
        }
      ],
      "customFields": [
        {"kind": "calculated", "id": "4e2b8c6d-3a1f-4d7e-8b9c-1d5e7f3a2c41", "name": "Line Total",
         "formula": "ROUND([order_lines.quantity] * [order_lines.unit_price] * (1 - [order_lines.discount]), 2)"},
        {"kind": "calculated", "id": "4e2b8c6d-3a1f-4d7e-8b9c-1d5e7f3a2c42", "name": "Margin",
         "formula": "DIVIDE([products.unit_price] - [products.unit_cost], [products.unit_price])"},
        {"kind": "mapped", "id": "4e2b8c6d-3a1f-4d7e-8b9c-1d5e7f3a2c43", "name": "Order Size",
         "source": "order_lines.quantity", "caseSensitive": true, "useDefault": true, "default": "Large",
         "rules": [
           {"method": 2, "values": ["1", "5"], "includeLower": true, "includeUpper": true, "mapped": "Small"},
           {"method": 2, "values": ["6", "20"], "includeLower": true, "includeUpper": true, "mapped": "Medium"}
         ]}
      ]
    },
    {
      "kind": "dataSource",
      "id": "3f6f7c1a-2b7e-4d0e-8f43-5c1d9e0b7a23",
      "name": "Monthly Sales",
      "remarks": "Orders and revenue per month, from a query.",
      "previewPage": 1,
      "previewLimit": 1000,
      "previewUseLimit": true,
      "formatVersion": 1,
      "linkedConnections": ["Zelmora Sample"],
      "nodes": [
        {
          "id": "d7e3c5a1-9f2b-4c8d-a6e4-3b1f5d7c9e01",
          "type": 1,
          "name": "Monthly Sales Query",
          "connection": "Zelmora Sample",
          "sql": "SELECT month, orders, revenue FROM monthly_sales ORDER BY month",
          "fields": [
            {"name": "month", "type": 7}, {"name": "orders", "type": 3}, {"name": "revenue", "type": 5}
          ]
        }
      ]
    },
    {
      "kind": "chart",
      "id": "8a4c2e6f-1b3d-4f5a-9c7e-2d4f6a8c0e51",
      "name": "Revenue by Month",
      "chartType": 4,
      "dataSource": "3f6f7c1a-2b7e-4d0e-8f43-5c1d9e0b7a23",
      "wells": [
        {"name": "Axis", "fields": [
          {"name": "month", "displayName": "Monthly Sales Query.month",
           "fieldId": "d7e3c5a1-9f2b-4c8d-a6e4-3b1f5d7c9e01/month", "aggregate": 0, "type": 7,
           "valueOperation": 0, "table": "Monthly Sales Query", "datasetType": 4}
        ]},
        {"name": "Value", "fields": [
          {"name": "revenue", "displayName": "Monthly Sales Query.revenue",
           "fieldId": "d7e3c5a1-9f2b-4c8d-a6e4-3b1f5d7c9e01/revenue", "aggregate": 2, "type": 5,
           "valueOperation": 0, "table": "Monthly Sales Query", "datasetType": 4}
        ]},
        {"name": "Series", "fields": []}
      ],
      "formatVersion": 1
    },
    {
      "kind": "chart",
      "id": "8a4c2e6f-1b3d-4f5a-9c7e-2d4f6a8c0e52",
      "name": "Orders by Segment",
      "chartType": 11,
      "dataSource": "3f6f7c1a-2b7e-4d0e-8f43-5c1d9e0b7a21",
      "wells": [
        {"name": "Category", "fields": [
          {"name": "segment", "displayName": "customers.segment",
           "fieldId": "b9d9f0a2-5d36-4a4f-9f55-2e0c8d1e6a02/segment", "aggregate": 0, "type": 7,
           "valueOperation": 0, "table": "customers", "datasetType": 1}
        ]},
        {"name": "Value", "fields": [
          {"name": "order_id", "displayName": "orders.order_id",
           "fieldId": "b9d9f0a2-5d36-4a4f-9f55-2e0c8d1e6a01/order_id", "aggregate": 6, "type": 3,
           "valueOperation": 0, "table": "orders", "datasetType": 1}
        ]}
      ],
      "formatVersion": 1
    },
    {
      "kind": "dashboard",
      "id": "6c8e0a2b-4d6f-4b1c-8e3a-5f7b9d1e3a61",
      "name": "Sales Overview",
      "formatVersion": 1,
      "pages": [
        {
          "id": "6c8e0a2b-4d6f-4b1c-8e3a-5f7b9d1e3a62",
          "name": "Page 1",
          "objects": [
            {"kind": "chart", "id": "6c8e0a2b-4d6f-4b1c-8e3a-5f7b9d1e3a63",
             "chart": "8a4c2e6f-1b3d-4f5a-9c7e-2d4f6a8c0e51", "left": 20, "top": 20, "width": 560, "height": 320, "z": 0},
            {"kind": "chart", "id": "6c8e0a2b-4d6f-4b1c-8e3a-5f7b9d1e3a64",
             "chart": "8a4c2e6f-1b3d-4f5a-9c7e-2d4f6a8c0e52", "left": 600, "top": 20, "width": 360, "height": 320, "z": 1}
          ]
        }
      ]
    },
    {
      "kind": "parameter",
      "id": "2e4a6c8e-0f1b-4d3e-9a5c-7e9b1d3f5a71",
      "name": "Year",
      "dataType": 3,
      "value": "2024",
      "displayValue": "2024",
      "formatVersion": 1
    }
  ]
}
)json";

// The database file of the embedded default connection of the workspace's
// project.
std::string sampleDatabaseOf(Service &ws)
{
    // Every step of this lookup that leads nowhere (no project, no default connection, no
    // settings) answers the empty string, so the callers have a single test to make and cannot
    // tell these cases apart.
    KorObject *project = dbtree::localProjectOf(ws.context());
    if (!project)
        return {};
    // Borrowed from the project's list, which keeps the ownership. The pointer outlives the locked
    // block below because the steps after it still need the connection.
    KorObject *server = nullptr;
    {
        // The lock covers just the walk over the children. The block ends it before
        // prepareEmbeddedDefault is called, and it is taken afresh for reading the settings; keep
        // that call outside both locked stretches.
        std::shared_lock locker(ObjectStore::instance().lock());
        if (const ObjectElements *servers = listValue(*project, dbtree::ProjectProp::Children)) {
            for (const auto &item : *servers) {
                // The loop does not stop at a match, so among several children with this flag the
                // last one in list order would be taken.
                if (boolValue(*item, dbtree::ServerProp::IsEmbeddedDefault))
                    server = item.get();
            }
        }
    }
    // A project whose default connection was deleted ends here. prepareSampleFileSource takes the
    // empty answer as its cue to restore the connection and look a second time.
    if (!server)
        return {};
    // Called before the settings are read, so that whatever it changes in them is already in the
    // file name returned below.
    dbtree::prepareEmbeddedDefault(server);
    std::shared_lock locker(ObjectStore::instance().lock());
    // The returned string is built before the locker is destroyed, so the caller gets a text of
    // its own and needs no lock to use it. A connection without settings gives the empty string.
    auto *settings = static_cast<KorObject *>(handleValue(*server, dbtree::ServerProp::Settings));
    return settings ? textValue(*settings, dbtree::SettingsProp::DatabaseFile) : std::string();
}

} // namespace

// A file already at path counts as success and is left as it is, with error untouched, so calling
// this again does not undo the user's edits. False comes from a failed write alone, with error as
// writeFileAtomically left it.
bool writeSampleWorkspace(const std::string &path, std::string &error)
{
    // Passing an error code keeps exists() from throwing. When the check itself fails it answers
    // false, so the write is tried and its outcome is what the caller learns.
    std::error_code ignored;
    if (std::filesystem::exists(path, ignored))
        return true;
    return writeFileAtomically(path, SampleWorkspace, error);
}

// Goes from the database's folder to the sample file, writes the file when it is missing, and
// hands its path to the form service. A failure is shown to the user at the spot and ends the
// work; the caller is told nothing, as there is no result. On a later call the file is found and
// goes straight to the service.
void prepareSampleFileSource(Service &ws)
{
    // Held as a shared pointer through the whole method, so the service stays alive until the call
    // at the end, whatever the steps between do.
    const std::shared_ptr<forms::FormService> service = ws.formService();
    std::string database = sampleDatabaseOf(ws);
    // The user may have deleted the sample's connection in this run; the
    // sample asks for it, so it comes back as it would at the next start.
    if (database.empty() && dbtree::restoreEmbeddedDefault(ws.context()))
        database = sampleDatabaseOf(ws);
    // The database is still empty here when the connection could not be restored or named no file
    // afterwards. Going on would be wrong: an empty path has an empty parent, so the sample's path
    // would shrink to the bare file name and land in the current directory.
    if (!service || database.empty()) {
        forms::showError("The sample workspace needs the sample database, and the documents folder is not known.");
        return;
    }
    // The sample lies beside the database: for a database at /data/docs/shop.db the path is
    // /data/docs/Zelmora Sample.zbi. isSampleFile builds its path in the same way, and the two
    // must change together.
    const std::string path = (std::filesystem::path(database).parent_path() / SampleFileName).string();
    std::error_code ignored;
    // An existing file is taken as it stands, without a look at its contents, because it may hold
    // the user's own changes.
    if (!std::filesystem::exists(path, ignored)) {
        std::string error;
        // A failed write ends the method after its message, so the service is not handed a path
        // with no file behind it.
        if (!writeFileAtomically(path, SampleWorkspace, error)) {
            forms::showError(error);
            return;
        }
    }
    // Reached with a file that was either found or just written. The project passed along comes
    // from the same lookup that sampleDatabaseOf searches for the default connection.
    service->prepareExternalFile(path, dbtree::localProjectOf(ws.context()));
}

// Decides by the path alone: the file need not exist and its contents are not read, so a copy of
// the sample saved elsewhere or under another name does not count as the sample.
bool isSampleFile(Service &ws, const std::string &path)
{
    const std::string database = sampleDatabaseOf(ws);
    // Without this test an empty database would leave the bare file name as the sample's path, and
    // a relative path of that name would wrongly match it.
    if (database.empty() || path.empty())
        return false;
    const std::filesystem::path sample = std::filesystem::path(database).parent_path() / SampleFileName;
    // Normalising both sides makes different spellings equal: /data/docs/../docs/Zelmora
    // Sample.zbi compares as /data/docs/Zelmora Sample.zbi. It works on the text alone, so
    // symbolic links are not followed, and a path that reaches the file through one compares as
    // different.
    return std::filesystem::path(path).lexically_normal() == sample.lexically_normal();
}

} // namespace korlib::workspace::ops
