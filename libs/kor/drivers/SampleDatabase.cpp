/*
 * Builds a SQLite database file of invented customers, products, orders and order lines, unless
 * something already stands at the path asked for. SampleDatabase::ensure has build write a
 * temporary file, then renames it to the final name. build runs schema and rows in one
 * transaction; fill passes one seeded Random and one Writer through the table fillers in turn.
 * Customers and products come first, as the orders pick from the vectors those two fill, where
 * position plus one is the row's id. Failures travel back as false or an SQLite code and become a
 * Status in build.
 */
#include "SampleDatabase.h"
#include "files/AtomicFile.h"
#include "UserFolders.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace korlib::drivers {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// Fixed, so that each build starts from the same state and draws the same sequence of numbers.
constexpr std::uint64_t Seed = 0x5A454C4D4F524131ull;

// Dates are stored as YYYY-MM-DD text, so comparing them as text compares them in time: the ship
// date trigger relies on that, and monthly_sales takes the first seven characters as the month
// ("2023-05"). The trigger watches updates only, and lets a NULL ship date through because the
// comparison is then not true. order_lines has its own unit_price, so an order keeps the price it
// was made at.
const char *const Schema = R"sql(
CREATE TABLE customers (
    customer_id  INTEGER PRIMARY KEY,
    company_name TEXT NOT NULL,
    contact_name TEXT,
    email        TEXT,
    city         TEXT NOT NULL,
    country      TEXT NOT NULL,
    segment      TEXT NOT NULL CHECK (segment IN ('Retail', 'Wholesale', 'Online')),
    created_on   DATE NOT NULL
);
CREATE TABLE products (
    product_id   INTEGER PRIMARY KEY,
    product_name TEXT NOT NULL UNIQUE,
    category     TEXT NOT NULL,
    unit_price   REAL NOT NULL CHECK (unit_price > 0),
    unit_cost    REAL NOT NULL CHECK (unit_cost > 0),
    discontinued BOOLEAN NOT NULL DEFAULT 0
);
CREATE TABLE orders (
    order_id     INTEGER PRIMARY KEY,
    customer_id  INTEGER NOT NULL REFERENCES customers (customer_id),
    order_date   DATE NOT NULL,
    ship_date    DATE,
    status       TEXT NOT NULL,
    ship_city    TEXT NOT NULL,
    ship_country TEXT NOT NULL
);
CREATE TABLE order_lines (
    order_id   INTEGER NOT NULL REFERENCES orders (order_id) ON DELETE CASCADE,
    line_no    INTEGER NOT NULL,
    product_id INTEGER NOT NULL REFERENCES products (product_id),
    quantity   INTEGER NOT NULL CHECK (quantity > 0),
    unit_price REAL NOT NULL,
    discount   REAL NOT NULL DEFAULT 0 CHECK (discount >= 0 AND discount < 1),
    PRIMARY KEY (order_id, line_no)
);
CREATE INDEX orders_customer ON orders (customer_id);
CREATE INDEX orders_date ON orders (order_date);
CREATE INDEX order_lines_product ON order_lines (product_id);
CREATE VIEW order_totals AS
    SELECT o.order_id, o.order_date, c.company_name, o.status,
           round(sum(l.quantity * l.unit_price * (1 - l.discount)), 2) AS total
    FROM orders o
    JOIN customers c ON c.customer_id = o.customer_id
    JOIN order_lines l ON l.order_id = o.order_id
    GROUP BY o.order_id;
CREATE VIEW monthly_sales AS
    SELECT substr(o.order_date, 1, 7) AS month,
           count(DISTINCT o.order_id) AS orders,
           round(sum(l.quantity * l.unit_price * (1 - l.discount)), 2) AS revenue
    FROM orders o
    JOIN order_lines l ON l.order_id = o.order_id
    WHERE o.status <> 'Cancelled'
    GROUP BY month;
CREATE TRIGGER orders_ship_date_check BEFORE UPDATE OF ship_date ON orders
    WHEN NEW.ship_date < NEW.order_date
BEGIN
    SELECT RAISE(ABORT, 'The ship date cannot lie before the order date.');
