#pragma once

#include "image/ImageBytes.h"
#include "image/ImageFile.h"
#include "image/THexContainer.h"
#include "pages/BootSection.h"
#include "pages/ImageLayout.h"
#include "pages/PageSymbols.h"
#include "pages/TPageList.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace pagora {

class TMikrocontroller;

// What the window shows: the opened file laid onto the chosen controller (a TImageLayout, the
// model's one way to open and lay out an image) and what belongs to the window alone: the bytes
// the last reload changed, and the document flow that changes it all (open a file, choose a
// controller, read the file again after a rebuild). After every step that changes anything it
// says so once, by Changed(). The pages always describe the current image on the current
// controller; the views are handed what they show from here and never change it.
class TDocument : public QObject {
    Q_OBJECT
public:
    explicit TDocument(QObject* parent = nullptr);

    // The opened file on the chosen controller.
    const TImageLayout& Layout() const { return layout_; }
    // The line store of the opened file, stretched or shrunk to the chosen controller's memory;
    // empty before the first file.
    const THexContainer& HexContainer() const { return layout_.Store(); }
    // The pages of the chosen controller's memory with the image laid onto them; no pages while no
    // controller is chosen.
    const TPageList& PageList() const { return layout_.Pages(); }
    // The chosen controller, nullptr for none.
    const TMikrocontroller* Controller() const { return layout_.Controller(); }
    // True when the image is longer than the chosen controller's flash: the pages then hold as
    // much of it as they take.
    bool DataDoesNotFit() const { return !layout_.Fits(); }
    // The file opened last, empty before the first.
    const QString& FileName() const { return fileName_; }

    // Opens a file: reads it whole under the hourglass and lays it onto the chosen controller's
    // memory of that kind. A file of every memory (an ELF file, a whole .hex) gives its image of
    // that kind, a file of one image that image whatever the kind. The reader's errors are
    // raised, and a file that fails to read changes nothing.
    THexReadResult ReadHexFile(const QString& fileName, Memory kind = Memory::Flash);
    // Which image of the opened file is shown, laid onto that memory of the controller.
    Memory Kind() const { return layout_.Image(); }
    // The highest address of that memory of the chosen controller; nothing without one.
    std::optional<std::int32_t> MemoryEnd() const {
        return Controller() != nullptr ? std::optional(layout_.HighestAddress()) : std::nullopt;
    }
    // Whether the opened file holds both a flash and an EEPROM image, either of which may be
    // shown.
    bool HoldsBothMemories() const { return layout_.File().HasFlash && layout_.File().HasEeprom; }
    // What the file holds of the fuses, the lock byte, the signature and the user row.
    const TChipBytes& Chip() const { return layout_.File().Read.Chip; }

    // What the opened file brings besides its image. Whether it is an ELF file.
    bool IsElf() const { return layout_.Elf() != nullptr; }
    // The RAM an ELF file's program uses (.data, .bss and .noinit); nothing for a HEX file.
    std::optional<std::uint32_t> RamUsed() const { return layout_.RamUsed(); }
    // The functions and objects with bytes in the shown image, largest first; none for a HEX
    // file.
    const std::vector<TImageSymbol>& Symbols() const { return layout_.Symbols(); }
    // What the symbol list shows: those symbols, then the objects in RAM without bytes in the
    // image.
    const std::vector<TImageSymbol>& ListedSymbols() const { return layout_.ListedSymbols(); }
    // Those symbols on the chosen controller's pages; no pages while no controller is chosen.
    const TPageSymbols& PageSymbols() const { return layout_.PageSymbols(); }
    // The records of the file read last (opened or read again) whose checksum is wrong.
    const std::vector<TChecksumError>& ChecksumErrors() const { return layout_.ChecksumErrors(); }
    // The bytes the last reload changed against the image before it; empty after an open, a
    // choice of another controller and a reload that changed nothing.
    const TImageChanges& Changes() const { return changes_; }

