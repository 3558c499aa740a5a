// Broken workspace files, as a damaged disk or a hostile sender gives them:
// each is refused with its own reason and never opened, none crashes the
// reader; a save killed part way leaves nothing behind for long; and a
// fixed-seed run of a few thousand mutated files finds no crash. Files of
// every shape the size limit allows open in about the time their size
// suggests or are refused with their reason, never taking the machine's
// memory; a workspace of many copied objects opens in time linear in their
// count; and a file that opens saves to no more than its own size and
// opens again the same.
#include "ChartsWorkspaceTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <random>

using namespace chartstest;

namespace {

const QByteArray goodWorkspace = R"({
  "format": "Zelmora BI workspace",
  "formatVersion": 1,
  "id": "ws-1",
  "chartTheme": "dark",
  "objects": [
    {"kind": "dataSource", "id": "ds-1", "name": "Customers", "linkedConnections": ["Zelmora Sample"],
     "nodes": [{"id": "n-1", "type": 1, "name": "Q", "connection": "Zelmora Sample",
                "sql": "SELECT customer_id FROM customers",
                "fields": [{"name": "customer_id", "type": 3}]}]},
    {"kind": "chart", "id": "ch-1", "name": "Chart \u00e9t\u00e9", "chartType": 11, "dataSource": "ds-1"},
    {"kind": "parameter", "id": "pa-1", "name": "Year", "dataType": 3, "value": "2024"}
  ]
}
)";

QByteArray withVersion(const char *version)
{
    return QByteArray(R"({"format": "Zelmora BI workspace", "formatVersion": )") + version + R"(, "objects": []})";
}

QByteArray nested(int depth)
{
    return QByteArray(R"({"format": "Zelmora BI workspace", "formatVersion": 1, "objects": [], "x": )") +
           QByteArray(depth, '[') + QByteArray(depth, ']') + "}";
}

// A workspace of count charts named "Chart 0" … in file order, with
// replaced[i] in place of the i-th chart's text (the objects of a large
// file are read in batches and side by side).
QByteArray manyCharts(int count, const std::map<int, QByteArray> &replaced = {}, const QByteArray &after = "}")
{
    QByteArray text = R"({"format": "Zelmora BI workspace", "formatVersion": 1, "objects": [)";
    for (int i = 0; i < count; ++i) {
        if (i)
            text += ",\n ";
        const auto found = replaced.find(i);
        text += found != replaced.end()
                    ? found->second
                    : QByteArray(R"({"kind": "chart", "id": "c-)") + QByteArray::number(i) +
                          R"(", "name": "Chart )" + QByteArray::number(i) + R"(", "chartType": 11})";
    }
    return text + "]" + after;
}

