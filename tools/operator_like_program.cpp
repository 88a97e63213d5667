#include "tools/operator_like_program.h"

#include "platform/byte_order.h"

#include <algorithm>

namespace rezed {

namespace {

// The marker may lie in a record's data: each record's sum is computed afresh.
void make_record_sums_right(std::vector<std::uint8_t>& program) {
    std::size_t at = 0;
    while (at + kRecordDataOffset <= program.size()) {
        const LoadRecordView record{program.data() + at};
        // A record without data ends the walk, as does one that would run past the end, so no sum
        // is written outside the buffer.
        if (record.data_size() == 0 || at + record.record_size() > program.size()) {
            return;
        }
        store_be16(program.data() + at + kRecordDataOffset + record.data_size(),
                   load_record_sum(record.data()));
        at += record.record_size();
    }
}

} // namespace

std::vector<std::uint8_t> operator_like_program(const PayloadShape& shape,
                                                std::vector<std::uint8_t> stand_in,
                                                std::string_view text) {
    const auto marker =
        std::search(stand_in.begin(), stand_in.end(), kStandInMarker.begin(), kStandInMarker.end());
    if (marker == stand_in.end() || text.size() != kStandInMarker.size()) {
        return stand_in;
    }
    // Equal lengths, checked above, keep every later byte at its offset.
    std::copy(text.begin(), text.end(), marker);
    if (shape.kind == PayloadKind::card_program) {
        make_record_sums_right(stand_in);
    }
    return stand_in;
}

} // namespace rezed
