// Ends through std::terminate in the way its argument names, for the test of the ending message
// that the rezed with its own copy of the C++ runtime prints.
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const char* how = argc > 1 ? argv[1] : "";
    if (std::strcmp(how, "length") == 0) {
        std::vector<int> numbers;
        numbers.reserve(numbers.max_size() + 1);
    } else if (std::strcmp(how, "range") == 0) {
        const std::string empty;
        return empty.at(3);
    } else if (std::strcmp(how, "memory") == 0) {
        throw std::bad_alloc();
    }
    std::terminate();
}
