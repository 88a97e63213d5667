#include "platform/dos_names.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace rezed {
namespace {

using namespace std::string_literals;

// Runs the test from inside `dir`, as the program runs from the operator's directory.
class CurrentDirectory {
  public:
    explicit CurrentDirectory(const std::string& dir) : saved_(open(".", O_RDONLY | O_CLOEXEC)) {
        EXPECT_EQ(chdir(dir.c_str()), 0);
    }
    ~CurrentDirectory() {
        EXPECT_EQ(fchdir(saved_), 0);
        close(saved_);
    }

  private:
    int saved_;
};

// node.par, Cfg/Node.Txt, three case variants of one name in multi/, a name of every small
// letter, and one of the characters 0x20 above @ and [ (which only letters have as case pairs).
class DosNames : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        ASSERT_TRUE(dir_.write_file("node.par", "END\n"));
        ASSERT_TRUE(dir_.make_dir("Cfg"));
        ASSERT_TRUE(dir_.write_file("Cfg/Node.Txt", "END\n"));
        ASSERT_TRUE(dir_.make_dir("multi"));
        for (const char* name : {"ab", "aB", "AB", "cd", "cD"}) {
            ASSERT_TRUE(dir_.write_file("multi/"s + name, name));
        }
        ASSERT_TRUE(dir_.write_file("abcdefghijklmnopqrstuvwxyz", ""));
        ASSERT_TRUE(dir_.write_file("`{", ""));
    }

    ScratchDir dir_;
};

struct NameCase {
    const char* dos_name;
    const char* expected;
};

TEST_F(DosNames, ExistingNamesAreFoundIgnoringCase) {
    const NameCase cases[] = {
        {"NODE.PAR", "node.par"},                  // upper-cased by the run
        {"node.par", "node.par"},                  // exact
        {"CFG\\NODE.TXT", "Cfg/Node.Txt"},         // every component matched
        {"cfg/node.txt", "Cfg/Node.Txt"},          // '/' separates too
        {".\\CFG\\\\NODE.TXT", "./Cfg//Node.Txt"}, // '.', empty component
        {"CFG\\..\\NODE.PAR", "Cfg/../node.par"},  // '..'
        {"CFG\\", "Cfg/"},                         // trailing separator
        {"MULTI\\Ab", "multi/AB"},                 // no exact match: the upper-cased one
        {"MULTI\\ab", "multi/ab"},                 // an exact match wins over the upper-cased
        {"multi\\aB", "multi/aB"},                 // whatever its case
        {"MULTI\\Cd", "multi/cD"},                 // smallest in byte order of cd, cD
        {"MISSING\\NODE.PAR", "MISSING/NODE.PAR"}, // missing directory: name unchanged
        {"CFG\\MISSING.TXT", "CFG/MISSING.TXT"},   // missing file: directory not resolved either
        {"NODE.PAR\\X", "NODE.PAR/X"},             // a file is no directory
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz"}, // every letter
        {"@[", "@["},                                                 // no letters: not the name `{
        {"", ""},
    };
    CurrentDirectory here(dir_.path());
    for (const NameCase& c : cases) {
        EXPECT_EQ(resolve_existing_name(c.dos_name), c.expected) << c.dos_name;
    }
}

TEST_F(DosNames, AbsoluteNamesAreResolvedBelowTheRoot) {
    EXPECT_EQ(resolve_existing_name(dir_.path() + "\\CFG\\NODE.TXT"), dir_.file("Cfg/Node.Txt"));
    EXPECT_EQ(resolve_existing_name(dir_.path() + "//node.PAR"), dir_.path() + "//node.par");
    EXPECT_EQ(resolve_existing_name("/"), "/");
}

TEST_F(DosNames, CreatedNamesKeepAnExistingCaseVariant) {
    const NameCase cases[] = {
        {"NODE.PAR", "node.par"}, // the existing file is replaced
        {"NODE.BIN", "NODE.BIN"}, // new: upper-cased
        {"node.bin", "NODE.BIN"},
        {"cfg\\node.lst", "Cfg/NODE.LST"},
        {"CFG\\NODE.TXT", "Cfg/Node.Txt"},         // existing, in a resolved directory
        {"CFG\\NODE.LST", "Cfg/NODE.LST"},         // new, in a resolved directory
        {"MULTI\\Ab", "multi/AB"},                 // several variants: the smallest
        {"MISSING\\NODE.BIN", "MISSING/NODE.BIN"}, // missing directory: creating fails normally
        {"..\\NODE.BIN", "../NODE.BIN"},
    };
    CurrentDirectory here(dir_.path());
    for (const NameCase& c : cases) {
        EXPECT_EQ(resolve_name_for_create(c.dos_name), c.expected) << c.dos_name;
    }
}

} // namespace
} // namespace rezed
