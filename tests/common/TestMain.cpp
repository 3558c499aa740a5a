// The main of every test program: a GUI application object on the offscreen
// platform, so that tests of windows and of code that shows boxes can run
// without a display.
//
// Each test program also gets a home, configuration and data folder of its
// own, so that what one program keeps (settings, the local project, recents,
// the documents folder) neither leaks into the user's folders nor into
// another test program running at the same time.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Repeats every failed assertion, with its test's name, after the summary:
// where only the end of a long run's output is kept, the reason of a
// failure is still there beside its name.
class FailuresAgain : public ::testing::EmptyTestEventListener {
public:
    // The test's name is kept at its start: while a result is reported,
    // the test framework holds the lock that asking it for the name takes.
    void OnTestStart(const ::testing::TestInfo &test) override
    {
        m_current = std::string(test.test_suite_name()) + "." + test.name();
    }
    void OnTestEnd(const ::testing::TestInfo &) override { m_current = "(between tests)"; }
    void OnTestPartResult(const ::testing::TestPartResult &result) override
    {
        if (!result.failed())
            return;
        std::string line = m_current;
        line += "\n  ";
        line += result.file_name() ? result.file_name() : "?";
        line += ":" + std::to_string(result.line_number()) + ": ";
        line += result.message();
        m_failures.push_back(std::move(line));
    }
    void OnTestProgramEnd(const ::testing::UnitTest &) override
    {
        if (m_failures.empty())
            return;
        std::printf("\nThe failed assertions again (%zu):\n", m_failures.size());
        for (const std::string &failure : m_failures)
            std::printf("%s\n", failure.c_str());
        std::fflush(stdout);
    }

private:
    std::string m_current = "(set-up)";
    std::vector<std::string> m_failures;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    if (home.isValid()) {
        const QByteArray path = QDir::cleanPath(home.path()).toLocal8Bit();
        qputenv("HOME", path);
        qputenv("XDG_CONFIG_HOME", path + "/.config");
        qputenv("XDG_DATA_HOME", path + "/.local/share");
        qputenv("XDG_CACHE_HOME", path + "/.cache");
        qunsetenv("ZELMORA_SETTINGS_DIR");
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FailuresAgain);
    const int result = RUN_ALL_TESTS();
#if defined(__SANITIZE_ADDRESS__)
    // Leaks are looked for once the tests are done, not at exit: there the
    // system's MongoDB client library unloads its SASL plugins, one of
    // which leaves an allocation of its own behind with no frame left that
    // could name it.
    __lsan_do_leak_check();
#endif
    return result;
}
