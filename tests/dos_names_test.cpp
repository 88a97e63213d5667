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
        {"ABCDEFGHIJKLMNOPQRSTUVWXYA", "ABCDEFGHIJKLMNOPQRSTUVWXYA"}, // the last letter differs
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
        {"missing\\node.bin", "missing/node.bin"}, // under the name as typed
        {"..\\NODE.BIN", "../NODE.BIN"},
    };
    CurrentDirectory here(dir_.path());
    for (const NameCase& c : cases) {
        EXPECT_EQ(resolve_name_for_create(c.dos_name), c.expected) << c.dos_name;
    }
}

// One run's lookups read each directory at most once; what the reading held answers the names
// asked for later, in that directory and in others, as single lookups would.
TEST_F(DosNames, OneRunsLookupsAnswerAsSingleLookupsDo) {
    CurrentDirectory here(dir_.path());
    NameLookups lookups;
    const std::pair<const char*, bool> names[] = {
        {"NODE.BIN", true},      {"node.lst", true},  {"MULTI\\Ab", false},
        {"MULTI\\NEW", true},    {"MULTI\\Cd", true}, {"CFG\\NODE.TXT", false},
        {"cfg\\node.lst", true}, {"NODE.PAR", false},
    };
    for (const auto& [name, for_create] : names) {
        if (for_create) {
            EXPECT_EQ(lookups.resolve_name_for_create(name), resolve_name_for_create(name)) << name;
        } else {
            EXPECT_EQ(lookups.resolve_existing_name(name), resolve_existing_name(name)) << name;
        }
    }
}

// In a directory larger than a short name's case variants, the variants are looked for one by
// one instead of the directory read: the same name comes out, the smallest in byte order. A
// name of more letters than that has too many variants and reads the directory.
TEST_F(DosNames, AShortNameInALargeDirectoryIsFoundAsTheReadingFindsIt) {
    ASSERT_TRUE(dir_.make_dir("wide"));
    for (int i = 0; i < 24; ++i) {
        ASSERT_TRUE(
            dir_.write_file("wide/neighbour-node-" + std::to_string(1000 + i) + ".par", ""));
    }
    for (const char* name : {"xY", "Xy", "b", "nineletters", "NineLetTers"}) {
        ASSERT_TRUE(dir_.write_file("wide/"s + name, ""));
    }
    const NameCase cases[] = {
        {"WIDE\\xy", "wide/Xy"},                   // of xY and Xy, the smaller
        {"wide\\B", "wide/b"},                     // one letter: two variants
        {"wide\\NINELETTERs", "wide/NineLetTers"}, // nine letters: read, the smaller of two
        {"wide\\z", "wide/Z"},                     // no variant: created upper-cased
    };
    CurrentDirectory here(dir_.path());
    for (const NameCase& c : cases) {
        EXPECT_EQ(resolve_name_for_create(c.dos_name), c.expected) << c.dos_name;
    }
}

// A directory read for one name does not hide a file that takes its name as typed or
// upper-cased afterwards: those two are asked of the file system itself every time. (A name of
// more letters than the variants are looked for in makes sure the directory is read.)
TEST_F(DosNames, AFileMadeAfterTheReadingIsFoundAsTypedOrUpperCased) {
    CurrentDirectory here(dir_.path());
    NameLookups lookups;
    EXPECT_EQ(lookups.resolve_name_for_create("multi\\new.bin"), "multi/NEW.BIN");
    EXPECT_EQ(lookups.resolve_name_for_create("multi\\newest.binary"), "multi/NEWEST.BINARY");
    ASSERT_TRUE(dir_.write_file("multi/NEW.LST", ""));
    ASSERT_TRUE(dir_.write_file("multi/new.txt", ""));
    EXPECT_EQ(lookups.resolve_name_for_create("multi\\new.lst"), "multi/NEW.LST");
    EXPECT_EQ(lookups.resolve_existing_name("multi\\new.lst"), "multi/NEW.LST");
    EXPECT_EQ(lookups.resolve_existing_name("MULTI\\new.txt"), "multi/new.txt");
}

} // namespace
} // namespace rezed
