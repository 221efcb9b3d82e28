#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pagora {

// The viewer's command line: avr-pagora [--controller NAME] [FILE]. Qt's own options
// (-platform, -style, ...) are passed over, with their values, for the application object to
// take. Parsed before any window or display exists, so that --help, --version and a usage
// error need none.
struct ViewerArguments {
    std::optional<std::string> File;
    std::optional<std::string> Controller;
    bool Help = false;
    bool Version = false;
    // Why the command line is wrong; empty when it is not.
    std::string Error;
};

// Reads the arguments after the program's name.
ViewerArguments ParseViewerArguments(const std::vector<std::string>& arguments);

// The catalogue's spelling of a controller named in any letter case ("ATmega328p" for
// "atmega328P"), which the chooser lists; nothing for a name that no part, or several, bear.
std::optional<std::string> ControllerNamed(const std::string& name);

// What --help prints.
std::string ViewerHelpText();

// The exit status of a usage error.
inline constexpr int kViewerUsage = 64;

} // namespace pagora