END;
)sql";

// splitmix64: small, fast and the same on every platform, unlike the
// distributions of <random>.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    // The state only moves on by a constant, wrapping around at 64 bits; the shifts and
    // multiplications scramble a copy of it for the answer.
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Answers 0 to n - 1; n must be above zero, since it divides.
    int below(int n) { return int(next() % std::uint64_t(n)); }
    // Both ends are included: between(1, 5) is 1 + below(5), so 1 to 5.
    int between(int low, int high) { return low + below(high - low + 1); }
    // The top 53 bits, as many as a double holds exactly, over 2^53: from 0 up to but never
    // reaching 1.
    double unit() { return double(next() >> 11) / double(std::uint64_t(1) << 53); }
    // Gives each position the same chance, so an entry listed twice comes up twice as often. N
    // must not be zero.
    template <typename T, std::size_t N> const T &pick(const std::array<T, N> &items)
    {
        return items[std::size_t(below(int(N)))];
    }

private:
    std::uint64_t m_state;
};

// With CompanyKinds this makes 160 names for 120 customers drawn at random, so names can repeat;
// company_name is therefore not UNIQUE in the schema.
const std::array<std::string_view, 16> CompanyWords = {
    "North", "Blue", "Silver", "Green", "Summit", "River", "Oak", "Bright",
    "Iron", "Maple", "Harbor", "Golden", "Stone", "Cedar", "Falcon", "Meadow"};
const std::array<std::string_view, 10> CompanyKinds = {
    "Trading", "Supplies", "Foods", "Outfitters", "Systems", "Works", "Market", "Logistics", "Retail", "Goods"};
const std::array<std::string_view, 20> FirstNames = {
    "Anna", "Ben", "Clara", "David", "Elena", "Felix", "Greta", "Hugo", "Ines", "Jonas",
    "Karla", "Leon", "Mira", "Noah", "Olga", "Paul", "Rosa", "Simon", "Tara", "Viktor"};
const std::array<std::string_view, 20> LastNames = {
    "Berger", "Costa", "Dumont", "Eriksen", "Fischer", "Garcia", "Hansen", "Ivanova", "Jansen", "Keller",
    "Larsen", "Moreau", "Novak", "Olsen", "Petrov", "Quinn", "Rossi", "Schmidt", "Torres", "Weber"};
struct Place {
    std::string_view city;
    std::string_view country;
};
const std::array<Place, 16> Places = {{
    {"Berlin", "Germany"},       {"Hamburg", "Germany"},    {"Munich", "Germany"},     {"Vienna", "Austria"},
    {"Zurich", "Switzerland"},   {"Lyon", "France"},        {"Paris", "France"},       {"Milan", "Italy"},
    {"Madrid", "Spain"},         {"Porto", "Portugal"},     {"Rotterdam", "Netherlands"}, {"Antwerp", "Belgium"},
    {"Copenhagen", "Denmark"},   {"Stockholm", "Sweden"},   {"Krakow", "Poland"},      {"Dublin", "Ireland"},
}};
// The same words as in the CHECK on customers.segment; one added here alone would make an insert
// fail, and the whole build with it.
const std::array<std::string_view, 3> Segments = {"Retail", "Wholesale", "Online"};

// Unit prices are drawn between lowPrice and highPrice. The items are paired by position with
// Qualities, so both arrays need the same length.
struct Category {
    std::string_view name;
    double lowPrice;
    double highPrice;
    std::array<std::string_view, 8> items;
};
const std::array<Category, 6> Categories = {{
    {"Beverages", 2.5, 24.0,
     {"Lemonade", "Cold Brew", "Green Tea", "Ginger Ale", "Apple Juice", "Sparkling Water", "Cocoa", "Espresso Beans"}},
    {"Snacks", 1.5, 12.0,
     {"Pretzels", "Trail Mix", "Oat Bars", "Rice Crackers", "Dark Chocolate", "Popcorn", "Dried Mango", "Almonds"}},
    {"Office", 3.0, 85.0,
     {"Notebook", "Desk Lamp", "Stapler", "Gel Pens", "Paper Tray", "Whiteboard", "Label Maker", "File Box"}},
    {"Kitchen", 4.0, 120.0,
     {"Chef Knife", "Cutting Board", "Kettle", "Mixing Bowls", "Spice Rack", "Coffee Grinder", "Teapot",
      "Baking Tray"}},
    {"Garden", 5.0, 150.0,
     {"Watering Can", "Pruning Shears", "Seed Kit", "Planter", "Hose Reel", "Garden Gloves", "Bird Feeder",
      "Compost Bin"}},
    {"Outdoor", 8.0, 240.0,
     {"Camping Chair", "Lantern", "Backpack", "Water Bottle", "Hammock", "Picnic Blanket", "Cooler Box",
      "Tent Stakes"}},
}};
const std::array<std::string_view, 8> Qualities = {"Classic", "Premium", "Everyday", "Deluxe",
                                                   "Compact", "Organic", "Pro",      "Eco"};

