#include "ui/document/TDocument.h"

#include "devices/TMikrocontroller.h"
#include "pages/MemoryLayout.h"
#include "ui/common/WaitCursor.h"

#include <QFile>
#include <utility>

namespace pagora {

namespace {

std::string LocalName(const QString& fileName) {
    return QFile::encodeName(fileName).toStdString();
}

} // namespace

TDocument::TDocument(QObject* parent) : QObject(parent) {}

THexReadResult TDocument::ReadHexFile(const QString& fileName, ImageKind kind) {
    TImageFile file;
    {
        const WaitCursor wait;
        file = LoadImageFile(FHexContainer, LocalName(fileName), kind);
    }
    fileName_ = fileName;
    kind_ = kind;
    changes_ = TImageChanges();
    TakeFile(std::move(file));
    LayOntoFlash();
    Q_EMIT Changed();
    return file_.Read;
}

std::optional<std::uint32_t> TDocument::RamUsed() const {
    return file_.Elf ? std::optional(file_.Elf->RamUsed()) : std::nullopt;
}

void TDocument::TakeFile(TImageFile file) {
    file_ = std::move(file);
    symbols_ = file_.Symbols(kind_);
}

TDocument::TReload TDocument::ReloadHexFile(bool takeUnfinished) {
    TReload reload;
    THexContainer fresh;
    TImageFile file;
    {
        const WaitCursor wait;
        file = LoadImageFile(fresh, LocalName(fileName_), kind_);
    }
    reload.Result = file.Read;
    if (!reload.Result.LooksComplete() && !takeUnfinished) {
        return reload;
    }
    changes_ = TImageChanges(FHexContainer, fresh);
    swap(FHexContainer, fresh);
    TakeFile(std::move(file));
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
