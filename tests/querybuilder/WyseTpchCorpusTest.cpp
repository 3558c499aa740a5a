// The 22 queries of the decision-support benchmark, with the generator's
// default substitution values, each read into the engine's model, written
// again in the dialect and run against itself over a small data set of the
// benchmark's schema on SQLite, PostgreSQL and MariaDB. A query the
// database itself refuses as written (SQLite knows no INTERVAL, for one) is
// not asked of the engine in that dialect; every other one must parse.
#include "DialectDatabase.h"
#include "TpchData.h"

using namespace wysetest;

namespace {

// Each entry is one statement built from adjacent string literals, which the compiler joins with
// nothing between them. A piece therefore needs its own blank at the seam, or two words run
// together as in "lineitemwhere", and only the comma after the last piece ends the entry. Leaving
// out that comma would merge two queries and shrink the array without a compile error. The order
// matters too: the test reports index + 1 as the query's number, so an entry put in the middle
// shifts the numbers after it. Rows are capped with LIMIT, which all three databases accept.
const char *const Queries[] = {
    // 1 Pricing summary report
    "select l_returnflag, l_linestatus, sum(l_quantity) as sum_qty, sum(l_extendedprice) as sum_base_price, "
    "sum(l_extendedprice * (1 - l_discount)) as sum_disc_price, "
    "sum(l_extendedprice * (1 - l_discount) * (1 + l_tax)) as sum_charge, avg(l_quantity) as avg_qty, "
    "avg(l_extendedprice) as avg_price, avg(l_discount) as avg_disc, count(*) as count_order "
    "from lineitem where l_shipdate <= date '1998-12-01' - interval '90' day "
    "group by l_returnflag, l_linestatus order by l_returnflag, l_linestatus",
    // 2 Minimum cost supplier
    "select s_acctbal, s_name, n_name, p_partkey, p_mfgr, s_address, s_phone, s_comment "
    "from part, supplier, partsupp, nation, region "
    "where p_partkey = ps_partkey and s_suppkey = ps_suppkey and p_size = 15 and p_type like '%BRASS' "
    "and s_nationkey = n_nationkey and n_regionkey = r_regionkey and r_name = 'EUROPE' "
    "and ps_supplycost = (select min(ps_supplycost) from partsupp, supplier, nation, region "
    "where p_partkey = ps_partkey and s_suppkey = ps_suppkey and s_nationkey = n_nationkey "
    "and n_regionkey = r_regionkey and r_name = 'EUROPE') "
    "order by s_acctbal desc, n_name, s_name, p_partkey limit 100",
    // 3 Shipping priority
    "select l_orderkey, sum(l_extendedprice * (1 - l_discount)) as revenue, o_orderdate, o_shippriority "
    "from customer, orders, lineitem "
    "where c_mktsegment = 'BUILDING' and c_custkey = o_custkey and l_orderkey = o_orderkey "
    "and o_orderdate < date '1995-03-15' and l_shipdate > date '1995-03-15' "
    "group by l_orderkey, o_orderdate, o_shippriority order by revenue desc, o_orderdate limit 10",
    // 4 Order priority checking
    "select o_orderpriority, count(*) as order_count from orders "
    "where o_orderdate >= date '1993-07-01' and o_orderdate < date '1993-07-01' + interval '3' month "
    "and exists (select * from lineitem where l_orderkey = o_orderkey and l_commitdate < l_receiptdate) "
    "group by o_orderpriority order by o_orderpriority",
    // 5 Local supplier volume
    "select n_name, sum(l_extendedprice * (1 - l_discount)) as revenue "
    "from customer, orders, lineitem, supplier, nation, region "
    "where c_custkey = o_custkey and l_orderkey = o_orderkey and l_suppkey = s_suppkey "
    "and c_nationkey = s_nationkey and s_nationkey = n_nationkey and n_regionkey = r_regionkey "
    "and r_name = 'ASIA' and o_orderdate >= date '1994-01-01' "
    "and o_orderdate < date '1994-01-01' + interval '1' year group by n_name order by revenue desc",
    // 6 Forecasting revenue change
    "select sum(l_extendedprice * l_discount) as revenue from lineitem "
    "where l_shipdate >= date '1994-01-01' and l_shipdate < date '1994-01-01' + interval '1' year "
    "and l_discount between .06 - 0.01 and .06 + 0.01 and l_quantity < 24",
    // 7 Volume shipping
    "select supp_nation, cust_nation, l_year, sum(volume) as revenue from ("
    "select n1.n_name as supp_nation, n2.n_name as cust_nation, extract(year from l_shipdate) as l_year, "
    "l_extendedprice * (1 - l_discount) as volume "
    "from supplier, lineitem, orders, customer, nation n1, nation n2 "
    "where s_suppkey = l_suppkey and o_orderkey = l_orderkey and c_custkey = o_custkey "
    "and s_nationkey = n1.n_nationkey and c_nationkey = n2.n_nationkey "
    "and ((n1.n_name = 'FRANCE' and n2.n_name = 'GERMANY') or (n1.n_name = 'GERMANY' and n2.n_name = 'FRANCE')) "
    "and l_shipdate between date '1995-01-01' and date '1996-12-31') as shipping "
    "group by supp_nation, cust_nation, l_year order by supp_nation, cust_nation, l_year",
    // 8 National market share
    "select o_year, sum(case when nation = 'BRAZIL' then volume else 0 end) / sum(volume) as mkt_share from ("
    "select extract(year from o_orderdate) as o_year, l_extendedprice * (1 - l_discount) as volume, "
    "n2.n_name as nation from part, supplier, lineitem, orders, customer, nation n1, nation n2, region "
    "where p_partkey = l_partkey and s_suppkey = l_suppkey and l_orderkey = o_orderkey "
    "and o_custkey = c_custkey and c_nationkey = n1.n_nationkey and n1.n_regionkey = r_regionkey "
    "and r_name = 'AMERICA' and s_nationkey = n2.n_nationkey "
    "and o_orderdate between date '1995-01-01' and date '1996-12-31' and p_type = 'ECONOMY ANODIZED STEEL'"
    ") as all_nations group by o_year order by o_year",
    // 9 Product type profit measure
    "select nation, o_year, sum(amount) as sum_profit from ("
    "select n_name as nation, extract(year from o_orderdate) as o_year, "
    "l_extendedprice * (1 - l_discount) - ps_supplycost * l_quantity as amount "
    "from part, supplier, lineitem, partsupp, orders, nation "
    "where s_suppkey = l_suppkey and ps_suppkey = l_suppkey and ps_partkey = l_partkey "
    "and p_partkey = l_partkey and o_orderkey = l_orderkey and s_nationkey = n_nationkey "
    "and p_name like '%green%') as profit group by nation, o_year order by nation, o_year desc",
    // 10 Returned item reporting
    "select c_custkey, c_name, sum(l_extendedprice * (1 - l_discount)) as revenue, c_acctbal, n_name, "
    "c_address, c_phone, c_comment from customer, orders, lineitem, nation "
    "where c_custkey = o_custkey and l_orderkey = o_orderkey and o_orderdate >= date '1993-10-01' "
    "and o_orderdate < date '1993-10-01' + interval '3' month and l_returnflag = 'R' "
    "and c_nationkey = n_nationkey "
    "group by c_custkey, c_name, c_acctbal, c_phone, n_name, c_address, c_comment "
    "order by revenue desc limit 20",
    // 11 Important stock identification
    "select ps_partkey, sum(ps_supplycost * ps_availqty) as value from partsupp, supplier, nation "
    "where ps_suppkey = s_suppkey and s_nationkey = n_nationkey and n_name = 'GERMANY' "
    "group by ps_partkey having sum(ps_supplycost * ps_availqty) > ("
    "select sum(ps_supplycost * ps_availqty) * 0.0001 from partsupp, supplier, nation "
    "where ps_suppkey = s_suppkey and s_nationkey = n_nationkey and n_name = 'GERMANY') "
    "order by value desc",
    // 12 Shipping modes and order priority
    "select l_shipmode, sum(case when o_orderpriority = '1-URGENT' or o_orderpriority = '2-HIGH' then 1 "
    "else 0 end) as high_line_count, sum(case when o_orderpriority <> '1-URGENT' "
    "and o_orderpriority <> '2-HIGH' then 1 else 0 end) as low_line_count from orders, lineitem "
    "where o_orderkey = l_orderkey and l_shipmode in ('MAIL', 'SHIP') and l_commitdate < l_receiptdate "
    "and l_shipdate < l_commitdate and l_receiptdate >= date '1994-01-01' "
    "and l_receiptdate < date '1994-01-01' + interval '1' year group by l_shipmode order by l_shipmode",
    // 13 Customer distribution
    "select c_count, count(*) as custdist from ("
    "select c_custkey, count(o_orderkey) from customer left outer join orders on c_custkey = o_custkey "
    "and o_comment not like '%special%requests%' group by c_custkey) as c_orders (c_custkey, c_count) "
    "group by c_count order by custdist desc, c_count desc",
    // 14 Promotion effect
    "select 100.00 * sum(case when p_type like 'PROMO%' then l_extendedprice * (1 - l_discount) else 0 end) "
    "/ sum(l_extendedprice * (1 - l_discount)) as promo_revenue from lineitem, part "
    "where l_partkey = p_partkey and l_shipdate >= date '1995-09-01' "
    "and l_shipdate < date '1995-09-01' + interval '1' month",
    // 15 Top supplier (over the view revenue0 that the data set makes)
    "select s_suppkey, s_name, s_address, s_phone, total_revenue from supplier, revenue0 "
    "where s_suppkey = supplier_no and total_revenue = (select max(total_revenue) from revenue0) "
    "order by s_suppkey",
    // 16 Parts/supplier relationship
    "select p_brand, p_type, p_size, count(distinct ps_suppkey) as supplier_cnt from partsupp, part "
    "where p_partkey = ps_partkey and p_brand <> 'Brand#45' and p_type not like 'MEDIUM POLISHED%' "
    "and p_size in (49, 14, 23, 45, 19, 3, 36, 9) and ps_suppkey not in ("
    "select s_suppkey from supplier where s_comment like '%Customer%Complaints%') "
    "group by p_brand, p_type, p_size order by supplier_cnt desc, p_brand, p_type, p_size",
    // 17 Small-quantity-order revenue
    "select sum(l_extendedprice) / 7.0 as avg_yearly from lineitem, part "
    "where p_partkey = l_partkey and p_brand = 'Brand#23' and p_container = 'MED BOX' "
    "and l_quantity < (select 0.2 * avg(l_quantity) from lineitem where l_partkey = p_partkey)",
    // 18 Large volume customer
    "select c_name, c_custkey, o_orderkey, o_orderdate, o_totalprice, sum(l_quantity) "
    "from customer, orders, lineitem where o_orderkey in ("
    "select l_orderkey from lineitem group by l_orderkey having sum(l_quantity) > 300) "
    "and c_custkey = o_custkey and o_orderkey = l_orderkey "
    "group by c_name, c_custkey, o_orderkey, o_orderdate, o_totalprice "
    "order by o_totalprice desc, o_orderdate limit 100",
    // 19 Discounted revenue
    "select sum(l_extendedprice* (1 - l_discount)) as revenue from lineitem, part "
    "where (p_partkey = l_partkey and p_brand = 'Brand#12' "
    "and p_container in ('SM CASE', 'SM BOX', 'SM PACK', 'SM PKG') and l_quantity >= 1 "
    "and l_quantity <= 1 + 10 and p_size between 1 and 5 and l_shipmode in ('AIR', 'AIR REG') "
    "and l_shipinstruct = 'DELIVER IN PERSON') "
    "or (p_partkey = l_partkey and p_brand = 'Brand#23' "
    "and p_container in ('MED BAG', 'MED BOX', 'MED PKG', 'MED PACK') and l_quantity >= 10 "
    "and l_quantity <= 10 + 10 and p_size between 1 and 10 and l_shipmode in ('AIR', 'AIR REG') "
    "and l_shipinstruct = 'DELIVER IN PERSON') "
    "or (p_partkey = l_partkey and p_brand = 'Brand#34' "
    "and p_container in ('LG CASE', 'LG BOX', 'LG PACK', 'LG PKG') and l_quantity >= 20 "
    "and l_quantity <= 20 + 10 and p_size between 1 and 15 and l_shipmode in ('AIR', 'AIR REG') "
    "and l_shipinstruct = 'DELIVER IN PERSON')",
    // 20 Potential part promotion
    "select s_name, s_address from supplier, nation where s_suppkey in ("
    "select ps_suppkey from partsupp where ps_partkey in ("
    "select p_partkey from part where p_name like 'forest%') and ps_availqty > ("
    "select 0.5 * sum(l_quantity) from lineitem where l_partkey = ps_partkey and l_suppkey = ps_suppkey "
    "and l_shipdate >= date '1994-01-01' and l_shipdate < date '1994-01-01' + interval '1' year)) "
    "and s_nationkey = n_nationkey and n_name = 'CANADA' order by s_name",
    // 21 Suppliers who kept orders waiting
    "select s_name, count(*) as numwait from supplier, lineitem l1, orders, nation "
    "where s_suppkey = l1.l_suppkey and o_orderkey = l1.l_orderkey and o_orderstatus = 'F' "
    "and l1.l_receiptdate > l1.l_commitdate and exists (select * from lineitem l2 "
    "where l2.l_orderkey = l1.l_orderkey and l2.l_suppkey <> l1.l_suppkey) and not exists ("
    "select * from lineitem l3 where l3.l_orderkey = l1.l_orderkey and l3.l_suppkey <> l1.l_suppkey "
    "and l3.l_receiptdate > l3.l_commitdate) and s_nationkey = n_nationkey and n_name = 'SAUDI ARABIA' "
    "group by s_name order by numwait desc, s_name limit 100",
    // 22 Global sales opportunity
    "select cntrycode, count(*) as numcust, sum(c_acctbal) as totacctbal from ("
    "select substring(c_phone from 1 for 2) as cntrycode, c_acctbal from customer "
    "where substring(c_phone from 1 for 2) in ('13', '31', '23', '29', '30', '18', '17') "
    "and c_acctbal > (select avg(c_acctbal) from customer where c_acctbal > 0.00 "
    "and substring(c_phone from 1 for 2) in ('13', '31', '23', '29', '30', '18', '17')) "
    "and not exists (select * from orders where o_custkey = c_custkey)) as custsale "
    "group by cntrycode order by cntrycode",
};

// Ties the data set to the dialect under test, with GetParam() as the database type. The queries
// name their tables without a schema, so lineitem, orders and the others must resolve unqualified
// on the connection the test uses.
class WyseTpchCorpusTest : public DialectTest {
protected:
    // The script is chosen by dialect, while the query texts are the same for all three. It has to
    // make the view revenue0 besides the tables: without it query 15 would be refused everywhere,
    // and PostgreSQL would reach only 21 of the 22 queries asked for below.
    std::vector<std::string> Script() const override { return TpchData::Script(GetParam()); }
    // One fixed name for all the dialects; unlike the script it does not depend on GetParam().
    std::string Space() const override { return "wyse_tpch"; }
};

// Runs once per dialect. The database judges each query first in its original text, and only an
// accepted one goes on to the engine, so a dialect's own gaps are not held against the engine.
// Because refused queries are skipped silently, the two counts checked after the loop are what
// keeps the test from passing with nothing compared, for instance when the tables are absent and
// each query is refused.
TEST_P(WyseTpchCorpusTest, EveryQueryTheDatabaseRunsIsWrittenBackToTheSameRows)
{
    // A failed ASSERT leaves the test body at once, so no query reaches the engine when the
    // library is not usable. Once it is loaded, later calls return at their first check, which
    // makes the repeat for each dialect cheap.
    ASSERT_TRUE(EnsureLibwyse());
    // Queries the database accepted in their original text, whether or not the engine's version
    // then matched.
    int ran = 0;
    // Counts queries that gave at least one row, not the rows themselves: a result of 100 rows
    // adds 1.
    int returnedRows = 0;
    // The bound comes from the array itself, so a new query is picked up without a change here.
    // The expected counts below are written by hand and have to be raised separately.
    for (std::size_t i = 0; i < std::size(Queries); ++i) {
        // Index 12 is reported as "query 13", the number in the comments of the array. The trace
        // ends with the iteration, so a failure names only the query that caused it.
        SCOPED_TRACE("query " + std::to_string(i + 1));
        // Declared inside the loop so that each query starts with an empty result. Rows left from
        // the query before could make an empty answer count as a filled one.
        Rows rows;
        std::string error;
        // The refusal's message in error is not reported; a refused query shows only as a lower
        // count of ran.
        if (!db.run(Queries[i], rows, error))
            continue; // the database refuses the text itself
        // Stands after the skip and before the comparison, so a query the engine gets wrong still
        // counts as run. Such a failure is then reported once, by the comparison, and not a second
        // time as a missing query.
        ++ran;
        // Two empty results are equal whatever the engine wrote, so an empty answer is weak
        // evidence and is not counted. Queries 6, 14, 17 and 19 aggregate without GROUP BY and so
        // give one row even when nothing matches; they count here on any data.
        returnedRows += rows.empty() ? 0 : 1;
        // Gets the original text and not the rows read above, which serve only the count of filled
        // results.
        ExpectSameRowsWritten(db, Queries[i]);
    }
    // The servers run every query (MariaDB all but the derived column list
    // of query 13); SQLite those without date arithmetic.
    const int expected = GetParam() == QBDatabasePostgreSQL ? 22 : GetParam() == QBDatabaseMariaDB ? 21 : 8;
    // On SQLite the 8 are queries 2, 11, 15 to 19 and 21. The others use date literals, EXTRACT,
    // the FROM ... FOR form of SUBSTRING (22) or a derived column list (13). It is a lower bound,
    // so a server that accepts more still passes, while one query too few fails. The check after
    // it allows three empty results: 22 queries run need 19 with rows, 21 need 18 and 8 need 5.
    EXPECT_GE(ran, expected);
    // The data set gives all but a few queries rows to compare.
    EXPECT_GE(returnedRows, ran - 3);
}

// Each value becomes a test of its own, named by DialectName, and the names must differ from one
// another. A dialect added here also needs its own branch in the expected count: anything other
// than PostgreSQL and MariaDB falls through to SQLite's 8, which would let a server that should
// run nearly all the queries pass with far fewer.
INSTANTIATE_TEST_SUITE_P(Dialects, WyseTpchCorpusTest,
                         ::testing::Values(QBDatabaseSQLite, QBDatabasePostgreSQL, QBDatabaseMariaDB), DialectName);

} // namespace
