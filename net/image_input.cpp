/*
 * Checks that the load records of an image's card programs hold together, and fills a node from
 * its configuration block, read according to the identified master.
 */
#include "net/image_input.h"

#include "image/binary_image_file.h"
#include "image/master_identification.h"
#include "payload/payload_checks.h"

namespace rezed {

std::optional<std::string> image_fault(const BinaryImage& image) {
    for (const PayloadId id : {PayloadId::ax25_card_program, PayloadId::terminal_card_program}) {
        if (std::optional<PayloadFinding> fault = check_card_chain(card_program_of(image, id))) {
            // check_card_chain counts from the start of the card program; adding the program's own
            // offset gives the position within the whole image.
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
