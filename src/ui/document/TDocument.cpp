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

THexReadResult TDocument::ReadHexFile(const QString& fileName) {
    THexReadResult result;
    {
        const WaitCursor wait;
        result = FHexContainer.LoadFromHexFile(LocalName(fileName));
    }
    fileName_ = fileName;
    LayOntoFlash();
    Q_EMIT Changed();
    return result;
}

TDocument::TReload TDocument::ReloadHexFile(bool takeUnfinished) {
    TReload reload;
    THexContainer fresh;
    {
        const WaitCursor wait;
        reload.Result = fresh.LoadFromHexFile(LocalName(fileName_));
    }
    if (!reload.Result.LooksComplete() && !takeUnfinished) {
        return reload;
    }
    swap(FHexContainer, fresh);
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
    LayOntoFlash();
    Q_EMIT Changed();
}

void TDocument::LayOntoFlash() {
    if (FController == nullptr) {
        FPageList = TPageList();
        FDataDoesNotFit = false;
        return;
    }
    FDataDoesNotFit = !LayOntoMemory(FHexContainer, FPageList, FController->FlashSize(),
                                     FController->FlashPageSize());
}

} // namespace pagora
