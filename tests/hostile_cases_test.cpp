// Runs that an attacker, a careless script or a new user would try, each against the built
// programs: whatever the run's end, what stands on disk afterwards is exactly what the table
// says, byte for byte, and nothing else.
#include "payload/payload_set.h"
#include "tests/support/expected_block.h"
#include "tests/support/extractable_image.h"
#include "tests/support/rezed_runs.h"
#include "tests/support/run_process.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace rezed {
namespace {

using test::BlockBytes;
using test::kCleanFile;

// What a path holds after the run.
struct Held {
    // The kind decides which check expect_held makes and how it reads content; for a directory
    // content is empty and not looked at.
    enum class Kind { bytes, directory, list_report, link } kind;
    std::string content; // the bytes, the list report's parameter file line, the link's target
};

// Gives the same value as bytes. The longer name is the one add_programs can call, because a
// structured binding called bytes hides the function inside its loop.
Held bytes_held(std::string content) {
    return {Held::Kind::bytes, std::move(content)};
}
// The counterpart of directory for add_programs, whose parameter called directory hides the
// shorter function.
Held directory_held() {
    return {Held::Kind::directory, ""};
}
Held bytes(std::string content) {
    return {Held::Kind::bytes, std::move(content)};
}
Held directory() {
    return {Held::Kind::directory, ""};
}
// The target is the text stored in the link, as read_symlink returns it, so "../victim" is
// expected as written and not resolved to a path.
Held link_to(std::string target) {
    return {Held::Kind::link, std::move(target)};
}
// A list report of kCleanFile's block, compiled from the parameter file shown as parameter.
Held list_report(std::string parameter) {
    return {Held::Kind::list_report, std::move(parameter)};
}

// The block of kCleanFile, with the default call taken from the file's name.
BlockBytes clean_block(std::string_view call) {
    // Everything not set below keeps its default. The assignments lay the effect of the file's own
    // lines over that block at fixed offsets, so a change to kCleanFile needs a matching change
    // here.
    BlockBytes b = test::default_block(NormalImage, 0, call);
    b[16] = 2;                          // SPEED 8
    b[24 + 1] = 0;                      // PARMS s 0 1
    b[56 + 2] = 0x00, b[57 + 2] = 0x00; // MODE 1 1200: channel 1 defined, no mode letter
    // The value is stored high byte first: 0x00 at offset 90 and 0x0C at offset 91 make 12.
    b[88 + 2] = 0x00, b[89 + 2] = 0x0C; // baud 12
    return b;
}

// A local std::array without an initialiser holds indeterminate values, so fill has to set all
// sixteen bytes before the table is returned.
std::array<std::uint8_t, 16> no_card_set() {
    std::array<std::uint8_t, 16> table;
    table.fill(0xFF);
    return table;
}

// clean_image, flood_image and bom_image all end here, so the images they expect differ from each
// other only in the block.
std::string image_of(const BlockBytes& block) {
    return test::expected_binary(NormalImage, block, no_card_set());
}

// kCleanFile's image with the default call call (six characters and the SSID byte).
std::string clean_image(std::string_view call) {
    // Callers must give the length 7 with a literal such as "NODE  \0": a string_view built from
    // the bare pointer would stop at the NUL and lose the SSID byte.
    return image_of(clean_block(call));
}

// A file whose compile warns "link table full" 1,900 times: far more console text than the
// console's 64 KiB buffer holds, so that it is written out while the outputs are open.
const std::string kFloodFile = [] {
    // The whole file is built once, when the constant is initialised. 65,536 divided by 1,900 is
    // about 34.5, so warnings that average 35 bytes or more overflow the console buffer.
    std::string text = "SPEED 8\nMODE 1 1200\nPARMS s 0 1\n";
    for (char c = 'a'; c <= 's'; ++c) { // nineteen rows: the normal master's whole table
        text += std::string("LINKS 1 q") + c + "1ab\n";
    }
    // A twentieth call, which finds the nineteen rows taken. Each repeat is refused again and
    // leaves no trace in the block, which is why flood_image has no row for it.
    for (int i = 0; i < 1900; ++i) {
        text += "LINKS 1 qt1ab\n";
    }
    return text + "END\n";
}();

std::string flood_image() {
    // The file is run as W.PAR and has no MYCALL line, so the call is W, padded with five spaces
    // to six characters and followed by the SSID byte.
    BlockBytes b = clean_block(std::string_view("W     \0", 7));
    for (int row = 0; row < 19; ++row) { // call, SSID byte 0, port 1, no parameter
        // A row takes nine bytes: six of call, then SSID, port and parameter. Row 0 starts at 120
        // with "QA1AB ", row 18 at 120 + 162 = 282 with "QS1AB ". The length 7 keeps the NULs
        // inside the literal, and the calls are upper case although the file gives them in lower
        // case.
        test::put(b, 120 + 9 * row,
                  std::string("Q") + static_cast<char>('A' + row) + std::string("1AB \0\x01\0", 7));
    }
    return image_of(b);
}

// The escape \xBF ends only because M is no hexadecimal digit; a first word starting with A to F
// would be drawn into it. The mark stands directly before MYCALL, and the file is run as B.PAR, so
// an image with the call QX7ABC instead of B shows that the first line was understood.
const std::string kBomFile = "\xEF\xBB\xBFMYCALL qx7abc 0 7\n" + std::string(kCleanFile);

std::string bom_image() {
    BlockBytes b = clean_block(std::string_view("QX7ABC\0", 7)); // MYCALL qx7abc
    b[8] = 0, b[9] = 7;                                          // SSIDs 0-7
    return image_of(b);
}

// A path of more than PATH_MAX bytes that leads, through "./" steps, to name.
std::string past_path_max(const std::string& name) {
    std::string path;
    // Each step adds two characters, so the loop stops at 4,098 and the result is longer than
    // 4,096 whatever the name. Linux refuses such a path with ENAMETOOLONG when it is handed over
    // whole, though it leads to the same place as the bare name.
    while (path.size() <= 4096) {
        path += "./";
    }
    return path + name;
}

// An image made with programs that look like an operator's own, and the programs that
// --extract must give back from it, byte for byte.
struct ExtractableImage {
    std::string image;
    std::map<std::string, std::string> programs; // by file name
};

// The image and the expected programs must come from the same set, so set is kept after the
// compile and its contents become the expected files.
ExtractableImage extractable_image() {
    ScratchDir compile;
    const test::ProgramSet set = {test::look_real(PayloadId::ax25_card_program),
                                  test::look_real(PayloadId::terminal_card_program),
                                  test::look_real(PayloadId::normal_image)};
    ExtractableImage made{test::image_made_with(compile,
                                                "MYCALL qx1abc 0 9\nSPEED 8\nMODE 1 1200 d\n"
                                                "PARMS s 5 1\nTERMINAL 1\nEND\n",
                                                false, set),
                          {}};
    // The master as supplied, but for the checksum that the image carries in its slot.
    std::string master = set.master;
    // The slot lies at kChecksumSlot within the master, but at kMaster + kChecksumSlot within the
    // image. The two bytes are copied from there, so that the expected NormalImage.bin agrees with
    // what the image really carries.
    master.replace(test::kChecksumSlot, 2,
                   made.image.substr(test::kMaster + test::kChecksumSlot, 2));
    made.programs = {{"Ax25CardProgram.bin", set.ax25},
                     {"TerminalCardProgram.bin", set.terminal},
                     {"NormalImage.bin", master}};
    return made;
}

// What a directory of extracted programs holds, as entries below it.
void add_programs(std::map<std::string, Held>& after, const std::string& directory,
                  const ExtractableImage& made) {
    // Only the last directory is added. A case whose path has parents that the run creates, such
    // as a.d/b/progs, must list those itself.
    after[directory] = directory_held();
    for (const auto& [name, bytes] : made.programs) {
        after[directory + "/" + name] = bytes_held(bytes);
    }
}

struct HostileCase {
    const char* what;
    // Made in the order given, so a directory must come before the files in it, as "nodes.d/" does
    // before "nodes.d/qx7abc.par". The content beside a name ending in a slash is ignored.
    std::vector<std::pair<std::string, std::string>> files; // written first; "x/" makes a directory
    std::string script;                                     // bash, in the scratch directory
    // The status of bash, hence of the script's last command. Where a script goes on after the
    // program, it saves the program's own status with "echo $? > status", and the table expects 0
    // here and "1\n" or "2\n" in that file.
    int exit_status;
    // Includes the input files and whatever the script itself writes, such as status or dev.txt;
    // an entry left out here fails the case.
    std::map<std::string, Held> after; // every entry of the directory tree afterwards
    // Set for scripts that use unshare, mknod or chown to another user; without root the case is
    // passed over.
    bool needs_root = false;
};

std::vector<HostileCase> hostile_cases() {
    const std::string image = clean_image(std::string_view("NODE  \0", 7));
    const std::string par = kCleanFile;
    const std::string long_parameter = past_path_max("NODE.PAR");
    const std::string long_stem = past_path_max("NODE");
    // Some scripts depend on their exact form. With exec the program replaces bash and inherits
    // the closed descriptors. The tmpfs on /dev exists only in the namespace made by unshare, so
    // its listing is copied to dev.txt before that ends. "wait $!" lets the cat of the process
    // substitution finish before the files are compared. chown stands before chmod because
    // changing the owner can clear set-ID bits.
    std::vector<HostileCase> cases = {
        {"closed standard descriptors and a flood of warnings",
         {{"W.PAR", kFloodFile}},
         "exec \"$REZED\" -y W.PAR 0<&- 1>&- 2>&-",
         0,
         {{"W.PAR", bytes(kFloodFile)},
          {"W.BIN", bytes(flood_image())},
          {"W.LST", list_report("W.PAR")}}},
        {"a second name past PATH_MAX that leads to the parameter file",
         {{"NODE.PAR", par}},
         "\"$REZED\" -y NODE.PAR '" + long_parameter + "'",
         1,
         {{"NODE.PAR", bytes(par)}}},
        {"a list file past PATH_MAX that would be the parameter file",
         {{"NODE.LST", par}},
         "\"$REZED\" -y NODE.LST '" + long_stem + "'",
         1,
         {{"NODE.LST", bytes(par)}}},
        {"standard output onto the list file",
         {{"NODE.PAR", par}},
         "\"$REZED\" -q NODE.PAR - > NODE.LST",
         1,
         {{"NODE.PAR", bytes(par)}, {"NODE.LST", bytes("")}}},
        {"standard output appended to the parameter file",
         {{"NODE.PAR", par}},
         "\"$REZED\" -q NODE.PAR - >> NODE.PAR",
         1,
         {{"NODE.PAR", bytes(par)}}},
        {"standard output into a regular file of its own",
         {{"NODE.PAR", par}},
         "\"$REZED\" -q NODE.PAR - > OUT.IMG",
         0,
         {{"NODE.PAR", bytes(par)},
          {"OUT.IMG", bytes(image)},
          {"NODE.LST", list_report("NODE.PAR")}}},
        {"a directory with a dot",
         {{"nodes.d/", ""}, {"nodes.d/qx7abc.par", par}},
         "\"$REZED\" nodes.d/qx7abc.par",
         0,
         {{"nodes.d", directory()},
          {"nodes.d/qx7abc.par", bytes(par)},
          {"nodes.d/QX7ABC.BIN", bytes(clean_image(std::string_view("QX7ABC\0", 7)))},
          {"nodes.d/QX7ABC.LST", list_report("NODES.D/QX7ABC.PAR")}}},
        {"a binary named into a directory with a dot: its list file goes beside it",
         {{"nodes.d/", ""}, {"nodes.d/qx7abc.par", par}, {"NODES.LST", "another node's"}},
         "\"$REZED\" -y nodes.d/qx7abc.par nodes.d/QX7ABC.BIN",
         0,
         {{"nodes.d", directory()},
          {"nodes.d/qx7abc.par", bytes(par)},
          {"NODES.LST", bytes("another node's")},
          {"nodes.d/QX7ABC.BIN", bytes(clean_image(std::string_view("QX7ABC\0", 7)))},
          {"nodes.d/QX7ABC.LST", list_report("NODES.D/QX7ABC.PAR")}}},
        {"a Makefile's target is created as it names it",
         {{"qx7abc.par", par}},
         "\"$REZED\" qx7abc.par qx7abc.bin",
         0,
         {{"qx7abc.par", bytes(par)},
          {"qx7abc.bin", bytes(clean_image(std::string_view("QX7ABC\0", 7)))},
          {"QX7ABC.LST", list_report("QX7ABC.PAR")}}},
        {"a typed name finds the upper-case file it names",
         {{"qx7abc.par", par}, {"QX7ABC.BIN", "old"}},
         "\"$REZED\" -y qx7abc.par qx7abc.bin",
         0,
         {{"qx7abc.par", bytes(par)},
          {"QX7ABC.BIN", bytes(clean_image(std::string_view("QX7ABC\0", 7)))},
          {"QX7ABC.LST", list_report("QX7ABC.PAR")}}},
        {"an unplugged programmer in /dev",
         {{"NODE.PAR", par}},
         "unshare -m bash -c 'mount -t tmpfs none /dev && \"$REZED\" -y NODE.PAR "
         "/dev/ttyUSB97; echo $? > status; ls -A /dev > dev.txt'",
         0,
         {{"NODE.PAR", bytes(par)}, {"status", bytes("1\n")}, {"dev.txt", bytes("")}},
         true},
        {"a regular file in /dev is no output",
         {{"NODE.PAR", par}},
         "unshare -m bash -c 'mount -t tmpfs none /dev && echo old > /dev/node.img && "
         "\"$REZED\" -y NODE.PAR /dev/node.img; echo $? > status; ls -A /dev > dev.txt; "
         "cat /dev/node.img >> dev.txt'",
         0,
         {{"NODE.PAR", bytes(par)},
          {"status", bytes("1\n")},
          {"dev.txt", bytes("node.img\nold\n")}},
         true},
        {"a parameter file read through /dev/stdin",
         {{"NODE.PAR", par}},
         "unshare -m bash -c 'mount -t tmpfs none /dev && ln -s /proc/self/fd/0 /dev/stdin && "
         "\"$REZED\" /dev/stdin < NODE.PAR; echo $? > status; ls -A /dev > dev.txt'",
         0,
         {{"NODE.PAR", bytes(par)}, {"status", bytes("1\n")}, {"dev.txt", bytes("stdin\n")}},
         true},
        {"/dev/stdout into a pipe",
         {{"NODE.PAR", par}},
         "set -o pipefail; \"$REZED\" -q NODE.PAR /dev/stdout | cat > piped.img",
         0,
         {{"NODE.PAR", bytes(par)},
          {"piped.img", bytes(image)},
          {"NODE.LST", list_report("NODE.PAR")}}},
        {"a process substitution",
         {{"NODE.PAR", par}},
         "\"$REZED\" -q NODE.PAR >(cat > substituted.img) && wait $!",
         0,
         {{"NODE.PAR", bytes(par)},
          {"substituted.img", bytes(image)},
          {"NODE.LST", list_report("NODE.PAR")}}},
        {"a descriptor the shell opened",
         {{"NODE.PAR", par}},
         "\"$REZED\" -q NODE.PAR /dev/fd/3 3> fd3.img",
         0,
         {{"NODE.PAR", bytes(par)},
          {"fd3.img", bytes(image)},
          {"NODE.LST", list_report("NODE.PAR")}}},
        {"root replacing another user's set-ID file",
         {{"NODE.PAR", par}, {"NODE.BIN", "old"}},
         "chown 65534:65534 NODE.BIN && chmod 07777 NODE.BIN && \"$REZED\" -y NODE.PAR && "
         "stat -c '%a %u %g' NODE.BIN > mode.txt",
         0,
         {{"NODE.PAR", bytes(par)},
          {"NODE.BIN", bytes(image)},
          {"NODE.LST", list_report("NODE.PAR")},
          {"mode.txt", bytes("777 65534 65534\n")}},
         true},
        {"a device named like the list file in another directory",
         {{"NODE.PAR", par}, {"sub/", ""}},
         "mknod sub/NODE.LST c 1 3 && \"$REZED\" -q NODE.PAR sub/NODE.LST && rm sub/NODE.LST",
         0,
         {{"NODE.PAR", bytes(par)}, {"sub", directory()}, {"NODE.LST", list_report("NODE.PAR")}},
         true},
        {"a byte-order mark in front of the first line",
         {{"B.PAR", kBomFile}},
         "\"$REZED\" B.PAR",
         0,
         {{"B.PAR", bytes(kBomFile)},
          {"B.BIN", bytes(bom_image())},
          {"B.LST", list_report("B.PAR")}}},
        {"a byte-order mark read by rezed-net",
         {{"B.PAR", kBomFile}},
         "\"$REZED_NET\" B.PAR 2> net.txt",
         0,
         {{"B.PAR", bytes(kBomFile)},
          {"net.txt", bytes("B.PAR:1: note: QX7ABC 0-7 has no link to or from any node\n"
                            "rezed-net: 1 node, 0 links; 0 errors, 0 warnings, 1 note\n")}}},
    };
    // Made once and shared by the extraction cases below, each of which starts from this image as
    // IMG.BIN.
    const ExtractableImage made = extractable_image();
    HostileCase closed{"rezed-inspect --extract with closed standard descriptors",
                       {{"IMG.BIN", made.image}},
                       "exec \"$REZED_INSPECT\" --extract out IMG.BIN 0<&- 1>&- 2>&-",
                       0,
                       {{"IMG.BIN", bytes(made.image)}}};
    add_programs(closed.after, "out", made);
    cases.push_back(closed);
    // The programs are expected below plain "out", which already exists and to which the "./"
    // steps lead.
    HostileCase long_name{"rezed-inspect --extract into a name past PATH_MAX",
                          {{"IMG.BIN", made.image}, {"out/", ""}},
                          "\"$REZED_INSPECT\" --extract '" + past_path_max("out") +
                              "' IMG.BIN > /dev/null",
                          0,
                          {{"IMG.BIN", bytes(made.image)}}};
    add_programs(long_name.after, "out", made);
    cases.push_back(long_name);
    // Writes to /dev/full fail with ENOSPC. Only the image is expected afterwards, so neither the
    // programs nor the directory out may remain when the report is lost.
    cases.push_back({"rezed-inspect --extract whose report cannot be written",
                     {{"IMG.BIN", made.image}},
                     "\"$REZED_INSPECT\" --extract out IMG.BIN > /dev/full",
                     2,
                     {{"IMG.BIN", bytes(made.image)}}});
    HostileCase deep{
        "rezed-inspect --extract below directories that are missing",
        {{"IMG.BIN", made.image}},
        "\"$REZED_INSPECT\" --extract a.d/b/progs IMG.BIN > /dev/null",
        0,
        {{"IMG.BIN", bytes(made.image)}, {"a.d", directory()}, {"a.d/b", directory()}}};
    add_programs(deep.after, "a.d/b/progs", made);
    cases.push_back(deep);
    // The path leads to IMG.BIN, a regular file. The image must keep its bytes, and the message
    // repeats the path as typed, with all its "./" steps.
    cases.push_back(
        {"rezed-inspect --extract onto the image itself, past PATH_MAX",
         {{"IMG.BIN", made.image}},
         "\"$REZED_INSPECT\" --extract '" + past_path_max("IMG.BIN") + "' IMG.BIN > report.txt",
         2,
         {{"IMG.BIN", bytes(made.image)},
          {"report.txt", bytes(past_path_max("IMG.BIN") + " exists and is no directory: nothing "
                                                          "extracted\n")}}});
    // The -h makes chown change the link itself instead of the directory it points to. No entry
    // below victim is listed, so the case fails if the extraction follows the link and creates
    // victim/new.
    cases.push_back({"rezed-inspect --extract through another user's link in a sticky directory",
                     {{"IMG.BIN", made.image}, {"victim/", ""}},
                     "mkdir -m 1777 sticky && ln -s ../victim sticky/progs && "
                     "chown -h 65534:65534 sticky/progs && "
                     "\"$REZED_INSPECT\" --extract sticky/progs/new IMG.BIN > report.txt",
                     2,
                     {{"IMG.BIN", bytes(made.image)},
                      {"victim", directory()},
                      {"sticky", directory()},
                      {"sticky/progs", link_to("../victim")},
                      {"report.txt", bytes("cannot write sticky/progs/new\n")}},
                     true});
    cases.push_back({"rezed-inspect --extract into /dev",
                     {{"IMG.BIN", made.image}},
                     "unshare -m bash -c 'mount -t tmpfs none /dev && \"$REZED_INSPECT\" --extract "
                     "/dev/progs IMG.BIN > report.txt; echo $? > status; ls -A /dev > dev.txt'",
                     0,
                     {{"IMG.BIN", bytes(made.image)},
                      {"report.txt", bytes("cannot write /dev/progs\n")},
                      {"status", bytes("2\n")},
                      {"dev.txt", bytes("")}},
                     true});
    // Mode 705 is not what a newly made directory would normally get, so stat shows whether the
    // owner and mode of the existing directory survived.
    HostileCase owned{"root extracting into another user's empty directory",
                      {{"IMG.BIN", made.image}, {"out/", ""}},
                      "chown 65534:65534 out && chmod 705 out && "
                      "\"$REZED_INSPECT\" --extract out IMG.BIN > /dev/null && "
                      "stat -c '%a %u %g' out > mode.txt",
                      0,
                      {{"IMG.BIN", bytes(made.image)}, {"mode.txt", bytes("705 65534 65534\n")}},
                      true};
    add_programs(owned.after, "out", made);
    cases.push_back(owned);
    // In contrast to the earlier case with a lost report, out was there before the run: it must
    // stay, empty and with its owner and mode. The semicolon after the program lets the script go
    // on to record the failure.
    cases.push_back({"root's extraction into another user's empty directory, report lost",
                     {{"IMG.BIN", made.image}, {"out/", ""}},
                     "chown 65534:65534 out && chmod 705 out && "
                     "\"$REZED_INSPECT\" --extract out IMG.BIN > /dev/full; "
                     "echo $? > status; stat -c '%a %u %g' out > mode.txt",
                     0,
                     {{"IMG.BIN", bytes(made.image)},
                      {"out", directory()},
                      {"status", bytes("2\n")},
                      {"mode.txt", bytes("705 65534 65534\n")}},
                     true});
#ifdef REZED_NET_HAS_MAP
    cases.push_back(
        {"a map past PATH_MAX that leads to a file to check",
         {{"NODE.PAR", par}},
         "\"$REZED_NET\" --map-format svg --map '" + long_parameter + "' NODE.PAR 2> net.txt",
         2,
         {{"NODE.PAR", bytes(par)},
          {"net.txt", bytes("rezed-net: the map " + long_parameter +
                            " would replace a file given to check\n")}}});
    // The two names differ as text and meet only once the link is followed. The message names the
    // map as typed, and both the link and its target must be unchanged.
    cases.push_back({"a map onto a file to check that was given through a link",
                     {{"NODE.PAR", par}},
                     "ln -s NODE.PAR LINK.PAR && "
                     "\"$REZED_NET\" --map-format svg --map NODE.PAR LINK.PAR 2> net.txt",
                     2,
                     {{"NODE.PAR", bytes(par)},
                      {"LINK.PAR", link_to("NODE.PAR")},
                      {"net.txt", bytes("rezed-net: the map NODE.PAR would replace a file given "
                                        "to check\n")}}});
#endif
    return cases;
}

// Every entry below root, by its path relative to root.
std::map<std::string, std::filesystem::file_status> entries_below(const std::string& root) {
    std::map<std::string, std::filesystem::file_status> entries;
    // The iterator does not follow links to directories by default, so sticky/progs counts as one
    // entry and nothing is listed through it.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        entries[entry.path().lexically_relative(root).string()] = entry.symlink_status();
    }
    return entries;
}

