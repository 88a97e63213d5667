#include "compiler/reporters.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace rezed {

namespace {

// The line number counts from 1 and never goes below it: both forms show it unsigned.
std::uint64_t shown_line_number(const CompileState& state) {
    return static_cast<std::uint64_t>(state.line_number);
}

// Copies text to out; gives the end of the copy.
char* copy(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// Puts one diagnostic into the compiler's buffer through write(out), which writes at most room
// bytes at out and gives their end: straight into the buffer, or aside when longer than it.
template <typename Write> void put(CompileState& state, std::size_t room, const Write& write) {
    if (room <= DiagnosticBuffer::kCapacity) {
        state.diagnostics.take(write(state.diagnostics.room(room)));
        return;
    }
    std::string text(room, '\0');
    const char* end = write(text.data());
    state.diagnostics.append({text.data(), static_cast<std::size_t>(end - text.data())});
}

// "\nLine %3d: ", the kind ("" or "warning: ") and the message. The kind's length is known
// where it is copied, so that the copy takes no call.
template <std::size_t KindSize>
void report(CompileState& state, const char (&kind_text)[KindSize], std::string_view message) {
    const std::string_view kind(kind_text, KindSize - 1);
    put(state, LineLabel::kRoom + kind.size() + message.size(), [&](char* out) {
        out += state.line_label.write(out, shown_line_number(state));
        return copy(copy(out, kind), message);
    });
}

// "\nPATH:N: kind: message", the form editors jump to.
template <std::size_t KindSize>
void report_located(CompileState& state, const char (&kind_text)[KindSize],
                    std::string_view message) {
    const std::string_view kind(kind_text, KindSize - 1);
    const std::string_view path = state.diagnostic_path;
    put(state, 1 + path.size() + LineLabel::kRoom + kind.size() + 2 + message.size(),
        [&](char* out) {
            *out++ = '\n';
            out = copy(out, path);
            out += state.located_label.write(out, shown_line_number(state));
            return copy(copy(copy(out, kind), ": "), message);
        });
}

} // namespace

void line_error(CompileState& state, std::string_view message) {
    if (state.diagnostic_path != nullptr) {
        report_located(state, "error", message);
    } else {
        report(state, "", message);
    }
    ++state.error_count;
}

void line_warning(CompileState& state, std::string_view message) {
    if (state.diagnostic_path != nullptr) {
        report_located(state, "warning", message);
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
