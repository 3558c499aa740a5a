// The file of the user's starred formula functions, read back from what a
// sound program writes and from what a damaged or hostile file might hold:
// only plain lines within the caps become names, each once, and a star set
// or cleared is there for the next reader.
#include "workspace/StarredFunctions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace starred = korlib::workspace::starred;

namespace {

using Names = std::vector<std::string>;

TEST(StarredFunctionsFile, OnlyPlainLinesWithinTheCapsAreNames)
{
    const std::string longest(starred::MaxNameBytes, 'A');
    std::string many;
    for (std::size_t i = 0; i < starred::MaxNames + 5; ++i)
        many += "F" + std::to_string(i) + "\n";
    Names firstMany;
    for (std::size_t i = 0; i < starred::MaxNames; ++i)
        firstMany.push_back("F" + std::to_string(i));
    std::string huge = "ROUND(number, digits)\n" + std::string(starred::MaxFileBytes, 'x') + "\nIF(condition)\n";
    const struct {
        const char *what;
        std::string text;
        Names names;
    } cases[] = {
        {"empty", "", {}},
        {"two names", "ROUND(number, digits)\nIF(condition, then, else)\n",
         {"ROUND(number, digits)", "IF(condition, then, else)"}},
        {"without a last line end, with CR LF", "A()\r\nB()", {"A()", "B()"}},
        {"repeated and empty lines", "A()\n\nA()\n\n\nB()\n", {"A()", "B()"}},
        {"a line of the longest length and one byte past it", longest + "\n" + longest + "B\nC()\n", {longest, "C()"}},
        {"control characters and a NUL", std::string("A\x01()\nB\tC\nD") + std::string(1, '\0') + "E\nF()\n",
         {"F()"}},
        {"more names than the cap", many, firstMany},
        {"more bytes than the cap", huge, {"ROUND(number, digits)"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(starred::parse(c.text), c.names);
    }
}

TEST(StarredFunctionsFile, AStarSetOrClearedIsThereForTheNextReader)
{
    std::string made = (std::filesystem::temp_directory_path() / "starred-XXXXXX").string();
    ASSERT_NE(mkdtemp(made.data()), nullptr);
    const std::string folder = made + "/registry";
    setenv("ZELMORA_SETTINGS_DIR", folder.c_str(), 1);
    std::string error;
    EXPECT_EQ(starred::load(), Names{});
    ASSERT_TRUE(starred::set("ROUND(number, digits)", true, error)) << error;
    ASSERT_TRUE(starred::set("IF(condition, then, else)", true, error)) << error;
    ASSERT_TRUE(starred::set("ROUND(number, digits)", true, error)) << error;
    EXPECT_EQ(starred::load(), (Names{"ROUND(number, digits)", "IF(condition, then, else)"}));
    ASSERT_TRUE(starred::set("ROUND(number, digits)", false, error)) << error;
    EXPECT_EQ(starred::load(), Names{"IF(condition, then, else)"});
    ASSERT_TRUE(starred::clear(error)) << error;
    EXPECT_EQ(starred::load(), Names{});
    // A folder that cannot be made is an error with the reason, and no star.
    std::ofstream(folder + "/blocker") << "x";
    setenv("ZELMORA_SETTINGS_DIR", (folder + "/blocker/inner").c_str(), 1);
    EXPECT_FALSE(starred::set("IF(condition, then, else)", true, error));
    EXPECT_NE(error.find("starred functions"), std::string::npos) << error;
    EXPECT_EQ(starred::load(), Names{});
    unsetenv("ZELMORA_SETTINGS_DIR");
    std::filesystem::remove_all(made);
}

} // namespace
