// The names of the two outputs.
#include "driver/output_names.h"

#include <gtest/gtest.h>

namespace rezed {
namespace {

TEST(OutputNames, TheLastComponentsLastDotStartsTheExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"NODE.TXT", "NODE.BIN"},
        {"NODE", "NODE.BIN"},
        {"NODE.TAR.GZ", "NODE.TAR.BIN"}, // the last dot
        {"..\\NODE.TXT", "..\\NODE.BIN"},
        {"./CFG/NODE.PAR", "./CFG/NODE.BIN"},
        {"CFG.D\\NODE.TXT", "CFG.D\\NODE.BIN"}, // a dot in a directory stays there
        {"NODES.D/QX7ABC.PAR", "NODES.D/QX7ABC.BIN"},
        {"/HOME/U/.CFG/NODE.PAR", "/HOME/U/.CFG/NODE.BIN"},
        {"CFG.D/NODE", "CFG.D/NODE.BIN"}, // no dot in the last component: appended
        {"CFG/.NODE", "CFG/.NODE.BIN"},   // leading dots are passed over
        {"...", "....BIN"},               // only dots: stays whole
        {"", ".BIN"},
        {"NODE.", "NODE.BIN"},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(with_extension_of_last_component(name, ".BIN"), expected) << name;
    }
}

// A null second argument means that none was given; the name then comes from the first one, with
// its last component in capitals. A given name gets neither an extension nor a change of case: OUT
// stays OUT.
TEST(OutputNames, BinaryNameIsTheSecondArgumentUnchanged) {
    EXPECT_EQ(binary_output_name("NODE.TXT", nullptr, ".BIN"), "NODE.BIN");
    EXPECT_EQ(binary_output_name("NODE.TXT", "OUT.EPR", ".BIN"), "OUT.EPR");
    EXPECT_EQ(binary_output_name("NODE.TXT", "OUT", ".BIN"), "OUT");
    EXPECT_EQ(binary_output_name("NODE.TXT", "A.B\\OUT.EPR", ".BIN"), "A.B\\OUT.EPR");
    EXPECT_EQ(binary_output_name("cfg/node.txt", nullptr, ".BIN"),
              "cfg/NODE.BIN"); // found as typed
    EXPECT_EQ(binary_output_name("node.txt", "out.epr", ".BIN"), "out.epr");
}

// The directory comes from the binary name too: NODE.TXT with CFG.D/OUT.EPR gives CFG.D/OUT.LST.
// Unlike a given binary name, the last component is put in capitals, while directories keep their
// typed case.
TEST(OutputNames, ListNameFollowsTheBinaryNameWhenOneWasGiven) {
    EXPECT_EQ(list_file_name("NODE.TXT", nullptr), "NODE.LST");
    EXPECT_EQ(list_file_name("NODE.TXT", "OUT.EPR"), "OUT.LST");
    EXPECT_EQ(list_file_name("NODE.TXT", "OUT"), "OUT.LST");
    EXPECT_EQ(list_file_name("..\\NODE.TXT", nullptr), "..\\NODE.LST");
    EXPECT_EQ(list_file_name("NODE.TXT", "CFG.D/OUT.EPR"), "CFG.D/OUT.LST");
    EXPECT_EQ(list_file_name("node.txt", "cfg\\out.epr"), "cfg\\OUT.LST");
    EXPECT_EQ(list_file_name("cfg.d/node.txt", nullptr), "cfg.d/NODE.LST");
    EXPECT_EQ(list_file_name("nodes.d/qx7abc.par", "nodes.d/QX7ABC.BIN"), "nodes.d/QX7ABC.LST");
}

} // namespace
} // namespace rezed
