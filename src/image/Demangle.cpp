#include "Demangle.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace pagora {

std::string Demangle(std::string_view name) {
    // Only names of the Itanium C++ ABI's form, which avr-g++ writes, are read, by the C++
    // runtime's own reader (abi::__cxa_demangle).
    if (!name.starts_with("_Z")) {
        return std::string(name);
    }
    const std::string mangled(name);
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> plain(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), &std::free);
    return status == 0 && plain ? std::string(plain.get()) : mangled;
}

} // namespace pagora