// A failed ASSERT returns from this function only, so the caller goes on to check the remaining
// entries of the case.
void expect_held(const ScratchDir& dir, const std::string& name, const Held& held,
                 const std::string& context) {
    if (held.kind == Held::Kind::directory) {
        // symlink_status looks at the entry itself, so a link that leads to a directory does not
        // pass for one.
        EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::symlink_status(dir.file(name))))
            << context << ": " << name;
        return;
    }
    if (held.kind == Held::Kind::link) {
        ASSERT_TRUE(std::filesystem::is_symlink(dir.file(name))) << context << ": " << name;
        EXPECT_EQ(std::filesystem::read_symlink(dir.file(name)).string(), held.content)
            << context << ": " << name;
        return;
    }
    // is_regular_file follows links, so link entries have to be dealt with before this point:
    // sticky/progs, which leads to a directory, would fail here.
    ASSERT_TRUE(std::filesystem::is_regular_file(dir.file(name))) << context << ": " << name;
    const std::optional<std::string> content = dir.read_file(name);
    switch (held.kind) {
    case Held::Kind::directory:
    case Held::Kind::link:
        return;
    case Held::Kind::bytes:
        ASSERT_TRUE(content) << context << ": " << name;
        EXPECT_EQ(content->size(), held.content.size()) << context << ": " << name;
        // Compared inside EXPECT_TRUE so that a mismatch does not print two binary images; the
        // size check before it gives the first hint of what differs.
        EXPECT_TRUE(*content == held.content) << context << ": " << name << " differs";
        return;
    case Held::Kind::list_report:
        ASSERT_TRUE(content) << context << ": " << name;
        // A report is checked at three places and not as a whole: its first line, the parameter
        // file line and its last line.
        EXPECT_TRUE(content->starts_with("***** KIVO/Koravel V3.3f Configuration *****\r\n"))
            << context << ": " << name;
        // The line breaks on both sides make this match a whole line. The expected name is the
        // path in upper case, as in NODES.D/QX7ABC.PAR for nodes.d/qx7abc.par.
        EXPECT_NE(content->find("\r\nParameter File: " + held.content + "\r\n"), std::string::npos)
            << context << ": " << name;
        // Being the end of the text, this line also shows that the report was written out
        // completely.
        EXPECT_TRUE(content->ends_with("\r\nBinary Outputs:  0000 0000 0000 0000\r\n"))
            << context << ": " << name;
        return;
    }
}

