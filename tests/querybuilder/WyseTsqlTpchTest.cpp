// The 22 queries of the decision-support benchmark as SQL Server writes
// them (TOP for the row caps, DATEADD for the date arithmetic, DATEPART and
// SUBSTRING's argument list, derived tables for query 15's view), read into the engine's model in its SQL Server dialect and
// written back. No SQL Server runs here to compare rows, so the meaning is
// held to what can be checked without one: the text is read, the written
// text reads again to itself, and every name, number and literal of the
// query is in what was written, as often as in the query.
#include "WyseTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

using namespace wysetest;

namespace {

// The place in the array is the query's number: the test reports index + 1, so query 1 has to stay
// first and none may be left out in between. Adjacent string pieces are joined by the language as
// they stand, hence the space at the end of a piece wherever two words would otherwise run
// together, and the comma only after the last piece of a query.
const char *const TsqlQueries[] = {
    // 1 Pricing summary report
    "SELECT l_returnflag, l_linestatus, SUM(l_quantity) AS sum_qty, SUM(l_extendedprice) AS sum_base_price, "
    "SUM(l_extendedprice * (1 - l_discount)) AS sum_disc_price, "
    "SUM(l_extendedprice * (1 - l_discount) * (1 + l_tax)) AS sum_charge, AVG(l_quantity) AS avg_qty, "
    "AVG(l_extendedprice) AS avg_price, AVG(l_discount) AS avg_disc, COUNT(*) AS count_order "
    "FROM lineitem WHERE l_shipdate <= DATEADD(day, -90, '1998-12-01') "
    "GROUP BY l_returnflag, l_linestatus ORDER BY l_returnflag, l_linestatus",
    // 2 Minimum cost supplier
    "SELECT TOP 100 s_acctbal, s_name, n_name, p_partkey, p_mfgr, s_address, s_phone, s_comment "
    "FROM part, supplier, partsupp, nation, region "
    "WHERE p_partkey = ps_partkey AND s_suppkey = ps_suppkey AND p_size = 15 AND p_type LIKE '%BRASS' "
    "AND s_nationkey = n_nationkey AND n_regionkey = r_regionkey AND r_name = 'EUROPE' "
    "AND ps_supplycost = (SELECT MIN(ps_supplycost) FROM partsupp, supplier, nation, region "
    "WHERE p_partkey = ps_partkey AND s_suppkey = ps_suppkey AND s_nationkey = n_nationkey "
    "AND n_regionkey = r_regionkey AND r_name = 'EUROPE') "
    "ORDER BY s_acctbal DESC, n_name, s_name, p_partkey",
    // 3 Shipping priority
    "SELECT TOP 10 l_orderkey, SUM(l_extendedprice * (1 - l_discount)) AS revenue, o_orderdate, o_shippriority "
    "FROM customer, orders, lineitem "
    "WHERE c_mktsegment = 'BUILDING' AND c_custkey = o_custkey AND l_orderkey = o_orderkey "
    "AND o_orderdate < '1995-03-15' AND l_shipdate > '1995-03-15' "
    "GROUP BY l_orderkey, o_orderdate, o_shippriority ORDER BY revenue DESC, o_orderdate",
    // 4 Order priority checking
    "SELECT o_orderpriority, COUNT(*) AS order_count FROM orders "
    "WHERE o_orderdate >= '1993-07-01' AND o_orderdate < DATEADD(month, 3, '1993-07-01') "
    "AND EXISTS (SELECT * FROM lineitem WHERE l_orderkey = o_orderkey AND l_commitdate < l_receiptdate) "
    "GROUP BY o_orderpriority ORDER BY o_orderpriority",
    // 5 Local supplier volume
    "SELECT n_name, SUM(l_extendedprice * (1 - l_discount)) AS revenue "
    "FROM customer, orders, lineitem, supplier, nation, region "
    "WHERE c_custkey = o_custkey AND l_orderkey = o_orderkey AND l_suppkey = s_suppkey "
    "AND c_nationkey = s_nationkey AND s_nationkey = n_nationkey AND n_regionkey = r_regionkey "
    "AND r_name = 'ASIA' AND o_orderdate >= '1994-01-01' "
    "AND o_orderdate < DATEADD(year, 1, '1994-01-01') GROUP BY n_name ORDER BY revenue DESC",
    // 6 Forecasting revenue change
    "SELECT SUM(l_extendedprice * l_discount) AS revenue FROM lineitem "
    "WHERE l_shipdate >= '1994-01-01' AND l_shipdate < DATEADD(year, 1, '1994-01-01') "
    "AND l_discount BETWEEN 0.06 - 0.01 AND 0.06 + 0.01 AND l_quantity < 24",
    // 7 Volume shipping
    "SELECT supp_nation, cust_nation, l_year, SUM(volume) AS revenue FROM ("
    "SELECT n1.n_name AS supp_nation, n2.n_name AS cust_nation, DATEPART(year, l_shipdate) AS l_year, "
    "l_extendedprice * (1 - l_discount) AS volume "
    "FROM supplier, lineitem, orders, customer, nation n1, nation n2 "
    "WHERE s_suppkey = l_suppkey AND o_orderkey = l_orderkey AND c_custkey = o_custkey "
    "AND s_nationkey = n1.n_nationkey AND c_nationkey = n2.n_nationkey "
    "AND ((n1.n_name = 'FRANCE' AND n2.n_name = 'GERMANY') OR (n1.n_name = 'GERMANY' AND n2.n_name = 'FRANCE')) "
    "AND l_shipdate BETWEEN '1995-01-01' AND '1996-12-31') AS shipping "
    "GROUP BY supp_nation, cust_nation, l_year ORDER BY supp_nation, cust_nation, l_year",
    // 8 National market share
    "SELECT o_year, SUM(CASE WHEN nation = 'BRAZIL' THEN volume ELSE 0 END) / SUM(volume) AS mkt_share FROM ("
    "SELECT DATEPART(year, o_orderdate) AS o_year, l_extendedprice * (1 - l_discount) AS volume, "
    "n2.n_name AS nation FROM part, supplier, lineitem, orders, customer, nation n1, nation n2, region "
    "WHERE p_partkey = l_partkey AND s_suppkey = l_suppkey AND l_orderkey = o_orderkey "
    "AND o_custkey = c_custkey AND c_nationkey = n1.n_nationkey AND n1.n_regionkey = r_regionkey "
    "AND r_name = 'AMERICA' AND s_nationkey = n2.n_nationkey "
    "AND o_orderdate BETWEEN '1995-01-01' AND '1996-12-31' AND p_type = 'ECONOMY ANODIZED STEEL'"
    ") AS all_nations GROUP BY o_year ORDER BY o_year",
    // 9 Product type profit measure
    "SELECT nation, o_year, SUM(amount) AS sum_profit FROM ("
    "SELECT n_name AS nation, DATEPART(year, o_orderdate) AS o_year, "
    "l_extendedprice * (1 - l_discount) - ps_supplycost * l_quantity AS amount "
    "FROM part, supplier, lineitem, partsupp, orders, nation "
    "WHERE s_suppkey = l_suppkey AND ps_suppkey = l_suppkey AND ps_partkey = l_partkey "
    "AND p_partkey = l_partkey AND o_orderkey = l_orderkey AND s_nationkey = n_nationkey "
    "AND p_name LIKE '%green%') AS profit GROUP BY nation, o_year ORDER BY nation, o_year DESC",
    // 10 Returned item reporting
    "SELECT TOP 20 c_custkey, c_name, SUM(l_extendedprice * (1 - l_discount)) AS revenue, c_acctbal, n_name, "
    "c_address, c_phone, c_comment FROM customer, orders, lineitem, nation "
    "WHERE c_custkey = o_custkey AND l_orderkey = o_orderkey AND o_orderdate >= '1993-10-01' "
    "AND o_orderdate < DATEADD(month, 3, '1993-10-01') AND l_returnflag = 'R' "
    "AND c_nationkey = n_nationkey "
    "GROUP BY c_custkey, c_name, c_acctbal, c_phone, n_name, c_address, c_comment "
    "ORDER BY revenue DESC",
    // 11 Important stock identification
    "SELECT ps_partkey, SUM(ps_supplycost * ps_availqty) AS [value] FROM partsupp, supplier, nation "
    "WHERE ps_suppkey = s_suppkey AND s_nationkey = n_nationkey AND n_name = 'GERMANY' "
    "GROUP BY ps_partkey HAVING SUM(ps_supplycost * ps_availqty) > ("
    "SELECT SUM(ps_supplycost * ps_availqty) * 0.0001 FROM partsupp, supplier, nation "
    "WHERE ps_suppkey = s_suppkey AND s_nationkey = n_nationkey AND n_name = 'GERMANY') "
    "ORDER BY [value] DESC",
    // 12 Shipping modes and order priority
    "SELECT l_shipmode, SUM(CASE WHEN o_orderpriority = '1-URGENT' OR o_orderpriority = '2-HIGH' THEN 1 "
    "ELSE 0 END) AS high_line_count, SUM(CASE WHEN o_orderpriority <> '1-URGENT' "
    "AND o_orderpriority <> '2-HIGH' THEN 1 ELSE 0 END) AS low_line_count FROM orders, lineitem "
    "WHERE o_orderkey = l_orderkey AND l_shipmode IN ('MAIL', 'SHIP') AND l_commitdate < l_receiptdate "
    "AND l_shipdate < l_commitdate AND l_receiptdate >= '1994-01-01' "
    "AND l_receiptdate < DATEADD(year, 1, '1994-01-01') GROUP BY l_shipmode ORDER BY l_shipmode",
    // 13 Customer distribution
    "SELECT c_count, COUNT(*) AS custdist FROM ("
    "SELECT c_custkey, COUNT(o_orderkey) AS c_count FROM customer LEFT OUTER JOIN orders ON c_custkey = o_custkey "
    "AND o_comment NOT LIKE '%special%requests%' GROUP BY c_custkey) AS c_orders "
    "GROUP BY c_count ORDER BY custdist DESC, c_count DESC",
    // 14 Promotion effect
    "SELECT 100.00 * SUM(CASE WHEN p_type LIKE 'PROMO%' THEN l_extendedprice * (1 - l_discount) ELSE 0 END) "
    "/ SUM(l_extendedprice * (1 - l_discount)) AS promo_revenue FROM lineitem, part "
    "WHERE l_partkey = p_partkey AND l_shipdate >= '1995-09-01' "
    "AND l_shipdate < DATEADD(month, 1, '1995-09-01')",
    // 15 Top supplier, its view revenue0 written as a derived table twice
    "SELECT s_suppkey, s_name, s_address, s_phone, total_revenue FROM supplier, ("
    "SELECT l_suppkey AS supplier_no, SUM(l_extendedprice * (1 - l_discount)) AS total_revenue FROM lineitem "
    "WHERE l_shipdate >= '1996-01-01' AND l_shipdate < DATEADD(month, 3, '1996-01-01') GROUP BY l_suppkey"
    ") AS revenue0 WHERE s_suppkey = supplier_no AND total_revenue = (SELECT MAX(total_revenue) FROM ("
    "SELECT SUM(l_extendedprice * (1 - l_discount)) AS total_revenue FROM lineitem "
    "WHERE l_shipdate >= '1996-01-01' AND l_shipdate < DATEADD(month, 3, '1996-01-01') GROUP BY l_suppkey"
    ") AS revenue1) ORDER BY s_suppkey",
    // 16 Parts/supplier relationship
    "SELECT p_brand, p_type, p_size, COUNT(DISTINCT ps_suppkey) AS supplier_cnt FROM partsupp, part "
    "WHERE p_partkey = ps_partkey AND p_brand <> 'Brand#45' AND p_type NOT LIKE 'MEDIUM POLISHED%' "
    "AND p_size IN (49, 14, 23, 45, 19, 3, 36, 9) AND ps_suppkey NOT IN ("
    "SELECT s_suppkey FROM supplier WHERE s_comment LIKE '%Customer%Complaints%') "
    "GROUP BY p_brand, p_type, p_size ORDER BY supplier_cnt DESC, p_brand, p_type, p_size",
    // 17 Small-quantity-order revenue
    "SELECT SUM(l_extendedprice) / 7.0 AS avg_yearly FROM lineitem, part "
    "WHERE p_partkey = l_partkey AND p_brand = 'Brand#23' AND p_container = 'MED BOX' "
    "AND l_quantity < (SELECT 0.2 * AVG(l_quantity) FROM lineitem WHERE l_partkey = p_partkey)",
    // 18 Large volume customer
    "SELECT TOP 100 c_name, c_custkey, o_orderkey, o_orderdate, o_totalprice, SUM(l_quantity) AS total_quantity "
    "FROM customer, orders, lineitem WHERE o_orderkey IN ("
    "SELECT l_orderkey FROM lineitem GROUP BY l_orderkey HAVING SUM(l_quantity) > 300) "
    "AND c_custkey = o_custkey AND o_orderkey = l_orderkey "
    "GROUP BY c_name, c_custkey, o_orderkey, o_orderdate, o_totalprice "
    "ORDER BY o_totalprice DESC, o_orderdate",
    // 19 Discounted revenue
    "SELECT SUM(l_extendedprice * (1 - l_discount)) AS revenue FROM lineitem, part "
    "WHERE (p_partkey = l_partkey AND p_brand = 'Brand#12' "
    "AND p_container IN ('SM CASE', 'SM BOX', 'SM PACK', 'SM PKG') AND l_quantity >= 1 "
    "AND l_quantity <= 1 + 10 AND p_size BETWEEN 1 AND 5 AND l_shipmode IN ('AIR', 'AIR REG') "
    "AND l_shipinstruct = 'DELIVER IN PERSON') "
    "OR (p_partkey = l_partkey AND p_brand = 'Brand#23' "
    "AND p_container IN ('MED BAG', 'MED BOX', 'MED PKG', 'MED PACK') AND l_quantity >= 10 "
    "AND l_quantity <= 10 + 10 AND p_size BETWEEN 1 AND 10 AND l_shipmode IN ('AIR', 'AIR REG') "
    "AND l_shipinstruct = 'DELIVER IN PERSON') "
    "OR (p_partkey = l_partkey AND p_brand = 'Brand#34' "
    "AND p_container IN ('LG CASE', 'LG BOX', 'LG PACK', 'LG PKG') AND l_quantity >= 20 "
    "AND l_quantity <= 20 + 10 AND p_size BETWEEN 1 AND 15 AND l_shipmode IN ('AIR', 'AIR REG') "
    "AND l_shipinstruct = 'DELIVER IN PERSON')",
    // 20 Potential part promotion
    "SELECT s_name, s_address FROM supplier, nation WHERE s_suppkey IN ("
    "SELECT ps_suppkey FROM partsupp WHERE ps_partkey IN ("
    "SELECT p_partkey FROM part WHERE p_name LIKE 'forest%') AND ps_availqty > ("
    "SELECT 0.5 * SUM(l_quantity) FROM lineitem WHERE l_partkey = ps_partkey AND l_suppkey = ps_suppkey "
    "AND l_shipdate >= '1994-01-01' AND l_shipdate < DATEADD(year, 1, '1994-01-01'))) "
    "AND s_nationkey = n_nationkey AND n_name = 'CANADA' ORDER BY s_name",
    // 21 Suppliers who kept orders waiting
    "SELECT TOP 100 s_name, COUNT(*) AS numwait FROM supplier, lineitem l1, orders, nation "
    "WHERE s_suppkey = l1.l_suppkey AND o_orderkey = l1.l_orderkey AND o_orderstatus = 'F' "
    "AND l1.l_receiptdate > l1.l_commitdate AND EXISTS (SELECT * FROM lineitem l2 "
    "WHERE l2.l_orderkey = l1.l_orderkey AND l2.l_suppkey <> l1.l_suppkey) AND NOT EXISTS ("
    "SELECT * FROM lineitem l3 WHERE l3.l_orderkey = l1.l_orderkey AND l3.l_suppkey <> l1.l_suppkey "
    "AND l3.l_receiptdate > l3.l_commitdate) AND s_nationkey = n_nationkey AND n_name = 'SAUDI ARABIA' "
    "GROUP BY s_name ORDER BY numwait DESC, s_name",
    // 22 Global sales opportunity
    "SELECT cntrycode, COUNT(*) AS numcust, SUM(c_acctbal) AS totacctbal FROM ("
    "SELECT SUBSTRING(c_phone, 1, 2) AS cntrycode, c_acctbal FROM customer "
    "WHERE SUBSTRING(c_phone, 1, 2) IN ('13', '31', '23', '29', '30', '18', '17') "
    "AND c_acctbal > (SELECT AVG(c_acctbal) FROM customer WHERE c_acctbal > 0.00 "
    "AND SUBSTRING(c_phone, 1, 2) IN ('13', '31', '23', '29', '30', '18', '17')) "
    "AND NOT EXISTS (SELECT * FROM orders WHERE o_custkey = c_custkey)) AS custsale "
    "GROUP BY cntrycode ORDER BY cntrycode",
};

// SQL Server 2022: OFFSET … FETCH, which the writer may use for TOP.
constexpr std::int32_t SqlServer2022 = 16000000;

// How often each name, number and literal stands in the text: names without
// their brackets and case, literals as written, keywords left out.
std::map<std::string, int> meaningfulTokens(const std::string &sql)
{
    // Spelled in lower case because words are folded before they are looked up. Leaving these out
    // lets the writer drop or replace them, as with OUTER, ASC or a TOP turned into OFFSET …
    // FETCH. Function names and date parts such as sum, dateadd or month are not in the list, so
    // they are counted like names. A column called by one of these words would go uncounted even
    // in brackets, since the brackets are gone by then.
    static const char *const keywords[] = {
        "select", "from", "where", "and", "or", "not", "as", "group", "by", "order", "having", "asc", "desc",
        "case", "when", "then", "else", "end", "in", "exists", "between", "like", "join", "left", "outer",
        "inner", "on", "distinct", "top", "with", "offset", "rows", "fetch", "next", "only", "null", "is", "all"};
    // For example, SELECT TOP 10 n1.[n_name] FROM nation n1 WHERE r_name = 'ASIA' gives 10.000000,
    // n1.n_name, nation, n1, r_name and 'ASIA', each once.
    std::map<std::string, int> tokens;
    // The header has no step: each branch moves i on by itself, past a whole literal, a whole word
    // or one other character. A new branch has to advance i as well, or the loop never ends.
    for (std::size_t i = 0; i < sql.size();) {
        // The casts to unsigned char below are needed because isalnum, isdigit and tolower are
        // undefined for negative values, which a plain char can hold for bytes outside ASCII.
        const char c = sql[i];
        if (c == '\'') {
            // Starts behind the opening quote, which would otherwise be taken for the closing one.
            std::size_t end = i + 1;
            // A quote ends the literal only when no second quote follows; a doubled quote stands
            // for one inside the text and is stepped over as a pair. 'O''Brien' is thus one token,
            // not two. If the closing quote is missing, end stops at the size of the text.
            while (end < sql.size() && !(sql[end] == '\'' && (end + 1 >= sql.size() || sql[end + 1] != '\'')))
                end += sql[end] == '\'' ? 2 : 1;
            // The quotes and the case stay in the token, so the literal '13' is never mixed up
            // with the number 13, nor 'ASIA' with a name asia. An N in front of a literal is read
            // before this as a word n of its own, so N'ASIA' still counts as 'ASIA'.
            ++tokens[sql.substr(i, end + 1 - i)];
            i = end + 1;
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '[') {
            std::string word;
            std::size_t end = i;
            // The dot belongs to the word, which keeps 0.06 whole and makes n1.n_name a single
            // token: a lost or changed qualifier gives another token. A minus sign does not belong
            // to it, so the -90 of query 1 counts as 90. The character that led into this branch
            // passes this test too, so end moves at least once.
            while (end < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[end])) || sql[end] == '_' ||
                                        sql[end] == '.' || sql[end] == '[' || sql[end] == ']' || sql[end] == '#')) {
                // Brackets are skipped without ending the word, so [value] and value, or
                // [n1].[n_name] and n1.n_name, are the same token.
                if (sql[end] != '[' && sql[end] != ']')
                    word += char(std::tolower(static_cast<unsigned char>(sql[end])));
                ++end;
            }
            // A number keeps its value, whatever zeros the writer adds.
            if (!word.empty() && (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '.')) {
                // stod throws when it finds no number at the start of the word, which is why the
                // first character is tested before. to_string writes six decimals: 100.00 and 100
                // both become 100.000000, and 0.0001 becomes 0.000100. Two numbers that differ
                // only beyond the sixth decimal would be one token, so a query needing finer
                // values would need another form here.
                std::size_t used = 0;
                word = std::to_string(std::stod(word, &used));
            }
            // The word is empty when it held brackets only. Numbers have been turned into their
            // six-decimal form by now and so match no keyword.
            if (!word.empty() && std::find(std::begin(keywords), std::end(keywords), word) == std::end(keywords))
                ++tokens[word];
            i = end;
        } else {
            // Blanks, commas, operators and parentheses are passed over, which leaves the writer
            // free in its spacing and in any parentheses it adds.
            ++i;
        }
    }
    return tokens;
}

