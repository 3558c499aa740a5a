/*
 * Turns a language number into what an editor needs to show and edit that language: a lexer, its
 * keywords, its string styles and its line comment prefix. keywordsFor joins the shared SQL words
 * with a dialect's own, and both the lexers and the cached word sets are fed from it, so colouring
 * and keyword lookup agree. SQL dialects and Redis share one lexer class, while the other
 * languages with a lexer get a stock QScintilla one. A number that a switch does not name ends in
 * an empty result, a null lexer or false.
 */
#include "OlmLanguages.h"

#include <Qsci/qscilexercpp.h>
#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerjava.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qscilexerjson.h>
#include <Qsci/qscilexersql.h>
#include <Qsci/qscilexerxml.h>

#include <QHash>
#include <QList>

namespace olm {

namespace {

// Words every SQL dialect shares.
const char CommonSql[] =
    "add all alter and any as asc begin between by case cast check column commit constraint create cross "
    "current_date current_time current_timestamp database default delete desc distinct drop else end escape "
    "except exists foreign from full function grant group having in index inner insert intersect into is join "
    "key left like not null on or order outer primary procedure references revoke right rollback schema select "
    "set table then to transaction trigger truncate union unique update using values view when where with";

// A word listed here also stops Symbols from renaming a name spelled like it: a column called text
// can be renamed in Oracle, whose list lacks the word, but not in MySQL. Keep the words in lower
// case, since the lookup lowers the word it is asked about and then compares exactly.
const char MySqlExtra[] =
    "auto_increment binary blob bool boolean char charset collate databases datetime decimal delayed describe "
    "double duplicate engine enum explain float high_priority if ignore int integer interval limit lock longtext "
    "mediumint mediumtext modify offset regexp rename replace show signed smallint straight_join tables text "
    "tinyint unsigned use varchar year zerofill";

// The leading space is needed because this is appended straight to MySqlExtra; without it zerofill
// and returning would fuse into one word.
const char MariaDbExtra[] = " returning sequence system versioning";

const char PgSqlExtra[] =
    "analyze array bigint bigserial boolean bytea char character cluster concurrently conflict copy date "
    "do double extension ilike integer interval jsonb json language lateral limit materialized nothing notify "
    "numeric offset only overlaps owner precision real recursive refresh returning returns sequence serial "
    "similar smallint text timestamp timestamptz uuid vacuum varchar verbose window";

// The word function stands in the shared list as well. A repeat does no harm, as the set made from
// the words holds it once.
const char OracleExtra[] =
    "block body connect cursor date declare exception exit fetch for function if loop minus nocopy number "
    "nvarchar2 open package pragma prior raise raw record return returning rownum rowid start synonym sysdate "
    "type varchar2 while";

const char SqliteExtra[] =
    "abort after analyze attach autoincrement before blob cascade conflict deferred detach each exclusive "
    "explain fail glob if ignore immediate indexed instead integer limit match natural offset plan pragma query "
    "raise real recursive regexp reindex release rename replace returning row savepoint temp temporary text "
    "vacuum virtual without";

const char MsSqlExtra[] =
    "bigint bit break clustered continue cursor datetime datetime2 declare deny exec execute fetch goto identity "
    "if merge money nchar nocount nonclustered ntext nvarchar output over pivot print proc raiserror return "
    "rowcount tinyint top try catch uniqueidentifier unpivot varchar waitfor while";

const char SnowflakeExtra[] =
    "array clone copy file format ilike limit lateral match_recognize number object offset pipe qualify "
    "regexp sample stage stream task timestamp_ltz timestamp_ntz timestamp_tz variant warehouse";

const char DamengExtra[] =
    "bigint blob clob connect date declare exception exit fetch for identity if limit loop number package "
    "raise return rownum sequence synonym sysdate top varchar2 while";

// These are used alone, without the shared SQL words, so a command that is also an SQL word, such
// as select, has to be listed here itself.
const char RedisCommands[] =
    "append auth bgsave bitcount blpop brpop client config dbsize decr decrby del discard dump echo eval "
    "exec exists expire flushall flushdb get getset hdel hexists hget hgetall hincrby hkeys hlen hmget hmset "
    "hset hsetnx hvals incr incrby info keys lindex linsert llen lpop lpush lrange lrem lset ltrim mget "
    "monitor move mset multi persist pexpire ping psubscribe publish punsubscribe quit randomkey rename rpop "
    "rpush sadd save scan scard sdiff select set setex setnx sinter sismember smembers smove sort spop "
    "srandmember srem strlen subscribe sunion ttl type unsubscribe unwatch watch zadd zcard zcount zincrby "
    "zrange zrangebyscore zrank zrem zrevrange zscore";

// The first operand of each sum has to be a QByteArray: adding ' ' to the bare array would be
// pointer arithmetic and start 32 characters into the list.
QByteArray keywordsFor(std::int32_t language)
{
    QByteArray words;
    switch (language) {
    case CodeMYSQL: words = QByteArray(CommonSql) + ' ' + MySqlExtra; break;
    case CodeMARIADB: words = QByteArray(CommonSql) + ' ' + MySqlExtra + MariaDbExtra; break;
    case CodePGSQL: words = QByteArray(CommonSql) + ' ' + PgSqlExtra; break;
    case CodeORA: words = QByteArray(CommonSql) + ' ' + OracleExtra; break;
    case CodeSQLITE: words = QByteArray(CommonSql) + ' ' + SqliteExtra; break;
    case CodeMSSQL: words = QByteArray(CommonSql) + ' ' + MsSqlExtra; break;
    case CodeSNOWFLAKE: words = QByteArray(CommonSql) + ' ' + SnowflakeExtra; break;
    case CodeDAMENG: words = QByteArray(CommonSql) + ' ' + DamengExtra; break;
    case CodeREDIS: words = RedisCommands; break;
    // A dialect that IsSqlLanguage accepts but that has no case above would end here and get a
    // lexer with an empty first keyword set.
    default: break;
    }
    return words;
}

// The SQL lexer with the keywords of one dialect in its first set.
class DialectLexer : public QsciLexerSQL
{
public:
    // CreateLexer passes only SQL dialects and Redis, so the keyword list built here is not empty.
    DialectLexer(std::int32_t language, QObject *parent) : QsciLexerSQL(parent), m_keywords(keywordsFor(language))
    {
        setFoldComments(true);
        // Compact folding would take the blank lines after a block into its fold; with it off they
        // stay visible.
        setFoldCompact(false);
        // MySQL writes identifiers in back quotes; the others use double
        // quotes, which the lexer then keeps apart from strings.
        setBackslashEscapes(language == CodeMYSQL || language == CodeMARIADB);
    }
    const char *keywords(int set) const override
    {
        // QScintilla counts keyword sets from 1. The other sets keep the stock SQL lexer's words.
        return set == 1 ? m_keywords.constData() : QsciLexerSQL::keywords(set);
    }

private:
    // keywords() hands out a raw pointer into these bytes, so they have to stay unchanged for as
    // long as the lexer is in use.
    QByteArray m_keywords;
};

} // namespace

// A plain range test with both ends included, so a new language number has to lie between the two
// to pass.
bool IsKnownLanguage(std::int32_t language) { return language >= CodeNone && language <= CodeCONCAT; }

// More than the lexer hangs on this answer: Symbols takes its comment syntax, its case-insensitive
// names and its alias rules from it.
bool IsSqlLanguage(std::int32_t language)
{
    switch (language) {
    case CodeMYSQL:
    case CodePGSQL:
    case CodeORA:
    case CodeSQLITE:
    case CodeMSSQL:
    case CodeMARIADB:
    case CodeSNOWFLAKE:
    case CodeDAMENG: return true;
    default: return false;
    }
}

QsciLexer *CreateLexer(std::int32_t language, QObject *parent)
{
    // This test comes first because the switch below has no case for the SQL dialects or Redis;
    // they would get a null lexer there.
    if (IsSqlLanguage(language) || language == CodeREDIS)
        return new DialectLexer(language, parent);
    switch (language) {
    case CodeMONGODB: return new QsciLexerJavaScript(parent);
    case CodeJSON: return new QsciLexerJSON(parent);
    case CodeCSS: return new QsciLexerCSS(parent);
    case CodeHTML: return new QsciLexerHTML(parent);
    case CodeXML: return new QsciLexerXML(parent);
    case CodeJAVA: return new QsciLexerJava(parent);
    case CodeCPP: return new QsciLexerCPP(parent);
    default: return nullptr;
    }
}

QByteArray LanguageKeywords(std::int32_t language) { return keywordsFor(language); }

const QSet<QByteArray> &LanguageKeywordSet(std::int32_t language)
{
    // Each language's words are split on the first request and kept for the later ones, an empty
    // set included.
    static QHash<std::int32_t, QSet<QByteArray>> sets;
    auto found = sets.find(language);
    if (found == sets.end()) {
        QSet<QByteArray> words;
        // Splitting an empty list still yields one empty word, so the check below is what leaves a
        // language without keywords with an empty set.
        for (const QByteArray &word : keywordsFor(language).split(' '))
            if (!word.isEmpty())
                words.insert(word);
        found = sets.insert(language, words);
    }
    return *found;
}

bool IsStringStyle(std::int32_t language, int style)
{
    if (IsSqlLanguage(language) || language == CodeREDIS) {
        if (style == QsciLexerSQL::SingleQuotedString)
            return true;
        // MySQL and MariaDB read "abc" as a string. In the other languages on this lexer double
        // quotes do not count as a string, since in standard SQL they enclose an identifier.
        return style == QsciLexerSQL::DoubleQuotedString && (language == CodeMYSQL || language == CodeMARIADB);
    }
    switch (language) {
    case CodeMONGODB:
    case CodeJAVA:
    case CodeCPP:
        // The JavaScript and Java lexers derive from the C++ one and share its style numbers, so
        // one test serves all three.
        return style == QsciLexerCPP::DoubleQuotedString || style == QsciLexerCPP::SingleQuotedString ||
               style == QsciLexerCPP::UnclosedString || style == QsciLexerCPP::VerbatimString ||
               style == QsciLexerCPP::RawString;
    case CodeJSON: return style == QsciLexerJSON::String || style == QsciLexerJSON::UnclosedString;
    case CodeCSS: return style == QsciLexerCSS::DoubleQuotedString || style == QsciLexerCSS::SingleQuotedString;
    case CodeHTML:
    case CodeXML:
        // The XML lexer derives from the HTML one, so the same two style numbers hold for both.
        return style == QsciLexerHTML::HTMLDoubleQuotedString || style == QsciLexerHTML::HTMLSingleQuotedString;
    default: return false;
    }
}

QByteArray LineCommentPrefix(std::int32_t language)
{
    if (IsSqlLanguage(language))
        return "--";
    switch (language) {
    case CodeMONGODB:
    case CodeJAVA:
    case CodeCPP:
    case CodeJSON:
        return "//";
    case CodeREDIS: return "#";
    // CSS, HTML and XML end here, as they have block comments only; a caller has to expect an
    // empty prefix.
    default: return {};
    }
}

} // namespace olm
