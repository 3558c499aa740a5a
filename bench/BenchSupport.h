// What the benchmarks share: the 10-column table they scroll, the baseline
// run of the sqlite3 command-line tool, and libkor's fixture table.
#pragma once

#include "BenchCommand.h" // medianRatio
#include "KorTestFixtures.h"

#include <QString>

#include <string>
#include <vector>

class TCCZelmora;

// The query every benchmark runs, on the table makeBenchDatabase writes.
extern const char *const BenchQuery;

// Writes a table t of rows rows and 10 columns of mixed types to path.
void makeBenchDatabase(const std::string &path, long rows);

// Runs the sqlite3 tool on BenchQuery with its output to /dev/null; answers
// seconds, and the child's peak memory in KiB in peakKb (-1 when the tool is
// missing or fails).
double runSqliteTool(const std::string &path, long &peakKb);

// The process's resident memory now, in KiB.
long currentRssKb();
// The most resident memory the process had since the last resetPeakRss
// (or its start), in KiB.
long peakRssKb();
void resetPeakRss();

// Loads libkor and answers its fixture table; nil, with a line on stderr,
// when libkor cannot be loaded.
const KorTestFixtures *loadBenchFixtures();

// Runs BenchQuery on the database at path into a result store through the
// fixtures; the result set, with the seconds it took in seconds, or nil
// with a line on stderr.
void *openBenchQuery(const KorTestFixtures *fixtures, const std::string &path, double &seconds);

// Loads libkor and gives facade a context of its own with documents as its
// documents folder; false, with a line on stderr, when it cannot.
bool startBenchContext(TCCZelmora &facade, const QString &documents);

// The object in property of object.
void *readBenchObject(TCCZelmora &facade, void *object, qint32 property);

// The context's local project, under which a workspace service works.
void *benchLocalProject(TCCZelmora &facade);
