#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

class QTimer;

namespace pagora {

class TDocument;
class TFileWatch;

// Follows the document's file while the window shows it: once a build has rewritten the file
// and it has been quiet for a moment, the document reads it again (TDocument::ReloadHexFile).
// A read that fails, or a text that lacks its end-of-file record or ends in a cut record, keeps
// the shown image. The give-up time after its last change, a file still unreadable is reported
// once (ReloadFailed, naming the file and the line), and one still unfinished is taken as it is,
// which the status note says. A file that goes away is told in the status note until it is back;
// one that a build has emptied, or that is to be an ELF file and is not one yet, keeps the image
// for as long as it stays so, which the status note says too.
// Nothing is read while a modal dialog or message box is open.
class TFileFollow : public QObject {
    Q_OBJECT
public:
    explicit TFileFollow(TDocument& document, QObject* parent = nullptr);

    // Follows this file from now on, after an explicit open: the watch of the file before ends,
    // and so does all it had to say.
    void Follow(const QString& path);
    // The watch on the file (tests shorten its quiet time).
    TFileWatch& FileWatch() { return *FFileWatch; }
    // How long after its last change a file that cannot be taken is given up on.
    int GiveUpTime() const { return FReloadGiveUpMs; }
    void SetGiveUpTime(int milliseconds) { FReloadGiveUpMs = milliseconds; }

    // Reads the followed file again, unless a modal dialog is open (then once it is closed).
    Q_SLOT void ReloadWatchedFile();

Q_SIGNALS:
    // The document is about to read the followed file again and may take it: the window keeps
    // what it wants to restore afterwards.
    void AboutToReload();
    // The document has taken the rebuilt file; wasTooLarge: the image before did not fit.
    void Reloaded(bool wasTooLarge);
    // What the status panel says of the followed file; empty: nothing.
    void NoteChanged(const QString& note);
    // The rebuilt file still cannot be read after the give-up time: the reader's message, once
    // for each change of the file.
    void ReloadFailed(const QString& message);

private:
    void ReloadWatchedFile(bool takeUnfinished);
    void ReloadGiveUp();
    // What the status note tells of the followed file.
    enum class Note : std::uint8_t { None, FileMissing, Unfinished, Waiting };
    void SetNote(Note note, const QString& text = QString());

    TDocument& document_;
    TFileWatch* FFileWatch;
    int FReloadGiveUpMs = 2000;
    QTimer* reloadGiveUp_; // runs from the last change of the watched file
    QString reloadError_;  // why the last reload failed; empty after one that read
    bool reloadErrorShown_ = false;
    bool reloadUnfinished_ = false; // the last reload found the file not yet finished
    Note note_ = Note::None;
};

} // namespace pagora