    // What reading the opened file again found, and whether the image was taken.
    struct TReload {
        THexReadResult Result;
        bool Taken = false;
        // The file is one a build is still writing, and was not read: empty, or (where an ELF
        // file was open) not an ELF file yet.
        enum class Wait : std::uint8_t { No, Empty, NotYetElf };
        Wait Waiting = Wait::No;
    };
    // Reads the opened file again, as a build has rewritten it, and takes it in place of the
    // image when it ends as a finished file does, or in any case with takeUnfinished; a taken
    // image is laid onto the chosen controller. An empty file, and in place of an ELF file one
    // that is not (yet) ELF, is never taken. The reader's errors are raised, and a file that
    // fails to read, or is not taken, changes nothing.
    TReload ReloadHexFile(bool takeUnfinished);

    // Chooses the controller (nullptr: none) and lays the image onto its memory. Choosing the
    // controller already chosen changes nothing: its pages hold the image already.
    void ChooseController(const TMikrocontroller* controller);

    // Where the boot section's size comes from, as the user chose it (kept until the program
    // ends): the file's fuses, none, or a size of the chosen part's.
    enum class BootChoice : std::uint8_t { Fuses, None, Size };
    void ChooseBoot(BootChoice choice, std::uint32_t bytes = 0);
    BootChoice Boot() const { return bootChoice_; }
    std::uint32_t BootBytes() const { return bootBytes_; }
    // The boot section the choice gives on the chosen controller's flash; nothing without one.
    std::optional<TBootSection> BootSection() const;
    // Whether the file's fuses set a boot section on the chosen controller.
    bool FusesSetBoot() const;

    // A boot loader's image laid over the file's until the next explicit open: read (its
    // reader's errors raised, nothing changed then), and read again after a rebuild.
    void ReadBootLoader(const QString& fileName);
    const QString& BootLoaderFile() const { return bootLoaderFile_; }
    const std::optional<TBootLoaderOverlay>& BootLoader() const { return layout_.BootLoader(); }
    // The file's image alone, without the boot loader.
    const THexContainer& ApplicationStore() const { return layout_.ApplicationStore(); }

    // A second file the shown image is compared with (a read-back of the chip, in any format),
    // until the next explicit open or EndComparison: read as the opened file is, its image of
    // the same memory laid onto the same controller (its reader's errors raised, nothing
    // changed then). Where the two differ is found anew whenever the shown image or the
    // controller changes; a byte no record writes reads FF on either side.
    void CompareWith(const QString& fileName);
    void EndComparison();
    // Reads the compared file again, as a new read-back has rewritten it: taken when it ends as
    // a finished file does; one that fails to read, or is unfinished, keeps the comparison as it
    // was. Whether it was taken.
    bool ReadComparedAgain();
    bool Comparing() const { return compared_.has_value(); }
    const QString& ComparedFile() const { return comparedFile_; }
    // Where the shown image differs from the compared file's; empty while there is none.
    const TImageChanges& Differences() const { return differences_; }

Q_SIGNALS:
    // The image, the controller, the pages or the fit have changed.
    void Changed();

private:
    // The file read anew, on the chosen controller, its symbols read (a broken symbol table
    // fails here): what an open or a reload takes once it is whole.
    TImageLayout Read(const QString& fileName, Memory kind) const;

    // Lays the boot loader's image, when one is read, over a layout read anew.
    void LayBootLoaderOnto(TImageLayout& layout) const;
    // Finds where the shown image differs from the compared file's, while there is one.
    void Compare();

    TImageLayout layout_;
    QString fileName_;
    TImageChanges changes_;
    BootChoice bootChoice_ = BootChoice::Fuses;
    std::uint32_t bootBytes_ = 0;
    QString bootLoaderFile_;
    std::optional<THexContainer> bootLoader_; // as read
    std::optional<TImageLayout> compared_;
    QString comparedFile_;
    TImageChanges differences_;
};

} // namespace pagora