// The text with the "kind" member of every object that starts with one
// moved to the object's end, where a reader cannot see the kind before the
// rest of the object.
QByteArray withKindsLast(const QByteArray &text)
{
    static const QByteArray kindFirst = R"({"kind":")";
    QByteArray out;
    std::vector<QByteArray> moved; // per open object: the member moved, or nothing
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '"') {
            const qsizetype start = at;
            for (++at; at < text.size() && text[at] != '"'; ++at)
                if (text[at] == '\\')
                    ++at;
            out += text.mid(start, at - start + 1);
        } else if (c == '{' && text.mid(at, kindFirst.size()) == kindFirst) {
            const qsizetype end = text.indexOf('"', at + kindFirst.size());
            const bool more = end + 1 < text.size() && text[end + 1] == ',';
            moved.push_back(more ? text.mid(at + 1, end - at) : QByteArray());
            out += '{';
            at = more ? end + 1 : at;
        } else if (c == '{') {
            moved.emplace_back();
            out += c;
        } else if (c == '}') {
            if (!moved.empty() && !moved.back().isEmpty())
                out += "," + moved.back();
            if (!moved.empty())
                moved.pop_back();
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

std::string parseError(const QByteArray &text)
{
    char *error = nullptr;
    const bool parsed = fixtures().parseWorkspaceText(text.data(), std::int64_t(text.size()), &error) != 0;
    const std::string reason = parsed ? std::string("(read)") : std::string(error ? error : "");
    kor::stringFree(error);
    return reason;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(ChartsWorkspaceTest, EachKindOfBrokenFileGetsItsOwnReasonAndIsNeverOpened)
{
    QByteArray flipped = goodWorkspace; // the colon after "objects" turns into a semicolon
    const qsizetype colon = flipped.indexOf("\"objects\"") + 9;
    flipped[colon] = char(flipped[colon] ^ 0x01);
    QByteArray badUtf8 = goodWorkspace;
    const qsizetype nameAt = badUtf8.indexOf("Customers");
    badUtf8[nameAt + 2] = char(0xC3); // a lead byte followed by plain ASCII
    QByteArray overlong = goodWorkspace;
    overlong.replace("Customers", "Cust\xC0\xAFmers");

    struct Case {
        const char *what;
        QByteArray bytes;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"truncated", goodWorkspace.left(goodWorkspace.size() / 2), "not a JSON document"},
        {"flipped bytes", flipped, "not a JSON document"},
        {"invalid UTF-8 in a text", badUtf8, "the byte at offset " + std::to_string(nameAt + 2) + " is not valid UTF-8"},
        {"an overlong UTF-8 form", overlong,
         "the byte at offset " + std::to_string(goodWorkspace.indexOf("Customers") + 4) + " is not valid UTF-8"},
        {"version 1.5", withVersion("1.5"), "format version 1.5 is not a whole number"},
        {"version 1e308", withVersion("1e308"), "format version 1e308 is not a whole number"},
        {"version 1.0", withVersion("1.0"), "format version 1.0 is not a whole number"},
        {"version 0", withVersion("0"), "format version 0 is not a whole number"},
        {"version -3", withVersion("-3"), "format version -3 is not a whole number"},
        {"version as a text", withVersion("\"1\""), "(not a number) is not a whole number"},
        {"version too large for a number", withVersion("99999999999999999999"), "is not a whole number"},
        {"nested 10,000 deep", nested(10000), "nest deeper than 256 levels"},
        {"empty", QByteArray(), "not a JSON document"},
        {"over the size limit", QByteArray(), "larger than 32 MB"},
        {"a folder", QByteArray(), "it is a folder"},
    };
    void *service = newService();
    for (const Case &item : cases) {
        SCOPED_TRACE(item.what);
        const QString path = documents.filePath(QStringLiteral("broken.zbi"));
        QFile::remove(path);
        QDir(documents.path()).rmdir(QStringLiteral("broken.zbi"));
        if (std::string(item.what) == "a folder") {
            ASSERT_TRUE(QDir(documents.path()).mkdir(QStringLiteral("broken.zbi")));
        } else if (std::string(item.what) == "over the size limit") {
            // Sparse: refused from its size, before a byte is read.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_TRUE(file.resize(qint64(32) * 1024 * 1024 + 1));
        } else {
            writeFile(path, item.bytes);
        }
        forgetErrors();
        EXPECT_FALSE(openFile(service, path));
        const std::vector<std::string> shown = errors();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].find("cannot be opened"), std::string::npos) << shown[0];
        EXPECT_NE(shown[0].find(item.reason), std::string::npos) << shown[0];
    }
    QDir(documents.path()).rmdir(QStringLiteral("broken.zbi"));

    // A byte-order mark is skipped: the file opens.
    const QString marked = documents.filePath(QStringLiteral("marked.zbi"));
    writeFile(marked, "\xEF\xBB\xBF" + goodWorkspace);
    forgetErrors();
    EXPECT_TRUE(openFile(newService(), marked)) << errorsText();
}

