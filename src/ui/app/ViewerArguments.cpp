#include "ui/app/ViewerArguments.h"

#include "devices/ControllerList.h"
#include "devices/TMikrocontroller.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace pagora {

namespace {

// Qt's own options that take a value in the next argument (QGuiApplication and the xcb
// platform); every other single-dash option of Qt's stands alone.
constexpr std::array<std::string_view, 17> kQtOptionsWithValue = {
    "-platform",    "-platformpluginpath", "-platformtheme", "-plugin", "-qwindowgeometry",
    "-qwindowicon", "-qwindowtitle",       "-session",       "-style",  "-stylesheet",
    "-display",     "-geometry",           "-title",         "-name",   "-visual",
    "-fontengine",  "-qmljsdebugger"};
constexpr std::array<std::string_view, 8> kQtOptionsAlone = {
    "-reverse", "-widgetcount", "-nograb", "-dograb", "-sync", "-ncols", "-cmap", "-testability"};

bool Contains(const auto& list, std::string_view word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

// A Qt option, bare or written as -name=value; how many arguments it takes, 0 if it is none.
int QtOptionLength(std::string_view argument) {
    const std::string_view name = argument.substr(0, argument.find('='));
    if (Contains(kQtOptionsWithValue, name)) {
        return name.size() == argument.size() ? 2 : 1;
    }
    if (Contains(kQtOptionsAlone, name) && name.size() == argument.size()) {
        return 1;
    }
    return 0;
}

} // namespace

ViewerArguments ParseViewerArguments(const std::vector<std::string>& arguments) {
    ViewerArguments parsed;
    bool onlyFiles = false; // after "--" every argument is a file
    for (std::size_t i = 0; i < arguments.size() && parsed.Error.empty(); ++i) {
        const std::string& argument = arguments[i];
        if (!onlyFiles && argument == "--") {
            onlyFiles = true;
        } else if (!onlyFiles && (argument == "--help" || argument == "-h")) {
            parsed.Help = true;
        } else if (!onlyFiles && argument == "--version") {
            parsed.Version = true;
        } else if (!onlyFiles &&
                   (argument == "--controller" || argument.starts_with("--controller="))) {
            if (argument == "--controller") {
                if (i + 1 == arguments.size()) {
                    parsed.Error = "--controller needs the name of a controller";
                    break;
                }
                parsed.Controller = arguments[++i];
            } else {
                parsed.Controller = argument.substr(std::string_view("--controller=").size());
            }
        } else if (!onlyFiles && argument.size() > 1 && argument[0] == '-') {
            const int length = QtOptionLength(argument);
            if (length == 0) {
                parsed.Error = "unknown option '" + argument + "'";
            } else if (i + length > arguments.size()) {
                parsed.Error = argument + " needs a value";
            } else {
                i += static_cast<std::size_t>(length) - 1;
            }
        } else if (parsed.File) {
            parsed.Error = "one file at a time ('" + *parsed.File + "', '" + argument + "')";
        } else {
            parsed.File = argument;
        }
    }
    return parsed;
}

std::string ViewerHelpText() {
    return "Usage: avr-pagora [--controller NAME] [FILE]\n"
           "\n"
           "Shows an image of an 8-bit AVR microcontroller's flash or EEPROM: an Intel HEX file\n"
           "(*.hex, or *.eep for the EEPROM) or the ELF file avr-gcc links. The bytes in rows of\n"
           "16, how they fall onto the controller's pages, how full its memory is and whether\n"
           "the image fits; the fuses, lock bits and signature a file holds in a window of\n"
           "their own.\n"
           "\n"
           "  FILE               the image to open, as if chosen in the open dialog (a *.eep\n"
           "                     file as an EEPROM image); the window follows it while a build\n"
           "                     rewrites it\n"
           "  --controller NAME  the controller to lay the image onto, named as\n"
           "                     pagora-info --list-controllers names it, in any letter case;\n"
           "                     without it, the part the file names (an ELF file's device, or\n"
           "                     its signature) is chosen\n"
           "  -h, --help         print this text\n"
           "  --version          print the program's version\n"
           "\n"
           "Qt's own options (-platform, -style, ...) are taken as well.\n"
           "Exit status: 0, or 64 for a wrong command line or an unknown controller.\n";
}

std::optional<std::string> ControllerNamed(const std::string& name) {
    const TMikrocontroller* part = ControllerList().FindByNameIgnoringCase(name);
    return part != nullptr ? std::optional(part->ControllerName()) : std::nullopt;
}

} // namespace pagora
