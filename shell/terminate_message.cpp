// The ending message of the C++ runtime, for the programs that carry the runtime inside them.
// The runtime's own version of this function names the exception's type through a demangler
// that would be a fifth of the file rezed's every start has to check, and nothing else in the
// programs needs one.
// This version prints the same text: the types that the standard library throws are named from
// a table, any other type by its name as the compiler encoded it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <exception>
#include <typeinfo>

namespace {

struct ShownType {
    const char* encoded;
    const char* shown;
};

// The exceptions that the standard library's containers, strings and allocation can throw.
constexpr ShownType kStandardExceptions[] = {
    {"St9bad_alloc", "std::bad_alloc"},
    {"St20bad_array_new_length", "std::bad_array_new_length"},
    {"St12length_error", "std::length_error"},
    {"St12out_of_range", "std::out_of_range"},
    {"St16invalid_argument", "std::invalid_argument"},
    {"St11logic_error", "std::logic_error"},
    {"St11range_error", "std::range_error"},
    {"St14overflow_error", "std::overflow_error"},
    {"St13runtime_error", "std::runtime_error"},
    {"St9exception", "std::exception"},
};

const char* shown_name(const char* encoded) {
    // A pointer type's name carries a leading '*' that names nothing.
    if (encoded[0] == '*') {
        ++encoded;
    }
    for (const ShownType& type : kStandardExceptions) {
        if (std::strcmp(type.encoded, encoded) == 0) {
            return type.shown;
        }
    }
    return encoded;
}

bool terminating = false;

} // namespace

namespace __gnu_cxx {

// Called by std::terminate: names the exception that ended the run, if any, and aborts.
void __verbose_terminate_handler() {
    if (terminating) {
        std::fputs("terminate called recursively\n", stderr);
        std::abort();
    }
    terminating = true;
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (type == nullptr) {
        std::fputs("terminate called without an active exception\n", stderr);
        std::abort();
    }
    std::fputs("terminate called after throwing an instance of '", stderr);
    std::fputs(shown_name(type->name()), stderr);
    std::fputs("'\n", stderr);
    try {
        throw;
    } catch (const std::exception& exception) {
        std::fputs("  what():  ", stderr);
        std::fputs(exception.what(), stderr);
        std::fputs("\n", stderr);
    } catch (...) {
    }
    std::abort();
}

} // namespace __gnu_cxx