TEST_F(ChartsWorkspaceTest, LeftoversOfAKilledSaveGoAtTheNextOpenOrSave)
{
    const QString path = documents.filePath(QStringLiteral("kept.zbi"));
    writeFile(path, goodWorkspace);
    const auto leave = [&](const QString &name, bool old) {
        const QString leftover = documents.filePath(name);
        writeFile(leftover, "half a save");
        if (old) {
            const utimbuf past{std::time(nullptr) - 3600, std::time(nullptr) - 3600};
            ::utime(QFile::encodeName(leftover).constData(), &past);
        }
        return leftover;
    };
    const QString stale = leave(QStringLiteral(".kept.zbi.saving-Ab12Cd"), true);
    const QString young = leave(QStringLiteral(".kept.zbi.saving-Ef34Gh"), false); // another copy's save, perhaps
    const QString otherFile = leave(QStringLiteral(".other.zbi.saving-Ij56Kl"), true);
    const QString notOurs = leave(QStringLiteral(".kept.zbi.saving-notes.txt"), true);

    void *service = newService();
    ASSERT_TRUE(openFile(service, path)) << errorsText();
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_TRUE(QFileInfo::exists(young));
    EXPECT_TRUE(QFileInfo::exists(otherFile));
    EXPECT_TRUE(QFileInfo::exists(notOurs));

    const QString again = leave(QStringLiteral(".kept.zbi.saving-Mn78Op"), true);
    void *dataSource = facade.chartsWorkspaceFormObtainDataSource(service, 0, false);
    ASSERT_TRUE(facade.chartsWorkspaceFormSetDataSourceName(service, dataSource, QStringLiteral("Renamed")));
    ASSERT_EQ(facade.designFormSave(service, false), 0) << errorsText();
    EXPECT_FALSE(QFileInfo::exists(again));
    EXPECT_TRUE(readAll(path).contains("\"Renamed\""));
}

// Mutations of a good file: bytes flipped, dropped, doubled, cut, and
// pieces of JSON put in at random places. None may crash the reader, and a
// file that reads must say why not when it does not.
TEST_F(ChartsWorkspaceTest, MutatedFilesNeverCrashTheReader)
{
    std::mt19937 random(20261215);
    const std::vector<std::string> pieces = {"{", "}", "[", "]", "\"", ",", ":", "\\u", "\\ud800", "1e999", "-0",
                                             "null", "\xC3", "\xF4\x90\x80\x80", "\xEF\xBB\xBF", "\"kind\"",
                                             "\"formatVersion\"", "\"objects\"", std::string("\0", 1)};
    const std::string base = goodWorkspace.toStdString();
    int read = 0, refused = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text = base;
        const int edits = 1 + int(random() % 4);
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const std::size_t at = random() % text.size();
            switch (random() % 5) {
            case 0: text[at] = char(text[at] ^ (1 << (random() % 8))); break;
            case 1: text.erase(at, 1 + random() % 8); break;
            case 2: text.insert(at, text.substr(at, 1 + random() % 16)); break;
            case 3: text.resize(at); break;
            default: text.insert(at, pieces[random() % pieces.size()]); break;
            }
        }
        char *error = nullptr;
        const bool parsed = fixtures().parseWorkspaceText(text.data(), std::int64_t(text.size()), &error) != 0;
        if (parsed) {
            ++read;
        } else {
            ++refused;
            EXPECT_TRUE(error && *error) << "round " << round;
        }
        kor::stringFree(error);
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(read, 0); // some mutations only touch texts
}

TEST_F(ChartsWorkspaceTest, ALargeWorkspacesObjectsOpenInTheOrderOfTheFile)
{
    const int count = 5000; // two batches, each read on several threads
    const QString path = documents.filePath(QStringLiteral("large.zbi"));
    writeFile(path, manyCharts(count));
    void *service = newService();
    ASSERT_TRUE(openFile(service, path)) << errorsText();
    ASSERT_EQ(facade.chartsWorkspaceFormObtainNumberOfCharts(service), count);
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(facade.chartsWorkspaceFormObtainChartName(service, facade.chartsWorkspaceFormObtainChart(service, i)),
                  QStringLiteral("Chart %1").arg(i));
}

