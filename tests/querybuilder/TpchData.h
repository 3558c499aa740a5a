// A small data set of the decision-support benchmark's eight tables, made
// from a fixed seed: a few hundred rows per table, with the values the
// benchmark's queries look for (segments, priorities, ship modes, brands,
// types, containers, nations and regions, dates from 1992 to 1998).
#pragma once

#include "WyseAbi.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace wysetest {

// Builds a list of SQL statements that a caller runs in order: tables, indexes, one INSERT per
// table and last a view. Script makes a fresh object on each call, and fill draws the column
// values from that object's generator, so the rows are the same for every dialect and only the
// view's text differs. All draws share one state: adding, dropping or reordering a single draw
// changes the values drawn after it, and with them the results of queries over the data. Keys
// count from 1, except those of regions and nations, which count from 0 as indexes into the name
// arrays.
class TpchData {
public:
    // The statements that make the tables, fill them and make the view of
    // the top-supplier query, for the dialect.
    static std::vector<std::string> Script(std::int32_t databaseType)
    {
        // A new object starts from the seed again, so two calls in one process give equal rows.
        TpchData data;
        std::vector<std::string> script = {
            "CREATE TABLE region (r_regionkey INTEGER PRIMARY KEY, r_name CHAR(25), r_comment VARCHAR(152))",
            "CREATE TABLE nation (n_nationkey INTEGER PRIMARY KEY, n_name CHAR(25), n_regionkey INTEGER, n_comment VARCHAR(152))",
            "CREATE TABLE part (p_partkey INTEGER PRIMARY KEY, p_name VARCHAR(55), p_mfgr CHAR(25), p_brand CHAR(10), "
            "p_type VARCHAR(25), p_size INTEGER, p_container CHAR(10), p_retailprice DECIMAL(15,2), "
            "p_comment VARCHAR(23))",
            "CREATE TABLE supplier (s_suppkey INTEGER PRIMARY KEY, s_name CHAR(25), s_address VARCHAR(40), s_nationkey INTEGER, "
            "s_phone CHAR(15), s_acctbal DECIMAL(15,2), s_comment VARCHAR(101))",
            "CREATE TABLE partsupp (ps_partkey INTEGER, ps_suppkey INTEGER, ps_availqty INTEGER, "
            "ps_supplycost DECIMAL(15,2), ps_comment VARCHAR(199), PRIMARY KEY (ps_partkey, ps_suppkey))",
            "CREATE TABLE customer (c_custkey INTEGER PRIMARY KEY, c_name VARCHAR(25), c_address VARCHAR(40), "
            "c_nationkey INTEGER, c_phone CHAR(15), c_acctbal DECIMAL(15,2), c_mktsegment CHAR(10), "
            "c_comment VARCHAR(117))",
            "CREATE TABLE orders (o_orderkey INTEGER PRIMARY KEY, o_custkey INTEGER, o_orderstatus CHAR(1), "
            "o_totalprice DECIMAL(15,2), o_orderdate DATE, o_orderpriority CHAR(15), o_clerk CHAR(15), "
            "o_shippriority INTEGER, o_comment VARCHAR(79))",
            "CREATE TABLE lineitem (l_orderkey INTEGER, l_partkey INTEGER, l_suppkey INTEGER, l_linenumber INTEGER, "
            "l_quantity DECIMAL(15,2), l_extendedprice DECIMAL(15,2), l_discount DECIMAL(15,2), "
            "l_tax DECIMAL(15,2), l_returnflag CHAR(1), l_linestatus CHAR(1), l_shipdate DATE, "
            "l_commitdate DATE, l_receiptdate DATE, l_shipinstruct CHAR(25), l_shipmode CHAR(10), "
            "l_comment VARCHAR(44), PRIMARY KEY (l_orderkey, l_linenumber))",
            // The keys the benchmark's correlated subqueries look rows up by.
            "CREATE INDEX lineitem_part_supplier ON lineitem (l_partkey, l_suppkey)",
            "CREATE INDEX orders_customer ON orders (o_custkey)",
        };
        // The INSERTs name no columns, so each row in fill has to list its values in the column
        // order of the CREATE TABLE statements above.
        data.fill(script);
        // The view of the top-supplier query, over the first quarter of 1996.
        const std::string quarter = databaseType == QBDatabaseSQLite
                                        ? "l_shipdate >= '1996-01-01' AND l_shipdate < '1996-04-01'"
                                        : "l_shipdate >= DATE '1996-01-01' AND l_shipdate < DATE '1996-01-01' + "
                                          "INTERVAL '3' MONTH";
        // The view reads lineitem, so it is pushed after the tables exist.
        script.push_back("CREATE VIEW revenue0 (supplier_no, total_revenue) AS SELECT l_suppkey, "
                         "SUM(l_extendedprice * (1 - l_discount)) FROM lineitem WHERE " +
                         quarter + " GROUP BY l_suppkey");
        return script;
    }

private:
    // The supplier formula in fill depends on this number: its step starts at a quarter of the
    // suppliers, and with 40 suppliers and 200 parts it gives four different suppliers for each
    // part. Changing either count means checking that again.
    static constexpr int Suppliers = 40;
    static constexpr int Customers = 150;
    static constexpr int Parts = 200;
    static constexpr int Orders = 300;

