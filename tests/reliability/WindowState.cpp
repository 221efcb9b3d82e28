#include "WindowState.h"

#include "MainControls.h"
#include "ui/document/TDocument.h"
#include "ui/grid/THexGridView.h"
#include "ui/pagemap/TPageMap.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <fstream>
#include <unistd.h>

namespace pagora::reliability {

ShownPages PagesShown(const TMainFrm& window) {
    ShownPages shown;
    shown.rows = test::Controls(window).VirtualStringTree1->RowCount();
    shown.flashText = test::Controls(window).txt2->text();
    shown.mapBlockSize = test::Controls(window).pb1->BlockSize();
    shown.mapCellsPerRow = test::Controls(window).pb1->CellsPerRow();
    const TPageList& pages = window.Document().PageList();
    shown.doesNotFit = window.Document().DataDoesNotFit();
    shown.pageSize = pages.PageSize;
    shown.lastPage = pages.PageCount;
    shown.pages.reserve(pages.Count());
    for (const TPage& page : pages) {
        std::string text;
        text.reserve(page.Bytes.size() * 2);
        for (const TByteText& byte : page.Bytes) {
            text += byte.View();
        }
        shown.pages.push_back(std::move(text));
    }
    return shown;
}

void Settle(TMainFrm& window) {
    QCoreApplication::processEvents();
    QImage image(test::Controls(window).pb1->size(), QImage::Format_RGB32);
    test::Controls(window).pb1->render(&image);
}

void Choose(TMainFrm& window, const QString& controller) {
    const int index = test::Controls(window).cbb_MC->findText(controller);
    if (index < 0) {
        qFatal("no controller %s in the chooser", qPrintable(controller));
    }
    test::Controls(window).cbb_MC->setCurrentIndex(index);
}

std::size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t total = 0;
    std::size_t resident = 0;
    statm >> total >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

} // namespace pagora::reliability
