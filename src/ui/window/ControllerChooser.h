#pragma once

#include "devices/TMikrocontrollerList.h"

#include <QString>

class QComboBox;

namespace pagora {

// The heading of a group of the controller chooser; none for the first list, which opens it.
QString ChooserHeading(TChooserGroup group);

// Fills the controller chooser (cbb_MC) with the catalogue's names in its order, nothing chosen:
// the first list, then each group of added parts after a separator and its heading, which can be
// neither chosen nor typed to. Typing a name chooses it, as in any list.
void FillControllerChooser(QComboBox& chooser, const TMikrocontrollerList& catalogue);

} // namespace pagora
