#include "ui/app/ConsoleOutput.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <cstdio>
#include <windows.h>
#endif

namespace pagora {

void UseParentConsole() {
#ifdef _WIN32
    // Output redirected to a file or a pipe has a handle already and stays there.
    const auto unconnected = [](DWORD which) {
        const HANDLE handle = GetStdHandle(which);
        return handle == nullptr || handle == INVALID_HANDLE_VALUE;
    };
    const bool out = unconnected(STD_OUTPUT_HANDLE);
    const bool err = unconnected(STD_ERROR_HANDLE);
    if ((out || err) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (out) {
            (void)std::freopen("CONOUT$", "w", stdout);
        }
        if (err) {
            (void)std::freopen("CONOUT$", "w", stderr);
        }
    }
#endif
}

} // namespace pagora
