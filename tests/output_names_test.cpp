// The names of the two outputs and the test whether two names are one file.
#include "driver/output_names.h"

#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace rezed {
namespace {

TEST(OutputNames, CutAtTheFirstDotAfterLeadingDots) {
    const std::pair<const char*, const char*> cases[] = {
        {"NODE.TXT", "NODE.BIN"},
        {"NODE", "NODE.BIN"},
        {"NODE.TAR.GZ", "NODE.BIN"},
        {"..\\NODE.TXT", "..\\NODE.BIN"},
        {"./CFG/NODE.PAR", "./CFG/NODE.BIN"},
        {"CFG.D\\NODE.TXT", "CFG.BIN"}, // a dot in a directory part cuts there
        {"/HOME/U/.CFG/NODE.PAR", "/HOME/U/.BIN"},
        {"...", "....BIN"}, // only dots: stays whole
        {"", ".BIN"},
        {"NODE.", "NODE.BIN"},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(with_extension_at_first_dot(name, ".BIN"), expected) << name;
    }
}

TEST(OutputNames, BinaryNameIsTheSecondArgumentUnchanged) {
    EXPECT_EQ(binary_output_name("NODE.TXT", nullptr, ".BIN"), "NODE.BIN");
    EXPECT_EQ(binary_output_name("NODE.TXT", "OUT.EPR", ".BIN"), "OUT.EPR");
    EXPECT_EQ(binary_output_name("NODE.TXT", "OUT", ".BIN"), "OUT");
    EXPECT_EQ(binary_output_name("NODE.TXT", "A.B\\OUT.EPR", ".BIN"), "A.B\\OUT.EPR");
    EXPECT_EQ(binary_output_name("cfg/node.txt", nullptr, ".BIN"), "cfg/NODE.BIN"); // found as typed
    EXPECT_EQ(binary_output_name("node.txt", "out.epr", ".BIN"), "out.epr");
}

TEST(OutputNames, ListNameFollowsTheBinaryNameWhenOneWasGiven) {
    EXPECT_EQ(list_file_name("NODE.TXT", nullptr), "NODE.LST");
    EXPECT_EQ(list_file_name("NODE.TXT", "OUT.EPR"), "OUT.LST");
    EXPECT_EQ(list_file_name("NODE.TXT", "OUT"), "OUT.LST");
    EXPECT_EQ(list_file_name("..\\NODE.TXT", nullptr), "..\\NODE.LST");
    EXPECT_EQ(list_file_name("NODE.TXT", "CFG.D/OUT.EPR"), "CFG.LST");
    EXPECT_EQ(list_file_name("node.txt", "cfg\\out.epr"), "cfg\\OUT.LST");
    EXPECT_EQ(list_file_name("cfg.d/node.txt", nullptr), "CFG.LST");
}

TEST(SameFile, ComparesTheFilesNotTheNames) {
    ScratchDir dir;
    ASSERT_TRUE(dir.make_dir("sub"));
    ASSERT_TRUE(dir.write_file("a", "x"));
    ASSERT_TRUE(dir.write_file("b", "x"));
    ASSERT_EQ(link(dir.file("a").c_str(), dir.file("hard").c_str()), 0);
    ASSERT_EQ(symlink("a", dir.file("soft").c_str()), 0);
    ASSERT_EQ(symlink(".", dir.file("here").c_str()), 0);
    struct Case {
        std::string a;
        std::string b;
        bool same;
    };
    const Case cases[] = {
        {dir.file("a"), dir.file("a"), true},
        {dir.file("a"), dir.file("sub/../a"), true},
        {dir.file("a"), dir.file("hard"), true},
        {dir.file("soft"), dir.file("a"), true},
        {dir.file("a"), dir.file("b"), false},
        {dir.file("a"), dir.file("new"), false},       // one is not there yet
        {dir.file("new"), dir.file("here/new"), true}, // neither yet, one directory
        {dir.file("new"), dir.file("sub/new"), false},
        {dir.file("new"), dir.file("other"), false},
        {dir.file("none/new"), dir.file("none/new"), true}, // no directory: the texts decide
    };
    for (const Case& c : cases) {
        EXPECT_EQ(names_same_file(c.a, c.b), c.same) << c.a << " ~ " << c.b;
    }
}

} // namespace
} // namespace rezed
