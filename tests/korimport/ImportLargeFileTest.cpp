// A large delimited file is read as it is imported, never held whole: the
// import's memory grows by far less than the file's size, and every row
// arrives with its quoted delimiters, line breaks and letters beyond ASCII.
#include "ImportFormTestSupport.h"

#include <fstream>

namespace {

using namespace importtest;

// The process's resident memory (VmRSS) or its peak (VmHWM), in KiB.
long statusKb(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::strlen(field)));
    return 0;
}

using ImportLargeFileTest = SqliteImportFormTest;

TEST_F(ImportLargeFileTest, ALargeFileIsImportedWithoutHoldingIt)
{
    constexpr int Rows = 100000;
    const QString path = documents.filePath(QStringLiteral("big.csv"));
    {
        std::ofstream out(path.toStdString(), std::ios::binary);
        out << "id,amount,day,name,note\r\n";
        for (int r = 1; r <= Rows; ++r)
            out << r << ',' << r % 1000 << ".25,2024-05-" << 10 + r % 20 << ",\"M\xC3\xBCller, " << r
                << "\",\"a note that runs on, and on\r\nover a line, to fill the file with text\"\r\n";
    }
    const long long fileKb = QFileInfo(path).size() / 1024;
    ASSERT_GT(fileKb, 10 * 1024);
    addSource(path);
    ASSERT_TRUE(prepareAll()) << popupText();
    facade.importFormPrepareStart(service);

    const long before = statusKb("VmRSS:");
    std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts again from here
    facade.startFlow(flow);
    const long grownKb = statusKb("VmHWM:") - before;

    EXPECT_TRUE(readFlag(progress, ProgressProp::Succeeded)) << popupText();
    EXPECT_EQ(progressValue(ProgressProp::ProcessedRecords), quint64(Rows));
    EXPECT_EQ(progressValue(ProgressProp::TotalWork), quint64(QFileInfo(path).size()));
    EXPECT_EQ(progressValue(ProgressProp::WorkDone), quint64(QFileInfo(path).size()));
    EXPECT_EQ(countOf("big"), Rows);
    const sqldialect_test::Answer last = query("SELECT id, amount, day, name, note FROM big WHERE id = 100000");
    ASSERT_TRUE(last.ok && last.rows.size() == 1) << last.error;
    EXPECT_EQ(last.rows[0], (std::vector<std::optional<std::string>>{
                                "100000", "0.25", "2024-05-10", "M\xC3\xBCller, 100000",
                                "a note that runs on, and on\r\nover a line, to fill the file with text"}));
    // Held whole, the file's text alone took its size twice over.
    EXPECT_LT(grownKb, fileKb / 2) << "the import grew by " << grownKb << " KiB for a file of " << fileKb << " KiB";
}

} // namespace
