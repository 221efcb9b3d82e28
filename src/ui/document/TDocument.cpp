#include "ui/document/TDocument.h"

#include "devices/TMikrocontroller.h"
#include "image/Errors.h"
#include "pages/MemoryLayout.h"
#include "ui/common/WaitCursor.h"

#include <QFile>
#include <QFileInfo>
#include <utility>

namespace pagora {

namespace {

std::string LocalName(const QString& fileName) {
    return QFile::encodeName(fileName).toStdString();
}

} // namespace

TDocument::TDocument(QObject* parent) : QObject(parent) {}

THexReadResult TDocument::ReadHexFile(const QString& fileName, ImageKind kind) {
    THexContainer fresh;
    TImageFile file;
    std::vector<TImageSymbol> symbols;
    {
        const WaitCursor wait;
        file = LoadImageFile(fresh, LocalName(fileName), kind);
        symbols = file.Symbols(kind); // an ELF file's broken symbol table fails the open here
    }
    swap(FHexContainer, fresh);
    fileName_ = fileName;
    kind_ = kind;
    changes_ = TImageChanges();
    file_ = std::move(file);
    symbols_ = std::move(symbols);
    LayOntoFlash();
    Q_EMIT Changed();
    return file_.Read;
}

std::optional<std::uint32_t> TDocument::RamUsed() const {
    return file_.Elf ? std::optional(file_.Elf->RamUsed()) : std::nullopt;
}

TDocument::TReload TDocument::ReloadHexFile(bool takeUnfinished) {
    TReload reload;
    // A build that has just emptied the file, or not yet written an ELF file's first bytes, is
    // still at work: nothing is read, however long it takes.
    if (QFileInfo(fileName_).size() == 0) {
        reload.Waiting = TReload::Wait::Empty;
        return reload;
    }
    THexContainer fresh;
    TImageFile file;
    try {
        const WaitCursor wait;
        file = LoadImageFile(fresh, LocalName(fileName_), kind_);
    } catch (const EFormatError&) {
        if (!IsElf()) {
            throw;
        }
        file.Elf.reset(); // no ELF file, and no HEX file either
    }
    if (IsElf() && !file.Elf) {
        reload.Waiting = TReload::Wait::NotYetElf;
        return reload;
    }
    reload.Result = file.Read;
    if (!reload.Result.LooksComplete() && !takeUnfinished) {
        return reload;
    }
    std::vector<TImageSymbol> symbols = file.Symbols(kind_);
    changes_ = TImageChanges(FHexContainer, fresh);
    swap(FHexContainer, fresh);
    file_ = std::move(file);
    symbols_ = std::move(symbols);
    LayOntoFlash();
    reload.Taken = true;
    Q_EMIT Changed();
    return reload;
}

void TDocument::ChooseController(const TMikrocontroller* controller) {
    if (controller == FController) {
        return;
    }
    FController = controller;
    changes_ = TImageChanges();
    LayOntoFlash();
    Q_EMIT Changed();
}

void TDocument::LayOntoFlash() {
    if (FController == nullptr) {
        FPageList = TPageList();
        FDataDoesNotFit = false;
        pageSymbols_ = TPageSymbols(symbols_, 0, 0);
        return;
    }
    FDataDoesNotFit = !LayOntoMemory(FHexContainer, FPageList, FController->FlashSize(),
                                     FController->FlashPageSize());
    pageSymbols_ = TPageSymbols(symbols_, FPageList.PageSize, FPageList.Count());
}

} // namespace pagora