// The objects of a large file are read in batches and side by side; what is
// wrong with it is still told as in a file read from its start: a text that
// is not JSON before a damaged object, and of two faults of one kind the
// first in the file.
TEST_F(ChartsWorkspaceTest, ALargeDamagedWorkspaceTellsItsFirstFault)
{
    const QByteArray badName = R"({"kind": "chart", "id": "x", "name": 7})";
    const QByteArray badSource = R"({"kind": "dataSource", "id": "y", "name": []})";
    const QByteArray noKind = R"({"id": "z"})";
    const QByteArray broken = R"({"kind": "chart", "name": "a" "b"})";
    const QByteArray deep = "{\"kind\": \"chart\", \"x\": " + QByteArray(300, '[') + QByteArray(300, ']') + "}";
    const QByteArray notAWorkspace =
        R"({"objects": [{"kind": "chart", "name": 1}], "format": "Another format", "formatVersion": 1})";
    struct Case {
        const char *what;
        QByteArray text;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"a damaged object", manyCharts(9000, {{5000, badName}}), "in a chart, \"name\" has a value of the wrong kind"},
        {"two damaged objects", manyCharts(9000, {{300, badSource}, {7000, badName}}),
         "in a dataSource, \"name\" has a value of the wrong kind"},
        {"no kind", manyCharts(9000, {{4100, noKind}, {8000, badName}}), "an object has no kind"},
        {"a damaged object before bad JSON", manyCharts(9000, {{100, badName}, {8500, broken}}), "not a JSON document"},
        {"too deep before bad JSON", manyCharts(9000, {{2000, deep}, {2001, broken}}), "nest deeper than 256"},
        {"bad JSON before too deep", manyCharts(9000, {{2000, broken}, {6000, deep}}), "not a JSON document"},
        {"two objects without a comma", manyCharts(9000, {{4500, badName + " " + badName}}), "not a JSON document"},
        {"text after the document", manyCharts(9000, {}, "} x"), "not a JSON document"},
        {"a trailing comma", manyCharts(9000, {}, "").replace("]", ",]") + "}", "not a JSON document"},
        {"plain values for objects", manyCharts(9000, {{9, "12"}, {10, "\"x\""}}), "an object has no kind"},
        {"the format after a damaged object", notAWorkspace, "it is not a Zelmora BI workspace"},
        {"no damage", manyCharts(9000), "(read)"},
    };
    for (const Case &item : cases) {
        SCOPED_TRACE(item.what);
        EXPECT_NE(parseError(item.text).find(item.reason), std::string::npos) << parseError(item.text);
    }
}

