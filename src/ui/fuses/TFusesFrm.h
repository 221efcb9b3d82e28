#pragma once

#include "image/ChipMemories.h"

#include <QWidget>

class QLabel;
class QTreeWidget;

namespace pagora {

class TMikrocontroller;

// "Fuses und Lock-Bits": a small window of its own beside the main window with what the open
// file writes besides its images. A row for each fuse byte and the lock byte with its value
// and the part's factory value, under it a row for each bit the part names: programmed (a
// programmed bit reads 0) or not, and the factory's bit, in bold where the two differ. Then
// the signature with the parts it belongs to, and the user row's bytes, 16 to a row. The line
// above the list names the controller the bits are named for.
class TFusesFrm : public QWidget {
    Q_OBJECT
public:
    // The list's columns.
    enum Column { kName, kValue, kProgrammed, kFactory, kColumns };

    explicit TFusesFrm(QWidget* parent = nullptr);
    // Shows the window beside its main window where the screen has room (the first time;
    // afterwards where the user left it), in front.
    void ShowBeside(const QWidget& mainWindow);

    // What the list shows: the file's bytes, named for a part (nullptr: none chosen). Handed
    // again whenever either changed; with nothing to show the window closes.
    void SetChip(const TChipBytes& chip, const TMikrocontroller* part);

    // Controls.
    QLabel* lblPart = nullptr;
    QTreeWidget* tvFuses = nullptr;

private:
    bool placed_ = false;
};

} // namespace pagora
