#pragma once

// What the main window shows of the loaded image besides the line store: the grid's rows, the
// flash text, the pages with their bytes, the page map's squares, and whether the image fits.
#include "ui/window/TMainFrm.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pagora::reliability {

struct ShownPages {
    int rows = 0;
    QString flashText;
    bool doesNotFit = false;
    std::int32_t pageSize = 0;
    std::int32_t lastPage = 0;
    std::vector<std::string> pages; // each page's byte texts
    int mapBlockSize = 0;           // where the page map lays its squares
    int mapCellsPerRow = 0;

    friend bool operator==(const ShownPages&, const ShownPages&) = default;
};

ShownPages PagesShown(const TMainFrm& window);

// Lets the window paint what is pending and paints the whole page map once.
void Settle(TMainFrm& window);

// Picks a controller in the chooser as a user does.
void Choose(TMainFrm& window, const QString& controller);

// The resident memory of this process in bytes.
std::size_t ResidentBytes();

} // namespace pagora::reliability