// Files of every shape the limits allow.
namespace shapes {

const QByteArray head = R"({"format":"Zelmora BI workspace","formatVersion":1,"id":"w-1","objects":[)";

// A chart with a member this version does not know that holds arrays
// nested depth deep, count times over (each nesting as large as the file
// is, written out with its indentation, the old reader took thousands of
// times the file).
QByteArray deepUnknownMember(int depth, int count)
{
    QByteArray nesting = QByteArray(depth, '[') + QByteArray(depth, ']');
    QByteArray list;
    for (int i = 0; i < count; ++i)
        list += (i ? "," : "") + nesting;
    return head + R"({"kind":"chart","id":"c-1","name":"Deep","futureLayout":[)" + list + "]}]}";
}

// One dashboard page holding count empty objects.
QByteArray emptyObjects(int count)
{
    QByteArray items;
    items.reserve(count * 3);
    for (int i = 0; i < count; ++i)
        items += i ? ",{}" : "{}";
    return head + R"({"kind":"dashboard","id":"b-1","pages":[{"objects":[)" + items + "]}]}]}";
}

// A data source whose list of connection names holds count numbers.
QByteArray tinyValues(int count)
{
    QByteArray items;
    items.reserve(count * 2);
    for (int i = 0; i < count; ++i)
        items += i ? ",0" : "0";
    return head + R"({"kind":"dataSource","id":"d-1","name":"Tiny","linkedConnections":[)" + items + "]}]}";
}

// A workspace written in a short form: no blanks, every member that holds
// something and nothing else.
const QByteArray shortForm =
    R"({"format":"Zelmora BI workspace","formatVersion":1,"id":"w-1","chartTheme":"dark","objects":[)"
    R"({"kind":"dataSource","id":"d-1","name":"Orders","linkedConnections":["Zelmora Sample"],"nodes":[)"
    R"({"id":"n-1","type":1,"name":"Q","connection":"Zelmora Sample","sql":"SELECT order_id FROM orders",)"
    R"("fields":[{"name":"order_id","type":3}]}]},)"
    R"({"kind":"chart","id":"c-1","name":"Orders","chartType":11,"dataSource":"d-1"},)"
    R"({"kind":"dashboard","id":"b-1","name":"Board","pages":[{"id":"p-1","name":"Page 1","objects":[)"
    R"({"kind":"chart","id":"o-1","chart":"c-1","left":20,"top":20,"width":560,"height":320}]}]},)"
    R"({"kind":"parameter","id":"a-1","name":"Year","dataType":3,"value":"2024"}],"futureTop":{"a":[1,2]}})";

// The sample workspace's objects copied until there are about count, each
// copy with ids of its own and its parameter with a name of its own, as a
// workspace that grew through use holds them.
QByteArray copiedObjects(const QByteArray &sample, int count)
{
    const qsizetype open = sample.indexOf('[', sample.indexOf("\"objects\""));
    const qsizetype close = sample.lastIndexOf(']');
    const QString objects = QString::fromUtf8(sample.mid(open + 1, close - open - 1)).trimmed();
    const int perCopy = int(QJsonDocument::fromJson(sample).object().value(QStringLiteral("objects")).toArray().size());
    static const QRegularExpression id(QStringLiteral("[0-9a-f]{8}(?=-[0-9a-f]{4}-[0-9a-f]{4}-)"));
    static const QRegularExpression year(QStringLiteral("\"name\":\\s*\"Year\""));
    QByteArray text = sample.left(open + 1);
    for (int copy = 0; copy * std::max(1, perCopy) < count; ++copy) {
        QString objectsCopy = objects;
        objectsCopy.replace(id, QStringLiteral("%1").arg(copy, 8, 16, QLatin1Char('0')));
        objectsCopy.replace(year, QStringLiteral("\"name\": \"Year %1\"").arg(copy));
        text += (copy ? ",\n" : "") + objectsCopy.toUtf8();
    }
    return text + sample.mid(close);
}

// The document without members and items that hold nothing, which a file
// may spell out or leave out alike.
QJsonValue withoutEmpty(const QJsonValue &value)
{
    const auto empty = [](const QJsonValue &item) {
        return (item.isString() && item.toString().isEmpty()) || (item.isDouble() && item.toDouble() == 0) ||
               (item.isBool() && !item.toBool()) || (item.isArray() && item.toArray().isEmpty()) || item.isNull();
    };
    if (value.isObject()) {
        QJsonObject out;
        const QJsonObject in = value.toObject();
        for (auto member = in.begin(); member != in.end(); ++member)
            if (const QJsonValue kept = withoutEmpty(member.value()); !empty(kept))
                out.insert(member.key(), kept);
        return out;
    }
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &item : value.toArray())
            out.append(withoutEmpty(item));
        return out;
    }
    return value;
}

