// The bash completion of the programs, run by bash itself the way a Tab runs it: what it offers
// for options, their values and the names, and that it offers exactly what each built program
// takes. Every program the build installs is checked, so a new program or option that the
// completion lacks fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/run_process.h"
#include "tests/support/scratch_dir.h"

namespace rezed {
namespace {

using Words = std::vector<std::string>;

// The installed programs, "name=path,name=path", as the build lists them.
std::vector<std::pair<std::string, std::string>> installed_programs() {
    std::vector<std::pair<std::string, std::string>> programs;
    std::stringstream list(REZED_INSTALLED_PROGRAMS);
    for (std::string entry; std::getline(list, entry, ',');) {
        const std::size_t equals = entry.find('=');
        programs.emplace_back(entry.substr(0, equals), entry.substr(equals + 1));
    }
    return programs;
}

// What the completion offers, sorted, for the command line `words` with the cursor at the end of
// the last word, as bash splits a line (COMP_WORDBREAKS makes '=' a word of its own unless
// `breaks` says otherwise), in directory cwd.
Words complete(const Words& words, const std::string& cwd, const std::string& breaks = "") {
    std::string script = "source \"$1\" || exit 9; shift; cd \"$1\" || exit 9; shift\n";
    if (!breaks.empty()) {
        script += "COMP_WORDBREAKS='" + breaks + "'\n";
    }
    script += "COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); COMPREPLY=()\n"
              "_rezed \"$1\" || exit 8\n"
              "printf '%s\\n' \"${COMPREPLY[@]}\"\n";
    Words argv = {"/bin/bash", "--norc", "-c", script, "bash", REZED_COMPLETION_SCRIPT, cwd};
    argv.insert(argv.end(), words.begin(), words.end());
    const ProcessResult run = run_process(argv);
    EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
    EXPECT_EQ(run.stderr_text, "");
    Words offered;
    std::stringstream lines(run.stdout_text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) {
            offered.push_back(line);
        }
    }
    std::sort(offered.begin(), offered.end());
    return offered;
}

// A directory with a parameter file and an image in each case, other files and a directory.
class CompletionDir : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        for (const char* name :
             {"QX1ABC.PAR", "qx2bcd.par", "QX1ABC.BIN", "old.bin", "notes.txt", "map.svg"}) {
            ASSERT_TRUE(dir_.write_file(name, ""));
        }
        ASSERT_TRUE(dir_.make_dir("nodes"));
        ASSERT_TRUE(dir_.write_file("nodes/QX3CDE.LST", ""));
    }

    ScratchDir dir_;
};

TEST_F(CompletionDir, OffersOptionsValuesAndTheFilesEachPlaceTakes) {
    struct Case {
        Words words;
        Words offered;
        std::string breaks = "";
    };
    const Case cases[] = {
        // Options, one that takes a value with '=' and no blank after it.
        {{"rezed", "--q"}, {"--quiet"}},
        {{"rezed", "--d"}, {"--diagnostics="}},
        {{"rezed-net", "--map"}, {"--map-format=", "--map-only-faults", "--map="}},
        // One whose value is optional comes with and without '='.
        {{"rezed", "--st"}, {"--strict", "--strict="}},
        // A value after '=', which bash makes a word of its own, or in the next word.
        {{"rezed", "--diagnostics", "=", ""}, {"classic", "gnu", "json"}},
        {{"rezed", "--diagnostics", "=", "g"}, {"gnu"}},
        {{"rezed", "--diagnostics", ""}, {"classic", "gnu", "json"}},
        {{"rezed", "--strict", "=", ""}, {"error"}},
        {{"rezed", "--diagnostics=c"}, {"--diagnostics=classic"}, " "},
        {{"rezed-inspect", "--extract", ""}, {"nodes"}},
        {{"rezed-net", "--map", "=", ""}, {"map.svg", "nodes"}},
        // Names: a parameter file in either case first, then any file; directories on the way.
        {{"rezed", ""}, {"QX1ABC.PAR", "nodes", "qx2bcd.par"}},
        {{"rezed", "-y", "--diagnostics", "gnu", ""}, {"QX1ABC.PAR", "nodes", "qx2bcd.par"}},
        {{"rezed", "--diagnostics", "=", "gnu", ""}, {"QX1ABC.PAR", "nodes", "qx2bcd.par"}},
        {{"rezed", "--strict", ""}, {"QX1ABC.PAR", "nodes", "qx2bcd.par"}}, // takes no next word
        {{"rezed-net", "--from", ""},
         {"QX1ABC.BIN", "QX1ABC.PAR", "nodes", "old.bin", "qx2bcd.par"}},
        {{"rezed", "QX1ABC.PAR", "Q"}, {"QX1ABC.BIN", "QX1ABC.PAR"}},
        {{"rezed", "--", "-"}, {}},
        {{"rezed-inspect", ""}, {"QX1ABC.BIN", "nodes", "old.bin"}},
        {{"rezed-net", "q"}, {"qx2bcd.par"}},
        {{"rezed-net", "--closed", "nodes/"}, {"nodes/QX3CDE.LST"}}, // no image: every file
        // A program the completion does not know is left alone.
        {{"rezedx", ""}, {}},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& word : c.words) {
            line += "[" + word + "]";
        }
        EXPECT_EQ(complete(c.words, dir_.path(), c.breaks), c.offered) << line;
    }
}

