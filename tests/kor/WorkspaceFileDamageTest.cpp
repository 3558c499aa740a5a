// Broken workspace files, as a damaged disk or a hostile sender gives them:
// each is refused with its own reason and never opened, none crashes the
// reader; a save killed part way leaves nothing behind for long; and a
// fixed-seed run of a few thousand mutated files finds no crash.
#include "ChartsWorkspaceTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <utime.h>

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