// A saved file without what saving adds to a workspace: the settings of
// each linked connection the project has, kept beside its name; the size
// those took in the file, and whether each one kept names a connection its
// data source links.
struct KeptSettings {
    QJsonObject rest;
    qsizetype bytes = 0;
    bool allLinked = true;
};
KeptSettings withoutKeptSettings(const QByteArray &text)
{
    const QString key = QStringLiteral("linkedConnectionSettings");
    KeptSettings out;
    out.rest = QJsonDocument::fromJson(text).object();
    QJsonArray objects = out.rest.value(QLatin1String("objects")).toArray();
    for (qsizetype i = 0; i < objects.size(); ++i) {
        QJsonObject object = objects.at(i).toObject();
        const QJsonArray kept = object.take(key).toArray();
        if (kept.isEmpty())
            continue;
        out.bytes += QJsonDocument(kept).toJson(QJsonDocument::Compact).size() + key.size() + 4; // ,"key":
        const QJsonArray linked = object.value(QLatin1String("linkedConnections")).toArray();
        for (const QJsonValue &entry : kept)
            out.allLinked = out.allLinked && linked.contains(entry.toObject().value(QLatin1String("name")));
        objects.replace(i, object);
    }
    out.rest.insert(QLatin1String("objects"), objects);
    return out;
}

} // namespace shapes

TEST_F(ChartsWorkspaceTest, EveryShapeUnderTheLimitsOpensOrIsRefusedInTime)
{
    const QByteArray sample = readAll(QFileInfo(samplePath()).dir().filePath(QStringLiteral("Zelmora Sample.zbi")));
    ASSERT_FALSE(sample.isEmpty());
    struct Case {
        const char *what;
        QByteArray text;
        std::string reason; // empty: it opens
        double seconds;     // generous: a loaded machine must not fail it
    };
    const std::vector<Case> cases = {
        {"arrays 250 deep in an unknown member", shapes::deepUnknownMember(250, 2000), "", 60},
        {"empty objects past the object limit", shapes::emptyObjects(1000100),
         "it holds 1000103 objects, more than the 1000000 a workspace may hold", 60},
        {"tiny values past the limit of one object", shapes::tinyValues(2100000),
         "more values than a workspace file may (4194304 in all, 2000000 in one object)", 60},
        {"empty objects within the object limit", shapes::emptyObjects(200000), "", 60},
        {"copied objects", shapes::copiedObjects(sample, 2000), "", 60},
        {"a short form", shapes::shortForm, "", 5},
    };
    for (const Case &item : cases) {
        SCOPED_TRACE(item.what);
        const QString path = documents.filePath(QStringLiteral("shape.zbi"));
        writeFile(path, item.text);
        forgetErrors();
        void *service = newService();
        QElapsedTimer timer;
        timer.start();
        const bool opened = openFile(service, path);
        EXPECT_LT(timer.elapsed() / 1000.0, item.seconds);
        if (item.reason.empty()) {
            EXPECT_TRUE(opened) << errorsText();
            continue;
        }
        EXPECT_FALSE(opened);
        const std::vector<std::string> shown = errors();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].find(item.reason), std::string::npos) << shown[0];
    }
}

// A workspace that grew through use: data sources copied with the
// parameter each one's query names. Four times the objects take about four
// times as long (the check of every object's validity once went through
// every parameter for each data source: sixteen times as long).
TEST_F(ChartsWorkspaceTest, CopiedObjectsOpenInTimeLinearInTheirCount)
{
    const auto openTime = [&](int copies) {
        QByteArray text = shapes::head;
        for (int i = 0; i < copies; ++i) {
            const QByteArray n = QByteArray::number(i);
            text += QByteArray(i ? ",\n" : "") + R"({"kind":"dataSource","id":"d-)" + n + R"(","name":"Monthly )" + n +
                    R"(","nodes":[{"id":"n-)" + n + R"(","type":1,"name":"Q","connection":"Zelmora Sample",)" +
                    R"("sql":"SELECT month FROM monthly_sales WHERE year = {{Year )" + n + R"(}}",)" +
                    R"("fields":[{"name":"month","type":7}]}]},)" + R"({"kind":"parameter","id":"p-)" + n +
                    R"(","name":"Year )" + n + R"(","dataType":3,"value":"2024"})";
        }
        text += "]}";
        const QString path = documents.filePath(QStringLiteral("copied %1.zbi").arg(copies));
        writeFile(path, text);
        // The processor time the program spent, not the time that passed:
        // on a busy machine the open waits for its turn, longer the longer
        // it runs, which says nothing of the work it does.
        const auto processorSeconds = [] {
            timespec now{};
            ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
            return double(now.tv_sec) + now.tv_nsec / 1e9;
        };
        double best = 1e9;
        for (int run = 0; run < 2; ++run) {
            void *service = newService();
            const double start = processorSeconds();
            EXPECT_TRUE(openFile(service, path)) << errorsText();
            best = std::min(best, processorSeconds() - start);
        }
        return best;
    };
    const double small = openTime(800);
    const double large = openTime(3200);
    EXPECT_LT(large / small, 8.0) << small << " s for 1,600 objects, " << large << " s for 6,400";
}

