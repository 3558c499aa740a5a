// Every test of this program starts with an empty settings store: the start
// screen keeps its layout there, and a view style one test chose must not
// become the next test's starting point.
#include <QByteArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class FreshSettingsPerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override
    {
        folder = std::make_unique<QTemporaryDir>();
        if (folder->isValid())
            qputenv("ZELMORA_SETTINGS_DIR", folder->path().toUtf8());
    }
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        qunsetenv("ZELMORA_SETTINGS_DIR");
        folder.reset();
    }
    std::unique_ptr<QTemporaryDir> folder;
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshSettingsPerTest);
    return true;
}();

} // namespace
