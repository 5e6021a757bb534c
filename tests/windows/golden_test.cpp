// kullerfeld-golden-tests FOLDER [GoogleTest options]: every golden script
// in FOLDER through the replay tool's command line (runProgram), in this one
// process, one named row per script: its exit status, the texts its standard
// error must contain, and its standard output byte for byte.

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iostream>
#include <sstream>

#include "golden_script.h"
#include "program.h"

namespace kullerfeld::replay::golden {

// A failing row names its script. (GoogleTest finds this through the
// namespace of Script, so it may not be in the unnamed one.)
void PrintTo(const Script& script, std::ostream* os) { *os << script.path; }

namespace {

// The folder named on the command line. GoogleTest builds the table while it
// starts, so main sets this first.
std::filesystem::path& folder() {
    static std::filesystem::path path;
    return path;
}

std::vector<Script> scripts() {
    std::vector<Script> all;
    for (const auto& path : scriptsIn(folder())) all.push_back(readScript(path));
    return all;
}

class Golden : public testing::TestWithParam<Script> {};

TEST_P(Golden, RunsAsItsHeaderAndOutFileSay) {
    const Script& script = GetParam();
    std::ifstream in(script.path, std::ios::binary);
    ASSERT_TRUE(in.is_open()) << script.path;
    std::ostringstream out, err;
    const int status = runProgram(script.args, in, out, err);

    EXPECT_EQ(std::to_string(status), script.exitStatus) << "standard error: " << err.str();
    for (const std::string& text : script.stderrTexts) {
        EXPECT_TRUE(err.str().find(text) != std::string::npos) << "standard error lacks \"" << text << "\":\n" << err.str();
    }
    EXPECT_EQ(out.str(), script.output) << "standard output differs from the .out file";
}

// A row's name is the script's: letters, digits and underscores only.
std::string rowName(const testing::TestParamInfo<Script>& info) {
    std::string name = info.param.name;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Scripts, Golden, testing::ValuesIn(scripts()), rowName);

}  // namespace
}  // namespace kullerfeld::replay::golden

int main(int argc, char** argv) {
    using kullerfeld::replay::golden::folder;
    using kullerfeld::replay::golden::scriptsIn;
    if (argc < 2 || argv[1][0] == '-') {
        std::cerr << "usage: kullerfeld-golden-tests FOLDER [GoogleTest options]\n";
        return 2;
    }
    folder() = argv[1];
    std::error_code error;
    if (!std::filesystem::is_directory(folder(), error) || scriptsIn(folder()).empty()) {
        std::cerr << "kullerfeld-golden-tests: no .replay scripts in \"" << argv[1] << "\"\n";
        return 2;
    }
    // GoogleTest sees the options after the folder.
    argv[1] = argv[0];
    int rest = argc - 1;
    testing::InitGoogleTest(&rest, argv + 1);
    return RUN_ALL_TESTS();
}
