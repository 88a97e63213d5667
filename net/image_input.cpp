#include "net/image_input.h"

#include "inspect/binary_image_file.h"
#include "inspect/master_identification.h"
#include "tools/payload_checks.h"

namespace rezed {

std::optional<std::vector<std::uint8_t>> read_start_of_file(const std::string& path,
                                                            std::size_t limit) {
    return read_file_start(path, limit);
}

std::optional<std::string> image_fault(const BinaryImage& image) {
    for (const PayloadId id : {PayloadId::ax25_card_program, PayloadId::terminal_card_program}) {
        if (std::optional<PayloadFinding> fault = check_card_chain(card_program_of(image, id))) {
            fault->offset += card_program_offset(id);
            return std::string(payload_shape(id).name) + ": " + describe_finding(*fault);
        }
    }
    return std::nullopt;
}

void take_image(Node& node, const BinaryImage& image) {
    const MasterIdentity master = identify_master(master_of(image));
    BlockCopy block(image);
    take_block(node, block.view(), master.layout == MasterVariant::solo);
}

} // namespace rezed
