// Starting dot: the arguments a program receives are the ones it was given,
// as its C runtime splits its command line (on Windows the explorer builds
// that line itself), and a program that is not there is told apart from one
// that fails. The stand-in dot (fake_dot.cpp) records what it received.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pictures.h"

#ifndef LISTADUPLAENC_FAKE_DOT
#error "LISTADUPLAENC_FAKE_DOT names the stand-in dot program"
#endif

namespace {

// The arguments of each run the stand-in recorded in the file.
std::vector<std::vector<std::string>> recordedRuns(std::string const& log) {
    std::ifstream in(log, std::ios::binary);
    std::string const text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::vector<std::string>> runs(1);
    std::string argument;
    for (char const c : text) {
        if (c == '\0') {
            runs.back().push_back(argument);
            argument.clear();
        } else if (c == '\n' && argument.empty()) {
            runs.emplace_back();
        } else {
            argument += c;
        }
    }
    runs.pop_back();
    return runs;
}

// Each test has a log of its own: ctest may run them at once.
class SpawnTest : public ::testing::Test {
protected:
    void SetUp() override {
        log_ = std::string("spawn-test-") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log";
        std::filesystem::remove(log_);
#ifdef _WIN32
        ASSERT_EQ(_putenv_s("LISTADUPLAENC_FAKE_DOT_LOG", log_.c_str()), 0);
#else
        ASSERT_EQ(setenv("LISTADUPLAENC_FAKE_DOT_LOG", log_.c_str(), 1), 0);
#endif
    }
    void TearDown() override {
        std::filesystem::remove(log_);
    }

    std::string log_;
};

TEST_F(SpawnTest, TheProgramReceivesEachArgumentAsItWasGiven) {
    // Blanks, quotes and backslashes are what a command line's quoting
    // turns on; the rest are texts a folder's name may hold.
    std::vector<std::vector<std::string>> const cases = {
        {"-Tsvg", "plain"},
        {"com espa\xC3\xA7o", "a\xC3\xA7\xC3\xA3o"},
        {"\xCE\xBB \xE2\x98\x83", "\xF0\x9F\x94\x97"},
        {"", "between", ""},
        {"tab\there", " leading", "trailing "},
        {"a\"b", "\"", "\"quoted\""},
        {"C:\\pasta com espa\xC3\xA7o\\", "ends\\\\", "\\"},
        {"back\\\"quote", "two\\\\\"quote", "\\\\server\\share"},
        {"line\nfeed"},
    };
    for (std::vector<std::string> const& arguments : cases) {
        std::string shown;
        for (std::string const& argument : arguments) {
            shown += "[" + argument + "] ";
        }
        SCOPED_TRACE(shown);
        std::filesystem::remove(log_);
        std::vector<std::string> command = {LISTADUPLAENC_FAKE_DOT};
        command.insert(command.end(), arguments.begin(), arguments.end());
        EXPECT_EQ(explorer::runProgram(command), 0);
        std::vector<std::vector<std::string>> const runs = recordedRuns(log_);
        ASSERT_EQ(runs.size(), 1U);
        EXPECT_EQ(runs[0], arguments);
    }
}

TEST_F(SpawnTest, AMissingProgramIsNotFoundAndAFailingOneGivesItsStatus) {
    errno = 0;
    EXPECT_EQ(explorer::runProgram({"listaduplaenc-no-such-program", "-Tsvg"}), -1);
    EXPECT_EQ(errno, ENOENT);
    // The stand-in fails with 11 when its input cannot be read.
    EXPECT_EQ(explorer::runProgram({LISTADUPLAENC_FAKE_DOT, "-Tsvg", "-o", "out.svg",
                                    "listaduplaenc-no-such-file.dot"}),
              11);
}

}  // namespace