// Opened and saved unchanged, a file is the same workspace, no larger than
// it was but for the settings of the linked connections the project has,
// and saves again to the same bytes.
TEST_F(ChartsWorkspaceTest, AFileThatOpensSavesToNoMoreThanItsSizeAndOpensTheSame)
{
    const QByteArray sample = readAll(QFileInfo(samplePath()).dir().filePath(QStringLiteral("Zelmora Sample.zbi")));
    ASSERT_FALSE(sample.isEmpty());
    struct Case {
        const char *what;
        QByteArray text;
    };
    const std::vector<Case> cases = {
        {"the sample", sample},
        {"a short form", shapes::shortForm},
        {"arrays 250 deep in an unknown member", shapes::deepUnknownMember(250, 200)},
        {"empty objects", shapes::emptyObjects(50000)},
    };
    for (const Case &item : cases) {
        SCOPED_TRACE(item.what);
        const QString path = documents.filePath(QStringLiteral("round trip.zbi"));
        writeFile(path, item.text);
        void *service = newService();
        ASSERT_TRUE(openFile(service, path)) << errorsText();
        ASSERT_EQ(facade.designFormSave(service, false), 0) << errorsText();
        const QByteArray saved = readAll(path);
        const shapes::KeptSettings kept = shapes::withoutKeptSettings(saved);
        EXPECT_TRUE(kept.allLinked) << saved.left(2000).toStdString();
        EXPECT_LE(saved.size() - kept.bytes, item.text.size() * 11 / 10) << saved.left(2000).toStdString();
        const auto normal = [](const QJsonObject &document) {
            return QJsonDocument(shapes::withoutEmpty(document).toObject()).toJson(QJsonDocument::Compact).toStdString();
        };
        EXPECT_EQ(normal(kept.rest), normal(QJsonDocument::fromJson(item.text).object()));

        void *again = newService();
        ASSERT_TRUE(openFile(again, path)) << errorsText();
        ASSERT_EQ(facade.designFormSave(again, false), 0) << errorsText();
        EXPECT_EQ(readAll(path), saved);
    }
}

// However its members are ordered, an object reads into the same workspace:
// a file whose objects name their kind last opens and saves to the very
// bytes the file as this version writes it does.
TEST_F(ChartsWorkspaceTest, AnObjectReadsTheSameWhateverTheOrderOfItsMembers)
{
    const QByteArray sample = readAll(QFileInfo(samplePath()).dir().filePath(QStringLiteral("Zelmora Sample.zbi")));
    ASSERT_FALSE(sample.isEmpty());
    const auto savedText = [&](const QByteArray &text) {
        const QString path = documents.filePath(QStringLiteral("member order.zbi"));
        writeFile(path, text);
        void *service = newService();
        EXPECT_TRUE(openFile(service, path)) << errorsText();
        EXPECT_EQ(facade.designFormSave(service, false), 0) << errorsText();
        return readAll(path);
    };
    // As this version writes them: without blanks.
    const QByteArray written = savedText(sample);
    ASSERT_FALSE(written.isEmpty());
    const QByteArray kindsLast = withKindsLast(written);
    ASSERT_NE(kindsLast, written);
    EXPECT_EQ(savedText(kindsLast), written);
}
