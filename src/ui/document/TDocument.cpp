#include "ui/document/TDocument.h"

#include "devices/TMikrocontroller.h"
#include "image/Errors.h"
#include "ui/common/WaitCursor.h"

#include <QFile>
#include <QFileInfo>
#include <exception>
#include <utility>

namespace pagora {

TDocument::TDocument(QObject* parent) : QObject(parent) {}

TImageLayout TDocument::Read(const QString& fileName, Memory kind) const {
    const WaitCursor wait;
    TImageLayout next;
    // An EEPROM image onto the EEPROM, the flash image onto the flash; read first, then laid
    // onto the controller, so that the image is laid out once.
    next.Open(QFile::encodeName(fileName).toStdString(), kind);
    next.SetController(layout_.Controller());
    next.Symbols();
    return next;
}

THexReadResult TDocument::ReadHexFile(const QString& fileName, Memory kind) {
    layout_ = Read(fileName, kind);
    fileName_ = fileName;
    changes_ = TImageChanges();
    // An explicit open ends the boot loader laid over the file before.
    bootLoaderFile_.clear();
    bootLoader_.reset();
    // And so does a comparison.
    compared_.reset();
    comparedFile_.clear();
    differences_ = TImageChanges();
    Q_EMIT Changed();
    return layout_.File().Read;
}

void TDocument::LayBootLoaderOnto(TImageLayout& layout) const {
    if (bootLoader_) {
        layout.LayBootLoader(*bootLoader_);
    }
}

void TDocument::ReadBootLoader(const QString& fileName) {
    THexContainer loader;
    {
        const WaitCursor wait;
        LoadImageFile(loader, QFile::encodeName(fileName).toStdString(), Memory::Flash);
    }
    bootLoader_ = std::move(loader);
    bootLoaderFile_ = fileName;
    layout_.LayBootLoader(*bootLoader_);
    changes_ = TImageChanges();
    Compare();
    Q_EMIT Changed();
}

void TDocument::ChooseBoot(BootChoice choice, std::uint32_t bytes) {
    bootChoice_ = choice;
    bootBytes_ = choice == BootChoice::Size ? bytes : 0;
    Q_EMIT Changed();
}

bool TDocument::FusesSetBoot() const {
    return Controller() != nullptr && Kind() == Memory::Flash &&
           BootSectionFromFuses(Chip().Fuses, *Controller()).has_value();
}

std::optional<TBootSection> TDocument::BootSection() const {
    if (Controller() == nullptr || Kind() != Memory::Flash) {
        return std::nullopt; // the boot section lies in the flash
    }
    switch (bootChoice_) {
    case BootChoice::Fuses:
        return BootSectionFromFuses(Chip().Fuses, *Controller());
    case BootChoice::Size:
        return BootSectionOfSize(bootBytes_, *Controller());
    case BootChoice::None:
        break;
    }
    return std::nullopt;
}

TDocument::TReload TDocument::ReloadHexFile(bool takeUnfinished) {
    TReload reload;
    // A build that has just emptied the file, or not yet written an ELF file's first bytes, is
    // still at work: nothing is read, however long it takes.
    if (QFileInfo(fileName_).size() == 0) {
        reload.Waiting = TReload::Wait::Empty;
        return reload;
    }
    TImageLayout next;
    try {
        next = Read(fileName_, Kind());
    } catch (const EFormatError&) {
        if (!IsElf()) {
            throw;
        }
        reload.Waiting = TReload::Wait::NotYetElf; // no ELF file, and no HEX file either
        return reload;
    }
    if (IsElf() && next.Elf() == nullptr) {
        reload.Waiting = TReload::Wait::NotYetElf;
        return reload;
    }
    reload.Result = next.File().Read;
    if (!reload.Result.LooksComplete() && !takeUnfinished) {
        return reload;
    }
    LayBootLoaderOnto(next);
    changes_ = TImageChanges(layout_.Store(), next.Store());
    layout_ = std::move(next);
    reload.Taken = true;
    Compare();
    Q_EMIT Changed();
    return reload;
}

void TDocument::ChooseController(const TMikrocontroller* controller) {
    if (controller == layout_.Controller()) {
        return;
    }
    layout_.SetController(controller);
    changes_ = TImageChanges();
    if (compared_) {
        compared_->SetController(controller);
    }
    Compare();
    Q_EMIT Changed();
}

void TDocument::CompareWith(const QString& fileName) {
    compared_ = Read(fileName, Kind());
    comparedFile_ = fileName;
    Compare();
    Q_EMIT Changed();
}

bool TDocument::ReadComparedAgain() {
    if (!compared_) {
        return false;
    }
    TImageLayout next;
    try {
        next = Read(comparedFile_, Kind());
    } catch (const std::exception&) {
        return false; // half written, or broken
    }
    if (!next.File().Read.LooksComplete()) {
        return false;
    }
    compared_ = std::move(next);
    Compare();
    Q_EMIT Changed();
    return true;
}

void TDocument::EndComparison() {
    if (!compared_) {
        return;
    }
    compared_.reset();
    comparedFile_.clear();
    differences_ = TImageChanges();
    Q_EMIT Changed();
}

void TDocument::Compare() {
    differences_ = compared_ ? TImageChanges(layout_.Store(), compared_->Store()) : TImageChanges();
}

} // namespace pagora