TEST(HostileCases, EachLeavesExactlyWhatItShould) {
    for (const HostileCase& c : hostile_cases()) {
        if (c.needs_root && geteuid() != 0) {
            continue; // the facility (a mount namespace, another user) is root's
        }
        ScratchDir dir;
        for (const auto& [name, content] : c.files) {
            ASSERT_TRUE(name.ends_with('/') ? dir.make_dir(name) : dir.write_file(name, content))
                << c.what;
        }
        // The script runs inside the scratch directory, so its relative names land where
        // entries_below looks, and it finds the programs through the three variables.
        const ProcessResult result =
            run_process({"/bin/bash", "-c", c.script},
                        {.working_dir = dir.path(),
                         .extra_env = {std::string("REZED=") + REZED_EXE,
                                       std::string("REZED_INSPECT=") + REZED_INSPECT_EXE,
                                       std::string("REZED_NET=") + REZED_NET_EXE}});
        // An EXPECT, so a wrong status still lets the check of the directory run.
        EXPECT_EQ(result.exit_status, c.exit_status) << c.what << "\n" << result.stderr_text;
        std::vector<std::string> found;
        for (const auto& [name, status] : entries_below(dir.path())) {
            found.push_back(name);
        }
        std::vector<std::string> expected;
        for (const auto& [name, held] : c.after) {
            expected.push_back(name);
            expect_held(dir, name, held, c.what);
        }
        // Both lists come from maps keyed by name and are therefore in the same order, so they can
        // be compared without sorting. A missing entry fails here as well as a surplus one.
        EXPECT_EQ(found, expected) << c.what; // and no stray file
    }
}

} // namespace
} // namespace rezed
