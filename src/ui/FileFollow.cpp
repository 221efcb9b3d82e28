// The main window follows the opened file: a build that rewrites it has the window read it again,
// and a file dropped onto the window is opened as the open dialog would open it.
#include "Globals.h"
#include "Messages.h"
#include "TFileWatch.h"
#include "THexGridView.h"
#include "TMainFrm.h"
#include "WaitCursor.h"
#include "image/Errors.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <exception>

namespace pagora {

namespace {

// How often a reload that waits for a modal dialog or message box looks again.
constexpr int kModalRetryMilliseconds = 100;

bool ModalOpen() {
    return QApplication::activeModalWidget() != nullptr;
}

// The first local file among the urls; empty when there is none.
QString FirstLocalFile(const QList<QUrl>& urls) {
    for (const QUrl& url : urls) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty()) {
            return url.toLocalFile();
        }
    }
    return {};
}

// The reader's message for a file read again, which names the file and, where the reader
// knows it, the line: "app.hex, Zeile 12: No Hex-Number".
QString ReloadErrorText(const QString& path, const std::exception& error) {
    QString message = QString::fromUtf8(error.what());
    const auto* atLine = dynamic_cast<const ELineError*>(&error);
    const QString name = QFileInfo(path).fileName();
    if (atLine != nullptr && atLine->Line() > 0) {
        return QStringLiteral("%1, Zeile %2: %3").arg(name).arg(atLine->Line()).arg(message);
    }
    if (dynamic_cast<const EFileError*>(&error) != nullptr) {
        return message; // names the file itself
    }
    return QStringLiteral("%1: %2").arg(name, message);
}

// What the status panel says of a file taken as it is although it does not end as a finished
// file does.
QString UnfinishedText(const QString& path, const THexReadResult& result) {
    const QString name = QFileInfo(path).fileName();
    return result.EndOfFileRecord ? QStringLiteral("%1: letzter Record unvollständig").arg(name)
                                  : QStringLiteral("%1 endet ohne End-of-File-Record").arg(name);
}

} // namespace

void TMainFrm::CreateFileWatch() {
    FFileWatch = new TFileWatch(this);
    reloadGiveUp_ = new QTimer(this);
    reloadGiveUp_->setSingleShot(true);
    connect(FFileWatch, &TFileWatch::Settled, this, [this] { ReloadWatchedFile(); });
    connect(FFileWatch, &TFileWatch::Changed, this, [this] {
        reloadErrorShown_ = false; // a new change may be reported once more
        reloadGiveUp_->start(FReloadGiveUpMs);
        if (statusNote_ == StatusNote::FileMissing) {
            statusNote_ = StatusNote::None;
            ClearStatusMessage();
        }
    });
    connect(FFileWatch, &TFileWatch::Gone, this, [this] {
        reloadGiveUp_->stop();
        statusNote_ = StatusNote::FileMissing;
        ShowStatusMessage(QStringLiteral("%1 fehlt, warte auf neue Fassung")
                              .arg(QFileInfo(FFileWatch->Path()).fileName()));
    });
    connect(reloadGiveUp_, &QTimer::timeout, this, [this] { ReloadGiveUp(); });
}

void TMainFrm::ReloadWatchedFile() {
    ReloadWatchedFile(false);
}

void TMainFrm::ReloadWatchedFile(bool takeUnfinished) {
    const QString path = FFileWatch->Path();
    if (path.isEmpty()) {
        return;
    }
    if (ModalOpen()) {
        // Nothing changes under a dialog or a message box: try again once it is closed.
        QTimer::singleShot(kModalRetryMilliseconds, this, SLOT(ReloadWatchedFile()));
        return;
    }
    // A file that fails to read, or that does not yet end as a finished file does, leaves
    // the shown image as it is: the build is most likely still writing it.
    THexContainer fresh;
    THexReadResult result;
    try {
        const WaitCursor wait;
        result = fresh.LoadFromHexFile(QFile::encodeName(path).toStdString());
    } catch (const std::exception& error) {
        reloadError_ = ReloadErrorText(path, error);
        reloadUnfinished_ = false;
        return;
    }
    reloadError_.clear();
    if (!result.LooksComplete() && !takeUnfinished) {
        reloadUnfinished_ = true; // taken as it is once it stays so for the give-up time
        return;
    }
    reloadUnfinished_ = false;
    reloadGiveUp_->stop();

    // Where the user was: the grid's top row, selected row and focused column, the page map's
    // scroll position.
    const int gridTop = VirtualStringTree1->verticalScrollBar()->value();
    const int selected = VirtualStringTree1->SelectedRow();
    const int column = VirtualStringTree1->currentIndex().column();
    const int mapTop = ScrollBox1->verticalScrollBar()->value();
    swap(*FHexContainer, fresh);
    // An image that was too large already and still is turns red again without a box; the
    // box shows when a rebuild makes the image too large.
    const OverflowBox box = DataDoesNotFit ? OverflowBox::WhenNew : OverflowBox::Always;
    RunGuarded(this, [&] {
        VirtualStringTree1->SetRowCount(static_cast<int>(FHexContainer->Count()));
        cbb_MCChange(box);
    });
    if (selected >= 0 && selected < VirtualStringTree1->RowCount()) {
        VirtualStringTree1->FocusRow(selected);
        VirtualStringTree1->SelectRow(selected);
    }
    if (column >= 0) {
        VirtualStringTree1->FocusColumn(column);
    }
    VirtualStringTree1->verticalScrollBar()->setValue(gridTop);
    ScrollBox1->verticalScrollBar()->setValue(mapTop);
    if (result.LooksComplete()) {
        if (statusNote_ == StatusNote::Unfinished) {
            statusNote_ = StatusNote::None;
            ClearStatusMessage();
        }
    } else {
        statusNote_ = StatusNote::Unfinished;
        ShowStatusMessage(UnfinishedText(path, result));
    }
}

void TMainFrm::ReloadGiveUp() {
    if (ModalOpen()) {
        reloadGiveUp_->start(kModalRetryMilliseconds);
        return;
    }
    if (reloadUnfinished_) {
        // Still not finished long after its last change: read as an open would read it.
        ReloadWatchedFile(true);
        return;
    }
    if (reloadError_.isEmpty() || reloadErrorShown_) {
        return;
    }
    reloadErrorShown_ = true;
    ShowErrorBox(this, reloadError_);
}

void TMainFrm::OpenDroppedUrls(const QList<QUrl>& urls) {
    const QString file = FirstLocalFile(urls);
    if (!file.isEmpty()) {
        RunGuarded(this, [&] { FileOpen1Accept(file); });
    }
}

void TMainFrm::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls() && !FirstLocalFile(event->mimeData()->urls()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void TMainFrm::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasUrls()) {
        return;
    }
    event->acceptProposedAction();
    OpenDroppedUrls(event->mimeData()->urls());
}

} // namespace pagora
