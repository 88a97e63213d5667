// Fuzz target for reading images back: any byte string is compiled as a parameter file, and when
// it compiles without an error, the image that rezed would write is read back by the inspector's
// checks and parameter-file recovery. An image the compiler wrote must pass every check, and
// the parameter file recovered from it must give the same image again. A byte string that does
// not compile becomes the configuration block and mode table of an image instead, as a damaged
// EPROM could hold them, which the inspector must read without a fault.
#include "fuzz/compiled_image.h"
#include "fuzz/fuzz_property.h"
#include "image/binary_image.h"
#include "image/binary_image_file.h"
#include "image/image_checks.h"
#include "image/list_report.h"
#include "image/master_identification.h"
#include "inspect/parameter_file_writer.h"
#include "inspect/program_extraction.h"
#include "inspect/recovered_file_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace rezed {
namespace {

void read_back(const BinaryImage& image) {
    const MasterIdentity master = identify_master(master_of(image));
    require(master.built_in != MasterVariant::unknown, "the master is one this build carries");
    const std::vector<CheckFinding> findings = check_image(image, master);
    for (const CheckFinding& f : findings) {
        require(f.status != CheckStatus::failed, "a compiled image passes every check",
                f.region + ": expected " + f.expected + ", found " + f.found);
    }
    plan_extraction(image, master, findings);

    BlockCopy block(image);
    const ChannelModeTable table = channel_mode_table_of(image);
    const RecoveredParameterFile recovered = recover_parameter_file(
        ListSource{block.view(), table, master.layout == MasterVariant::solo});
    render_parameter_file(recovered, {});
    std::string reasons;
    for (const std::string& reason : recovered.unreproducible) {
        reasons += reason + "; ";
    }
    require(recovered.unreproducible.empty(), "a compiled configuration can be recovered", reasons);
    const std::string difference = compare_recovered_image(recovered, image);
    require(difference.empty(), "the recovered file gives the image again", difference);
}

void read_back_damaged(const std::uint8_t* data, std::size_t size) {
    static const std::unique_ptr<BinaryImage> intact =
        compiled_image("SPEED 8\nMODE 1 1200\nPARMS s 0 1\nEND\n");
    auto image = std::make_unique<BinaryImage>(*intact);
    const std::size_t block_bytes = std::min(size, kConfigBlockSize);
    std::copy(data, data + block_bytes, image->begin() + binary_offset::master_image);
    const std::size_t table_bytes = std::min(size - block_bytes, kChannelCount);
    std::copy(data + block_bytes, data + block_bytes + table_bytes,
              image->begin() + binary_offset::channel_mode_table);

    const MasterIdentity master = identify_master(master_of(*image));
    const std::vector<CheckFinding> findings = check_image(*image, master);
    render_findings(findings);
    plan_extraction(*image, master, findings);
    BlockCopy block(*image);
    const ChannelModeTable table = channel_mode_table_of(*image);
    const ListSource source{block.view(), table, master.layout == MasterVariant::solo};
    render_list_report(source, "Image File: FUZZ.BIN\n\n");
    render_parameter_file(recover_parameter_file(source), {});
}

} // namespace
} // namespace rezed

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto image = rezed::compiled_image(text)) {
        rezed::read_back(*image);
    } else {
        rezed::read_back_damaged(data, size);
    }
    return 0;
}