// Rounds to two decimals, halves away from zero: 3.14159 becomes 314.159, then 314, then 3.14.
double cents(double value) { return std::round(value * 100.0) / 100.0; }

// Pads month and day with zeros, which the text comparisons in the schema need. A year of four
// digits takes ten characters and the terminator, well within the buffer.
std::string dateText(sys_days day)
{
    const year_month_day date(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(date.year()), unsigned(date.month()), unsigned(date.day()));
    return text;
}

// Changes ASCII letters only, whatever the locale, and leaves other bytes as they are.
std::string lower(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

// One prepared statement at a time on a connection it does not own. Bind values by their 1-based
// index, then call insert, which readies the statement for the next row. The destructor finalizes
// the statement, so a Writer must be gone before the connection is closed.
class Writer {
public:
    explicit Writer(sqlite3 *db) : m_db(db) {}
    ~Writer() { sqlite3_finalize(m_stmt); }

    // Can be called again for another statement: the former one is finalized first, and finalizing
    // null does nothing.
    bool prepare(const char *sql)
    {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        return sqlite3_prepare_v2(m_db, sql, -1, &m_stmt, nullptr) == SQLITE_OK;
    }
    Writer &text(int index, std::string_view value)
    {
        // SQLITE_TRANSIENT has SQLite copy the bytes now, because callers pass temporaries that
        // are gone before insert runs. The length is given since a string_view need not end in a
        // zero.
        sqlite3_bind_text64(m_stmt, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        return *this;
    }
    Writer &integer(int index, std::int64_t value)
    {
        sqlite3_bind_int64(m_stmt, index, value);
        return *this;
    }
    Writer &real(int index, double value)
    {
        sqlite3_bind_double(m_stmt, index, value);
        return *this;
    }
    Writer &null(int index)
    {
        sqlite3_bind_null(m_stmt, index);
        return *this;
    }
    bool insert()
    {
        // An INSERT gives no rows, so anything but SQLITE_DONE is a failure. The result is taken
        // before the reset, without which the statement could not be bound again; clearing the
        // bindings keeps a value from reaching the next row.
        const bool done = sqlite3_step(m_stmt) == SQLITE_DONE;
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        return done;
    }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

// What the orders need of a customer; customers[0] is customer_id 1.
struct Customer {
    Place place;
};

// The list price before any rise, from which order lines work out theirs; products[0] is
// product_id 1.
struct Product {
    double price;
};

// Customers, joining from the start of 2022 to mid 2023.
bool fillCustomers(Writer &writer, Random &random, std::vector<Customer> &customers)
{
    if (!writer.prepare("INSERT INTO customers (customer_id, company_name, contact_name, email, city, country, "
                        "segment, created_on) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"))
        return false;
    const sys_days customersFrom = sys_days(2022y / January / 1);
    for (int id = 1; id <= 120; ++id) {
        const std::string company =
            std::string(random.pick(CompanyWords)) + " " + std::string(random.pick(CompanyKinds));
        const std::string_view first = random.pick(FirstNames);
        const std::string_view last = random.pick(LastNames);
        const Place place = random.pick(Places);
        writer.integer(1, id).text(2, company).text(3, std::string(first) + " " + std::string(last));
        // About one customer in ten has no email, so that the column shows NULLs.
        if (random.below(10) == 0)
            writer.null(4);
        else
            writer.text(4, lower(first) + "." + lower(last) + "@example.com");
        writer.text(5, place.city).text(6, place.country).text(7, random.pick(Segments));
        // An offset of 0 to 545 days: 2022-01-01 to 2023-06-30.
        writer.text(8, dateText(customersFrom + days(random.below(546))));
        if (!writer.insert())
            return false;
        customers.push_back({place});
    }
    return true;
}

// Products: eight per category, each with its own quality word.
bool fillProducts(Writer &writer, Random &random, std::vector<Product> &products)
{
    if (!writer.prepare("INSERT INTO products (product_id, product_name, category, unit_price, unit_cost, "
                        "discontinued) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"))
        return false;
    for (const Category &category : Categories) {
        for (std::size_t i = 0; i < category.items.size(); ++i) {
            const int id = int(products.size()) + 1;
            // A draw of 0.5 in Beverages gives 2.5 + 0.5 * 21.5 = 13.25. The cost is 45 to 75 % of
            // the price: a second draw of 0.5 makes it 13.25 * 0.6 = 7.95.
            const double price = cents(category.lowPrice + random.unit() * (category.highPrice - category.lowPrice));
            const double cost = cents(price * (0.45 + random.unit() * 0.3));
            // product_name is UNIQUE: a quality word returns once per category, so items at the
            // same position must differ between categories.
            writer.integer(1, id).text(2, std::string(Qualities[i]) + " " + std::string(category.items[i]));
            writer.text(3, category.name).real(4, price).real(5, cost).integer(6, random.below(16) == 0);
            if (!writer.insert())
                return false;
            products.push_back({price});
        }
    }
    return true;
}

// One to five lines of an order, each of another product; prices went up
// 4 % at the start of 2024.
bool fillOrderLines(Writer &lines, Random &random, const std::vector<Product> &products, int orderId, sys_days day)
{
    // Zero stands three times, so about three lines in five carry no discount.
    const std::array<double, 5> discounts = {0.0, 0.0, 0.0, 0.05, 0.1};
    const int lineCount = random.between(1, 5);
    std::vector<int> used;
    // Draws again until the product is new to this order. This ends only because there are more
    // products than the five lines an order can have.
    for (int line = 1; line <= lineCount; ++line) {
        int product;
        do
            product = random.below(int(products.size()));
        while (std::find(used.begin(), used.end(), product) != used.end());
        used.push_back(product);
        const double factor = day >= sys_days(2024y / January / 1) ? 1.04 : 1.0;
        lines.integer(1, orderId).integer(2, line).integer(3, product + 1);
        lines.integer(4, random.between(1, 20)).real(5, cents(products[std::size_t(product)].price * factor));
        lines.real(6, random.pick(discounts));
        if (!lines.insert())
            return false;
    }
    return true;
}

// Orders every day of 2023 and 2024, one to five lines each.
bool fillOrders(sqlite3 *db, Writer &writer, Random &random, const std::vector<Customer> &customers,
                const std::vector<Product> &products)
{
    // Orders and their lines are inserted in alternation, so each needs a statement of its own.
    Writer lines(db);
    if (!writer.prepare("INSERT INTO orders (order_id, customer_id, order_date, ship_date, status, ship_city, "
                        "ship_country) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)") ||
        !lines.prepare("INSERT INTO order_lines (order_id, line_no, product_id, quantity, unit_price, discount) "
                       "VALUES (?1, ?2, ?3, ?4, ?5, ?6)"))
        return false;
    const sys_days first = sys_days(2023y / January / 1);
    const sys_days last = sys_days(2024y / December / 31);
    int orderId = 0;
    for (sys_days day = first; day <= last; day += days(1)) {
        // None to three orders a day, so some days have none.
        const int count = random.below(4);
        for (int n = 0; n < count; ++n) {
            ++orderId;
            const int customer = random.below(int(customers.size()));
            std::string status;
            std::optional<sys_days> shipped;
            // The last ten days, from 2024-12-22, stay Pending with no ship date. Before that
            // about one order in 25 is Cancelled, also without one; the rest ship within a week,
            // by 2024-12-28 at the latest. From 2024-12-02 on, about half of those are still
            // Shipped rather than Delivered.
            if (last - day < days(10)) {
                status = "Pending";
            } else if (random.below(25) == 0) {
                status = "Cancelled";
            } else {
                shipped = day + days(random.between(1, 7));
                status = last - day < days(30) && random.below(2) == 0 ? "Shipped" : "Delivered";
            }
            writer.integer(1, orderId).integer(2, customer + 1).text(3, dateText(day));
            if (shipped)
                writer.text(4, dateText(*shipped));
            else
                writer.null(4);
            writer.text(5, status).text(6, customers[std::size_t(customer)].place.city);
            writer.text(7, customers[std::size_t(customer)].place.country);
            if (!writer.insert())
                return false;
            if (!fillOrderLines(lines, random, products, orderId, day))
                return false;
        }
    }
    return true;
}

// All fillers share one Random, so an added or removed draw changes every value drawn after it.
// Both statements are finalized by the time this returns, as build needs for closing.
bool fill(sqlite3 *db)
{
    Random random(Seed);
    Writer writer(db);
    std::vector<Customer> customers;
    std::vector<Product> products;
    return fillCustomers(writer, random, customers) && fillProducts(writer, random, products) &&
           fillOrders(db, writer, random, customers, products);
}

// Each step runs only while rc is SQLITE_OK, so the first failure skips the rest, COMMIT included.
// The caller removes the file after a failure.
Status build(const std::string &path)
{
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK)
        zabi::keepForOwnerOnly(path); // before a row goes in; the journal takes the file's mode
    Status status;
    // One transaction for schema and rows; otherwise each insert would be committed by itself,
    // which is far slower.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, Schema, nullptr, nullptr, nullptr);
    // SQLITE_ERROR stands in when the connection names no error, so that a failed fill cannot go
    // on to COMMIT.
    if (rc == SQLITE_OK && !fill(db))
        rc = sqlite3_errcode(db) != SQLITE_OK ? sqlite3_errcode(db) : SQLITE_ERROR;
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // The message is read before the close, which frees the handle; db is null if SQLite could not
    // even allocate it.
    if (rc != SQLITE_OK)
        status = Status::failure("The sample database could not be made: " +
                                     std::string(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)),
                                 rc);
    // Needed after a failed open too; closing rolls back an open transaction. A failed close is
    // reported only if nothing failed before it.
    if (sqlite3_close(db) != SQLITE_OK && status)
        status = Status::failure("The sample database could not be made: " + std::string(sqlite3_errmsg(db)));
    return status;
}

} // namespace