    // A linear congruential generator: the same rows on every run.
    std::uint64_t m_state = 7;
    int next(int below)
    {
        // Unsigned arithmetic wraps at 64 bits by definition, which makes the sequence the same on
        // every platform. The low bits of such a generator repeat after short periods, so the
        // upper 31 are used. The result lies from 0 to below - 1, and below has to be greater than
        // 0.
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((m_state >> 33) % static_cast<std::uint64_t>(below));
    }
    template <std::size_t N> const char *pick(const char *const (&words)[N]) { return words[next(int(N))]; }
    std::string money(int lowCents, int highCents)
    {
        // Both bounds can be drawn, hence the + 1: money(100, 100000) gives 1.00 to 1000.00.
        const int cents = lowCents + next(highCents - lowCents + 1);
        char text[32];
        // The sign is written on its own because the whole part may be 0: -50 cents becomes
        // "-0.50", while -50 / 100 alone would print as 0 and lose the minus.
        std::snprintf(text, sizeof text, "%s%d.%02d", cents < 0 ? "-" : "", std::abs(cents) / 100, std::abs(cents) % 100);
        return text;
    }
    // The day that many days after 1992-01-01, as 'YYYY-MM-DD'.
    static std::string day(int offset)
    {
        static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        int year = 1992, month = 0;
        while (true) {
            // Testing for division by 4 is enough for the years made here, 1992 to 1998. The
            // offset must not be negative, since the loops only count upwards.
            const int inYear = (year % 4 == 0) ? 366 : 365;
            if (offset < inYear)
                break;
            offset -= inYear;
            ++year;
        }
        while (true) {
            // February gets its 29th day in a leap year. Offset 60 shows it: January takes 31 and
            // leaves 29, February 1992 takes 29 and leaves 0, so the text is 1992-03-01.
            const int inMonth = lengths[month] + (month == 1 && year % 4 == 0 ? 1 : 0);
            if (offset < inMonth)
                break;
            offset -= inMonth;
            ++month;
        }
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month + 1, offset + 1);
        return text;
    }
    // The text goes in unchanged, so the words and names used in fill must hold no apostrophe.
    static std::string quote(const std::string &text) { return "'" + text + "'"; }
    // The parts joined by the separator. The parts of a braced list are
    // made in their order, so each draw of the generator lands in the same
    // place whatever the compiler.
    static std::string join(std::initializer_list<std::string> parts, const char *separator = ", ")
    {
        std::string text;
        // The separator is left out while the text is still empty, so the first part has to be
        // non-empty for the second to be set off from it.
        for (const std::string &part : parts)
            text += (text.empty() ? "" : separator) + part;
        return text;
    }
    static std::string phone(int nation, int serial)
    {
        char text[24];
        // Nation 22 and serial 23 give "32-023-161-0299". With nations 0 to 24 the code has two
        // digits, and the whole is 15 characters long, exactly the width of the phone columns.
        std::snprintf(text, sizeof text, "%d-%03d-%03d-%04d", nation + 10, serial % 1000, (serial * 7) % 1000,
                      (serial * 13) % 10000);
        return text;
    }

    // Appends one INSERT of all rows of a table.
    static void insert(std::vector<std::string> &script, const std::string &table,
                       const std::vector<std::string> &rows)
    {
        // All rows go into one statement. The list must not be empty, as VALUES with nothing after
        // it is not valid SQL.
        std::string sql = "INSERT INTO " + table + " VALUES ";
        for (std::size_t i = 0; i < rows.size(); ++i)
            sql += (i ? ", (" : "(") + rows[i] + ")";
        script.push_back(sql);
    }

    void fill(std::vector<std::string> &script)
    {
        static const char *const regions[] = {"AFRICA", "AMERICA", "ASIA", "EUROPE", "MIDDLE EAST"};
        struct Nation {
            const char *name;
            int region;
        };
        // The position in this array is the nation's key, and the number beside the name is an
        // index into regions. Reordering either array changes keys that other rows refer to.
        static const Nation nations[] = {
            {"ALGERIA", 0},   {"ARGENTINA", 1}, {"BRAZIL", 1},       {"CANADA", 1},         {"EGYPT", 4},
            {"ETHIOPIA", 0},  {"FRANCE", 3},    {"GERMANY", 3},      {"INDIA", 2},          {"INDONESIA", 2},
            {"IRAN", 4},      {"IRAQ", 4},      {"JAPAN", 2},        {"JORDAN", 4},         {"KENYA", 0},
            {"MOROCCO", 0},   {"MOZAMBIQUE", 0}, {"PERU", 1},        {"CHINA", 2},          {"ROMANIA", 3},
            {"SAUDI ARABIA", 4}, {"VIETNAM", 2}, {"RUSSIA", 3},      {"UNITED KINGDOM", 3}, {"UNITED STATES", 1}};
        static const char *const colours[] = {"almond", "forest", "green", "blue",   "chocolate", "ivory",
                                              "khaki",  "lime",   "navy",  "orange", "salmon",    "tan"};
        // The longest combination of the three type words, "STANDARD BURNISHED COPPER", has 25
        // characters and just fits p_type. Longer words need a wider column.
        static const char *const typeSizes[] = {"STANDARD", "SMALL", "MEDIUM", "LARGE", "ECONOMY", "PROMO"};
        static const char *const typeFinishes[] = {"ANODIZED", "BURNISHED", "PLATED", "POLISHED", "BRUSHED"};
        static const char *const typeMetals[] = {"TIN", "NICKEL", "BRASS", "STEEL", "COPPER"};
        // The containers are at their limit too: "JUMBO PACK" fills the 10 characters of
        // p_container.
        static const char *const containerSizes[] = {"SM", "LG", "MED", "JUMBO", "WRAP"};
        static const char *const containerKinds[] = {"CASE", "BOX", "BAG", "JAR", "PKG", "PACK", "CAN", "DRUM"};
        static const char *const segments[] = {"AUTOMOBILE", "BUILDING", "FURNITURE", "MACHINERY", "HOUSEHOLD"};
        static const char *const priorities[] = {"1-URGENT", "2-HIGH", "3-MEDIUM", "4-NOT SPECIFIED", "5-LOW"};
        static const char *const instructions[] = {"DELIVER IN PERSON", "COLLECT COD", "NONE", "TAKE BACK RETURN"};
        static const char *const modes[] = {"REG AIR", "AIR", "RAIL", "SHIP", "TRUCK", "MAIL", "FOB"};
        // These serve the comment columns of all tables, so the narrowest one, p_comment with 23
        // characters, sets the limit; the longest remark has 22.
        static const char *const remarks[] = {"carefully final ideas", "special requests sleep",
                                              "Customer Complaints", "quickly bold foxes", "ironic packages"};

        std::vector<std::string> rows;
        for (int r = 0; r < 5; ++r)
            rows.push_back(std::to_string(r) + ", " + quote(regions[r]) + ", " + quote(pick(remarks)));
        insert(script, "region", rows);
        rows.clear();
        for (int n = 0; n < 25; ++n)
            rows.push_back(std::to_string(n) + ", " + quote(nations[n].name) + ", " + std::to_string(nations[n].region) +
                           ", " + quote(pick(remarks)));
        insert(script, "nation", rows);

        rows.clear();
        std::vector<int> partSize(Parts + 1);
        for (int p = 1; p <= Parts; ++p) {
            const std::string name = join({pick(colours), pick(colours), pick(colours)}, " ");
            // Drawn once and used twice, so that brand and manufacturer agree: 3 here and 5 below
            // give "Manufacturer#3" and "Brand#35".
            const int mfgr = 1 + next(5);
            const std::string brand = "Brand#" + std::to_string(mfgr) + std::to_string(1 + next(5));
            const std::string type = join({pick(typeSizes), pick(typeFinishes), pick(typeMetals)}, " ");
            const std::string container = join({pick(containerSizes), pick(containerKinds)}, " ");
            partSize[p] = 1 + next(50);
            rows.push_back(join({std::to_string(p), quote(name), quote("Manufacturer#" + std::to_string(mfgr)),
                                 quote(brand), quote(type), std::to_string(partSize[p]), quote(container),
                                 money(90000, 200000), quote(pick(remarks))}));
        }
        insert(script, "part", rows);

        rows.clear();
        // Indexed by supplier key, so it has one element more than there are suppliers. The nation
        // is kept so that the column and the code in the phone number match.
        std::vector<int> supplierNation(Suppliers + 1);
        for (int s = 1; s <= Suppliers; ++s) {
            // Every nation has a supplier.
            supplierNation[s] = (s - 1) % 25;
            // Balances run from -999.99 to 9999.99, so some accounts are below zero.
            rows.push_back(join({std::to_string(s), quote("Supplier#" + std::to_string(s)),
                                 quote("address " + std::to_string(s)), std::to_string(supplierNation[s]),
                                 quote(phone(supplierNation[s], s)), money(-99999, 999999), quote(pick(remarks))}));
        }
        insert(script, "supplier", rows);

        rows.clear();
        for (int p = 1; p <= Parts; ++p)
            for (int k = 0; k < 4; ++k) {
                // Spreads a part over four suppliers. The step is 10 for parts 1 to 40 and grows
                // by one for every further 40 parts, up to 14. Part 41 has step 11 and gets
                // suppliers 2, 13, 24 and 35. The four must differ, because part and supplier
                // together are the table's primary key.
                const int supplier = 1 + (p + k * (Suppliers / 4 + (p - 1) / Suppliers)) % Suppliers;
                rows.push_back(join({std::to_string(p), std::to_string(supplier), std::to_string(1 + next(9999)),
                                     money(100, 100000), quote(pick(remarks))}));
            }
        insert(script, "partsupp", rows);

        rows.clear();
        for (int c = 1; c <= Customers; ++c) {
            // Drawn before the row is put together because both the nation column and the phone
            // number need it.
            const int nation = next(25);
            rows.push_back(join({std::to_string(c), quote("Customer#" + std::to_string(c)),
                                 quote("street " + std::to_string(c)), std::to_string(nation),
                                 quote(phone(nation, c)), money(-99999, 999999), quote(pick(segments)),
                                 quote(pick(remarks))}));
        }
        insert(script, "customer", rows);

        // The order lines are gathered during the loop over the orders and inserted after it,
        // since an order's status is known only when its lines are made.
        std::vector<std::string> lines;
        rows.clear();
        // The longest way from order to receipt is 121 days to ship and 30 more to arrive, 151
        // together. Order days stay below 2254, so the latest possible receipt is day 2253 + 151 =
        // 2404, which is 1998-08-01.
        const int lastOrderDay = 2405 - 151; // 1998-08-02 less the longest shipping
        const int currentDay = 1262;          // 1995-06-17: lines shipped after it are still open
        for (int o = 1; o <= Orders; ++o) {
            // Every third customer places no order.
            int customer = 1 + next(Customers);
            // A customer whose key divides by 3 hands the order to the next one, so 3, 6 and so on
            // up to 150 have none. Key 150 is the last and goes round to 1, as 151 does not exist.
            if (customer % 3 == 0)
                customer = customer == Customers ? 1 : customer + 1;
            const int orderDay = next(lastOrderDay);
            // Every 40th order is a large one, of seven lines of many items.
            const bool large = o % 40 == 0;
            // A large order takes no draw here. Its seven lines of 45 to 50 items add up to
            // between 315 and 350.
            const int count = large ? 7 : 1 + next(7);
            int open = 0;
            for (int l = 1; l <= count; ++l) {
                const int part = 1 + next(Parts);
                // The same formula as for partsupp, with a drawn k from 0 to 3, so the pair of
                // part and supplier on a line is always one that partsupp holds. The two have to
                // be changed together.
                const int supplier = 1 + (part + next(4) * (Suppliers / 4 + (part - 1) / Suppliers)) % Suppliers;
                const int quantity = large ? 45 + next(6) : 1 + next(50);
                const int shipDay = orderDay + 1 + next(121);
                const int commitDay = orderDay + 30 + next(61);
                const int receiptDay = shipDay + 1 + next(30);
                const bool shipped = shipDay <= currentDay;
                // Counts the lines not yet shipped on the current day; the order's status is
                // worked out from it below.
                open += shipped ? 0 : 1;
                // Receipt comes at least a day after shipping, so a line marked "R" or "A" has
                // also been shipped. "N" can stand on a shipped line that is still on its way. The
                // second draw is made only for received lines.
                const char *flag = receiptDay <= currentDay ? (next(2) ? "R" : "A") : "N";
                // The price is the quantity times a whole unit price from 90 to 199, so at most 50
                // * 199 = 9950.00. Discounts run from 0.00 to 0.09, where the remainder makes 0.00
                // twice as likely as the others, and taxes from 0.00 to 0.08.
                lines.push_back(join({std::to_string(o), std::to_string(part), std::to_string(supplier),
                                      std::to_string(l), std::to_string(quantity),
                                      std::to_string(quantity * (90 + next(110))) + ".00",
                                      "0.0" + std::to_string(next(11) % 10), "0.0" + std::to_string(next(9)),
                                      quote(flag), quote(shipped ? "F" : "O"), quote(day(shipDay)),
                                      quote(day(commitDay)), quote(day(receiptDay)), quote(pick(instructions)),
                                      quote(pick(modes)), quote(pick(remarks))}));
            }
            // All lines shipped gives "F", none shipped "O" and a mixture "P": one open line out
            // of three is "P". An order has at least one line, so the first two cannot both hold.
            const char *status = open == 0 ? "F" : open == count ? "O" : "P";
            // The total is a draw of its own, from 1000.00 to 500000.00, and not the sum of the
            // order's lines.
            rows.push_back(join({std::to_string(o), std::to_string(customer), quote(status), money(100000, 50000000),
                                 quote(day(orderDay)), quote(pick(priorities)),
                                 quote("Clerk#" + std::to_string(1 + next(20))), "0", quote(pick(remarks))}));
        }
        insert(script, "orders", rows);
        insert(script, "lineitem", lines);
    }
};

} // namespace wysetest