// Failures are collected rather than ending the run: a query that cannot be read is reported and
// the next one is tried, and each lost token of a query gets its own message.
TEST(WyseTsqlTpch, EveryQueryIsReadAndWrittenBackWithItsNamesAndValues)
{
    // ASSERT instead of EXPECT, so that a failure ends the test here and not once for each of the
    // queries.
    ASSERT_TRUE(EnsureLibwyse());
    for (std::size_t i = 0; i < std::size(TsqlQueries); ++i) {
        SCOPED_TRACE("query " + std::to_string(i + 1));
        const std::string query = TsqlQueries[i];
        const std::string written = rewrite(query, QBDatabaseSQLServer, SqlServer2022);
        // rfind with position 0 can match at the start only, so this asks whether the text begins
        // with the mark. Without the continue the words of the error message would be compared
        // with the query's tokens and bury the cause under a failure for nearly each of them.
        if (written.rfind("<parse error", 0) == 0) {
            ADD_FAILURE() << written;
            continue;
        }
        // The first writing is free to differ from the query in layout and wording. From then on
        // the text has to be stable: reading it and writing it again gives it back character for
        // character, or something was understood differently the second time.
        EXPECT_EQ(rewrite(written, QBDatabaseSQLServer, SqlServer2022), written);
        const std::map<std::string, int> asked = meaningfulTokens(query);
        const std::map<std::string, int> kept = meaningfulTokens(written);
        // The comparison goes one way, from the query to the written text. Tokens the writer adds,
        // such as the 0 of an OFFSET 0 ROWS, are never looked up and so do no harm.
        for (const auto &[token, count] : asked) {
            const auto found = kept.find(token);
            // A token that is missing altogether counts as 0 and fails, since count is at least 1.
            // The counts catch a loss in one of several places: 'EUROPE' stands twice in query 2,
            // in the outer WHERE and in the subquery, so a text holding it once fails with 1
            // against 2.
            EXPECT_GE(found == kept.end() ? 0 : found->second, count) << token << " in\n" << written;
        }
    }
}

} // namespace
