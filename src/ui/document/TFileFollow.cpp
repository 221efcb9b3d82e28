#include "ui/document/TFileFollow.h"

#include "image/Errors.h"
#include "ui/common/Messages.h"
#include "ui/document/TDocument.h"
#include "ui/document/TFileWatch.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <exception>

namespace pagora {

namespace {

// How often a reload that waits for a modal dialog or message box looks again.
constexpr int kModalRetryMilliseconds = 100;

bool ModalOpen() {
    return QApplication::activeModalWidget() != nullptr;
}

// The reader's message for a file read again, which names the file and, where the reader
// knows it, the line: "app.hex, Zeile 12: No Hex-Number".
QString ReloadErrorText(const QString& path, const std::exception& error) {
    QString message = QString::fromUtf8(error.what());
    if (dynamic_cast<const EFileError*>(&error) != nullptr) {
        return message; // names the file itself
    }
    return QStringLiteral("%1: %2").arg(FileAndLine(path, error), message);
}

// What the status panel says of a file taken as it is although it does not end as a finished
// file does.
QString UnfinishedText(const QString& path, const THexReadResult& result) {
    const QString name = QFileInfo(path).fileName();
    return result.EndOfFileRecord ? QStringLiteral("%1: letzter Record unvollständig").arg(name)
                                  : QStringLiteral("%1 endet ohne End-of-File-Record").arg(name);
}

} // namespace

TFileFollow::TFileFollow(TDocument& document, QObject* parent)
    : QObject(parent), document_(document), FFileWatch(new TFileWatch(this)),
      reloadGiveUp_(new QTimer(this)) {
    reloadGiveUp_->setSingleShot(true);
    connect(FFileWatch, &TFileWatch::Settled, this, [this] { ReloadWatchedFile(); });
    connect(FFileWatch, &TFileWatch::Changed, this, [this] {
        reloadErrorShown_ = false; // a new change may be reported once more
        reloadGiveUp_->start(FReloadGiveUpMs);
        if (note_ == Note::FileMissing) {
            SetNote(Note::None);
        }
    });
    connect(FFileWatch, &TFileWatch::Gone, this, [this] {
        reloadGiveUp_->stop();
        SetNote(Note::FileMissing, QStringLiteral("%1 fehlt, warte auf neue Fassung")
                                       .arg(QFileInfo(FFileWatch->Path()).fileName()));
    });
    connect(reloadGiveUp_, &QTimer::timeout, this, [this] { ReloadGiveUp(); });
}

void TFileFollow::Follow(const QString& path) {
    FFileWatch->Watch(path);
    reloadGiveUp_->stop();
    reloadError_.clear();
    reloadUnfinished_ = false;
    SetNote(Note::None);
}

void TFileFollow::SetNote(Note note, const QString& text) {
    note_ = note;
    Q_EMIT NoteChanged(note == Note::None ? QString() : text);
}

void TFileFollow::ReloadWatchedFile() {
    ReloadWatchedFile(false);
}

void TFileFollow::ReloadWatchedFile(bool takeUnfinished) {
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
    const bool wasTooLarge = document_.DataDoesNotFit();
    Q_EMIT AboutToReload();
    TDocument::TReload reload;
    try {
        reload = document_.ReloadHexFile(takeUnfinished);
    } catch (const std::exception& error) {
        reloadError_ = ReloadErrorText(path, error);
        reloadUnfinished_ = false;
        return;
    }
    reloadError_.clear();
    if (reload.Waiting != TDocument::TReload::Wait::No) {
        // A build still at work: the image stays however long it takes, and the note says why.
        reloadUnfinished_ = false;
        const QString name = QFileInfo(path).fileName();
        SetNote(Note::Waiting, reload.Waiting == TDocument::TReload::Wait::Empty
                                   ? QStringLiteral("%1 ist leer, warte auf neue Fassung").arg(name)
                                   : QStringLiteral("%1 ist noch keine ELF-Datei, warte auf neue "
                                                    "Fassung")
                                         .arg(name));
        return;
    }
    if (!reload.Taken) {
        reloadUnfinished_ = true; // taken as it is once it stays so for the give-up time
        return;
    }
    reloadUnfinished_ = false;
    reloadGiveUp_->stop();
    Q_EMIT Reloaded(wasTooLarge);
    if (reload.Result.LooksComplete()) {
        if (note_ == Note::Unfinished || note_ == Note::Waiting) {
            SetNote(Note::None);
        }
    } else {
        SetNote(Note::Unfinished, UnfinishedText(path, reload.Result));
    }
}

void TFileFollow::ReloadGiveUp() {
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
    Q_EMIT ReloadFailed(reloadError_);
}

} // namespace pagora
