#include "ui/dialogs/TOptionenFrm.h"

#include "ui/common/Fonts.h"
#include "ui/dialogs/AutoSizeLabels.h"

#include <memory>

namespace pagora {

TOptionenFrm::TOptionenFrm(QWidget* parent) : QDialog(parent) {
    LoadFonts(); // the form's Tahoma
    setupUi(this);
    AutoSizeLabels(*this);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

void TOptionenFrm::ShowOptions(QWidget* parent) {
    const auto form = std::make_unique<TOptionenFrm>(parent);
    LoadOptions(*form);
    form->exec();
    SaveOptions(*form);
}

void TOptionenFrm::LoadOptions(TOptionenFrm& form) {
    const QString size = QString::fromStdString(ReadBlockSize());
    form.cbbBlockSize->setCurrentIndex(
        form.cbbBlockSize->findText(size + QStringLiteral(" x ") + size));
    form.cbbAnzeige->setCurrentIndex(ReadArrangement());
}

void TOptionenFrm::SaveOptions(TOptionenFrm& form) {
    const std::string blockSize = form.cbbBlockSize->currentIndex() < 0
                                      ? std::string()
                                      : form.cbbBlockSize->currentText().toStdString();
    pagora::SaveOptions(form.cbbAnzeige->currentIndex(), blockSize);
}

} // namespace pagora
