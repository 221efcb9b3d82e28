#pragma once

#include "image/THexContainer.h"
#include "pages/TPageList.h"

#include <QObject>
#include <QString>

namespace pagora {

class TMikrocontroller;

// The open image and how it falls onto the chosen controller: the line store of the opened
// file, the chosen controller, its flash pages with the image laid onto them, and whether the
// image fits. It runs the document flow (open a file, choose a controller, read the file again
// after a rebuild); after every step that changes anything it says so once, by Changed(). The
// pages always describe the current image on the current controller. The views are handed what
// they show from here and never change it.
class TDocument : public QObject {
    Q_OBJECT
public:
    explicit TDocument(QObject* parent = nullptr);

    // The line store of the opened file, stretched or shrunk to the chosen controller's flash;
    // empty before the first file.
    const THexContainer& HexContainer() const { return FHexContainer; }
    // The chosen controller's flash pages with the image laid onto them; no pages while no
    // controller is chosen.
    const TPageList& PageList() const { return FPageList; }
    // The chosen controller, nullptr for none.
    const TMikrocontroller* Controller() const { return FController; }
    // True when the image is longer than the chosen controller's flash: the pages then hold as
    // much of it as they take.
    bool DataDoesNotFit() const { return FDataDoesNotFit; }
    // The file opened last, empty before the first.
    const QString& FileName() const { return fileName_; }

    // Opens a file: reads it whole under the hourglass and lays it onto the chosen controller.
    // The reader's errors are raised, and a file that fails to read changes nothing.
    THexReadResult ReadHexFile(const QString& fileName);

    // What reading the opened file again found, and whether the image was taken.
    struct TReload {
        THexReadResult Result;
        bool Taken = false;
    };
    // Reads the opened file again, as a build has rewritten it, and takes it in place of the
    // image when it ends as a finished file does, or in any case with takeUnfinished; a taken
    // image is laid onto the chosen controller. The reader's errors are raised, and a file that
    // fails to read, or is not taken, changes nothing.
    TReload ReloadHexFile(bool takeUnfinished);

    // Chooses the controller (nullptr: none) and lays the image onto its flash. Choosing the
    // controller already chosen changes nothing: its pages hold the image already.
    void ChooseController(const TMikrocontroller* controller);

Q_SIGNALS:
    // The image, the controller, the pages or the fit have changed.
    void Changed();

private:
    // Lays the store onto the chosen controller's flash, stretching or shrinking it to the flash
    // (image lines are kept); without a controller there are no pages.
    void LayOntoFlash();

    THexContainer FHexContainer;
    TPageList FPageList;
    const TMikrocontroller* FController = nullptr;
    bool FDataDoesNotFit = false;
    QString fileName_;
};

} // namespace pagora
