#include "compiler/reporters.h"

#include "compiler/decimal_text.h"

#include <cstdint>
#include <cstring>

namespace rezed {

namespace {

// The line number counts from 1 and never goes below it: both forms show it unsigned.
std::uint64_t shown_line_number(const CompileState& state) {
    return static_cast<std::uint64_t>(state.line_number);
}

// "\nLine %3d: ", the kind and the message, written straight into the compiler's buffer.
template <std::size_t KindSize>
void report(CompileState& state, const char (&kind)[KindSize], std::string_view message) {
    constexpr std::size_t kind_length = KindSize - 1;
    constexpr std::size_t head_room = LineLabel::kRoom + kind_length;
    if (message.size() > DiagnosticBuffer::kCapacity - head_room) {
        char head[head_room];
        const std::size_t label = state.line_label.write(head, shown_line_number(state));
        std::memcpy(head + label, kind, kind_length);
        state.diagnostics.append({head, label + kind_length});
        state.diagnostics.append(message);
        return;
    }
    char* out = state.diagnostics.room(head_room + message.size());
    out += state.line_label.write(out, shown_line_number(state));
    std::memcpy(out, kind, kind_length);
    out += kind_length;
    std::memcpy(out, message.data(), message.size());
    state.diagnostics.take(out + message.size());
}

// "\nPATH:N: kind: message", the form editors jump to.
void print_located(CompileState& state, std::string_view kind, std::string_view message) {
    DiagnosticBuffer& out = state.diagnostics;
    out.append("\n");
    out.append(state.diagnostic_path);
    char number[1 + kMaxDecimalDigits] = ":";
    const char* end = write_decimal(number + 1, shown_line_number(state), 1);
    out.append({number, static_cast<std::size_t>(end - number)});
    out.append(": ");
    out.append(kind);
    out.append(": ");
    out.append(message);
}

} // namespace

void line_error(CompileState& state, std::string_view message) {
    if (state.diagnostic_path != nullptr) {
        print_located(state, "error", message);
    } else {
        report(state, "", message);
    }
    ++state.error_count;
}

void line_warning(CompileState& state, std::string_view message) {
    if (state.diagnostic_path != nullptr) {
        print_located(state, "warning", message);
    } else {
        report(state, "warning: ", message);
    }
    ++state.warning_count;
}

void syntax_error(CompileState& state) {
    line_error(state, "syntax error");
}

void range_error(CompileState& state) {
    line_error(state, "parameter out of range");
}

} // namespace rezed
