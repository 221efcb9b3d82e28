#pragma once

#include <string>
#include <string_view>

namespace pagora {

// A C++ symbol's name as its source writes it ("_ZN5motor7Stepper4stepEv" reads
// "motor::Stepper::step()"); any other name, a C function's or one that is no valid mangled
// name, as it is.
std::string Demangle(std::string_view name);

} // namespace pagora