// Anything at path but a folder counts as the sample and is left as it is, without a look inside.
// created, if given, becomes true only once a new file has its final name.
Status SampleDatabase::ensure(const std::string &path, bool *created)
{
    if (created)
        *created = false;
    std::error_code error;
    const fs::file_status existing = fs::status(path, error);
    if (fs::exists(existing)) {
        if (fs::is_directory(existing))
            return Status::failure("\"" + path + "\" is a folder, not a database file.");
        return Status::success();
    }
    const fs::path target(path);
    if (target.has_parent_path())
        korlib::files::makeFolders(target.parent_path(), error);

    // Made beside its place and renamed into it, so that a file under the
    // sample's name is always complete.
    const std::string temporary =
        path + ".part" + std::to_string(steady_clock::now().time_since_epoch().count() % 1000000007);
    // A leftover of the same name would already have tables, and CREATE TABLE would fail on them.
    fs::remove(temporary, error);
    Status status = build(temporary);
    // Renamed only after build has closed the database, so everything is written by then.
    if (status) {
        fs::rename(temporary, path, error);
        if (error)
            status = Status::failure("The sample database could not be saved as \"" + path + "\": " + error.message());
    }
    // Serves a failed build and a failed rename alike; status already holds its message, so error
    // can be reused.
    if (!status) {
        fs::remove(temporary, error);
        return status;
    }
    if (created)
        *created = true;
    return status;
}

} // namespace korlib::drivers
