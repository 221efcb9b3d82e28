#include "ui/window/ControllerChooser.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyle>
#include <algorithm>

namespace pagora {

QString ChooserHeading(TChooserGroup group) {
    switch (group) {
    case TChooserGroup::FirstList:
        return {};
    case TChooserGroup::ATtiny:
        return QStringLiteral("Weitere ATtiny");
    case TChooserGroup::ATmega:
        return QStringLiteral("Weitere ATmega");
    case TChooserGroup::AT90:
        return QStringLiteral("Weitere AT90");
    case TChooserGroup::TinyAvr0:
        return QStringLiteral("tinyAVR 0-Serie (UPDI)");
    case TChooserGroup::TinyAvr1:
        return QStringLiteral("tinyAVR 1-Serie (UPDI)");
    case TChooserGroup::TinyAvr2:
        return QStringLiteral("tinyAVR 2-Serie (UPDI)");
    case TChooserGroup::MegaAvr0:
        return QStringLiteral("megaAVR 0-Serie (UPDI)");
    case TChooserGroup::AvrDA:
        return QStringLiteral("AVR DA (UPDI)");
    case TChooserGroup::AvrDB:
        return QStringLiteral("AVR DB (UPDI)");
    case TChooserGroup::AvrDD:
        return QStringLiteral("AVR DD (UPDI)");
    case TChooserGroup::AvrEA:
        return QStringLiteral("AVR EA (UPDI)");
    }
    return {};
}

void FillControllerChooser(QComboBox& chooser, const TMikrocontrollerList& catalogue) {
    const QSignalBlocker quiet(&chooser);
    chooser.clear();
    auto* items = qobject_cast<QStandardItemModel*>(chooser.model());
    TChooserGroup group = TChooserGroup::FirstList;
    for (int i = 0; i < catalogue.Count(); ++i) {
        if (const TChooserGroup next = catalogue.ChooserGroupAt(i); next != group) {
            group = next;
            chooser.insertSeparator(chooser.count());
            chooser.addItem(ChooserHeading(group));
            // A heading is no choice: it cannot be chosen, by pointer, arrow keys or typing.
            if (items != nullptr) {
                QStandardItem* heading = items->item(chooser.count() - 1);
                heading->setFlags(Qt::NoItemFlags);
                QFont bold = heading->font();
                bold.setBold(true);
                heading->setFont(bold);
            }
        }
        chooser.addItem(QString::fromStdString(catalogue.Items(i).ControllerName()));
    }
    chooser.setCurrentIndex(-1);
    chooser.setMaxVisibleItems(30);
    // The list shows every text whole (the headings measured in bold, with the room a menu item
    // takes beside its text), and its scroll bar.
    QFont bold = chooser.view()->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int widest = 0;
    for (int row = 0; row < chooser.count(); ++row) {
        widest = std::max(widest, metrics.horizontalAdvance(chooser.itemText(row)));
    }
    chooser.view()->setMinimumWidth(
        widest + 48 + chooser.view()->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

} // namespace pagora