// Each program offers, among the names, the files it reads: rezed-inspect an image in any of its
// dump formats, rezed-net a parameter file or an image; and the values each of its own options
// takes, which are not always another program's.
TEST_F(CompletionDir, EachProgramOffersItsOwnFilesAndValues) {
    ASSERT_TRUE(dir_.make_dir("dumps"));
    for (const char* name :
         {"dumps/QX1ABC.S19", "dumps/qx2bcd.hex", "dumps/QX3CDE.bin", "dumps/QX3CDE.PAR",
          "dumps/notes.txt"}) {
        ASSERT_TRUE(dir_.write_file(name, ""));
    }
    const struct {
        Words words;
        Words offered;
    } cases[] = {
        {{"rezed", "dumps/"}, {"dumps/QX3CDE.PAR"}},
        {{"rezed-inspect", "dumps/"}, {"dumps/QX1ABC.S19", "dumps/QX3CDE.bin", "dumps/qx2bcd.hex"}},
        {{"rezed-net", "dumps/"}, {"dumps/QX3CDE.PAR", "dumps/QX3CDE.bin"}},
        {{"rezed-inspect", "--fill", "=", ""}, {"0x00", "0xFF"}},
        // rezed-net writes no classic diagnostics.
        {{"rezed-net", "--diagnostics", "=", ""}, {"gnu", "json"}},
        // --strict takes its value only after '=': the next word is a name.
        {{"rezed-net", "--st"}, {"--strict", "--strict="}},
        {{"rezed-net", "--strict", "dumps/"}, {"dumps/QX3CDE.PAR", "dumps/QX3CDE.bin"}},
        {{"rezed-inspect", "--strict", "dumps/Q"}, {"dumps/QX1ABC.S19", "dumps/QX3CDE.bin"}},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& word : c.words) {
            line += "[" + word + "]";
        }
        EXPECT_EQ(complete(c.words, dir_.path()), c.offered) << line;
    }
}

// The long options of a program's --help text; --name=value forms give the name with '=' and
// their values.
struct HelpOptions {
    std::set<std::string> plain;                          // "--yes"
    std::set<std::pair<std::string, std::string>> valued; // {"--diagnostics=", "gnu"}
};

HelpOptions options_of_help(const std::string& help) {
    HelpOptions found;
    const std::regex option(R"((^|[\s\[])(--[a-z][a-z0-9-]*)(=([a-z0-9]+))?)");
    for (auto it = std::sregex_iterator(help.begin(), help.end(), option);
         it != std::sregex_iterator(); ++it) {
        if ((*it)[4].matched) {
            found.valued.insert({(*it)[2].str() + "=", (*it)[4].str()});
        } else {
            found.plain.insert((*it)[2].str());
        }
    }
    return found;
}

TEST(CompletionOfEveryProgram, OffersEveryOptionItsHelpNamesAndOnlyOptionsItTakes) {
    const auto programs = installed_programs();
    ASSERT_GE(programs.size(), 3u);
    const ScratchDir dir;
    for (const auto& [name, path] : programs) {
        const ProcessResult help = run_process({path, "--help"});
        ASSERT_EQ(help.exit_status, 0) << name;
        const Words offered = complete({name, "-"}, dir.path());
        EXPECT_FALSE(offered.empty()) << name << " has no row in the completion";

        const HelpOptions named = options_of_help(help.stdout_text);
        for (const std::string& option : named.plain) {
            const bool plain = std::count(offered.begin(), offered.end(), option) > 0;
            const bool valued = std::count(offered.begin(), offered.end(), option + "=") > 0;
            EXPECT_TRUE(plain || valued) << name << " " << option << " is not offered";
        }
        for (const auto& [option, value] : named.valued) {
            const Words values =
                complete({name, option.substr(0, option.size() - 1), "=", ""}, dir.path());
            EXPECT_EQ(std::count(values.begin(), values.end(), value), 1)
                << name << " " << option << value << " is not offered";
        }
        // Each offered option is one the program takes: given before --version it is read, not
        // refused (or, being -h or --help, answered itself).
        for (const std::string& option : offered) {
            const std::string given = option.ends_with("=") ? option + "x" : option;
            const ProcessResult run = run_process({path, given, "--version"});
            EXPECT_EQ(run.exit_status, 0) << name << " " << given << ": " << run.stderr_text;
            EXPECT_EQ(run.stderr_text, "") << name << " " << given;
        }
    }
}

TEST(CompletionOfEveryProgram, IsRegisteredForEachProgramWhenTheScriptIsLoaded) {
    for (const auto& [name, path] : installed_programs()) {
        const ProcessResult run =
            run_process({"/bin/bash", "--norc", "-c", "source \"$1\" && complete -p \"$2\"", "bash",
                         REZED_COMPLETION_SCRIPT, name});
        EXPECT_EQ(run.exit_status, 0) << name << run.stderr_text;
        EXPECT_EQ(run.stdout_text, "complete -F _rezed " + name + "\n");
    }
}

} // namespace
} // namespace rezed
