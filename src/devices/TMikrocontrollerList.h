#pragma once

#include "devices/TMikrocontroller.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

namespace pagora {

// The groups of the chooser, in their order: the first list of 84 parts, in the order it has
// always had; then the parts added to it, by family, each group in natural order (ATtiny84a
// before ATtiny441): the classic ATtiny, ATmega and AT90 parts, and the series programmed over
// UPDI.
enum class TChooserGroup : std::uint8_t {
    FirstList,
    ATtiny,
    ATmega,
    AT90,
    TinyAvr0,
    TinyAvr1,
    TinyAvr2,
    MegaAvr0,
    AvrDA,
    AvrDB,
    AvrDD,
    AvrEA,
};

// Whether name a comes before name b in natural order: runs of digits compare by their value,
// everything else letter by letter ("ATtiny84a" < "ATtiny441" < "ATtiny1634").
bool NaturalLess(std::string_view a, std::string_view b);

// The owning list of controller descriptions, in chooser order. Freeing the list frees every
// description in it; references and pointers handed out by Items and FindByName stay valid as
// long as the list lives.
class TMikrocontrollerList {
    using Storage = std::vector<std::unique_ptr<TMikrocontroller>>;

public:
    // Walks the descriptions themselves, from index 0 upward.
    template <typename Value, typename Base> class Iterator {
    public:
        using value_type = TMikrocontroller;
        using difference_type = std::ptrdiff_t;
        using reference = Value&;
        using pointer = Value*;
        using iterator_category = std::forward_iterator_tag;

        Iterator() = default;
        explicit Iterator(Base it) : it_(it) {}
        reference operator*() const { return **it_; }
        pointer operator->() const { return it_->get(); }
        Iterator& operator++() {
            ++it_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++it_;
            return before;
        }
        bool operator==(const Iterator&) const = default;

    private:
        Base it_{};
    };
    using iterator = Iterator<TMikrocontroller, Storage::iterator>;
    using const_iterator = Iterator<const TMikrocontroller, Storage::const_iterator>;

    TMikrocontrollerList() = default;
    TMikrocontrollerList(const TMikrocontrollerList&) = delete;
    TMikrocontrollerList& operator=(const TMikrocontrollerList&) = delete;
    TMikrocontrollerList(TMikrocontrollerList&&) = default;
    TMikrocontrollerList& operator=(TMikrocontrollerList&&) = default;

    int Count() const { return static_cast<int>(items_.size()); }
    // The entry at index 0 .. Count() - 1; any other index throws std::out_of_range.
    TMikrocontroller& Items(int index);
    const TMikrocontroller& Items(int index) const;

    // Appends a description and takes it over; a null pointer is ignored.
    void Add(std::unique_ptr<TMikrocontroller> controller);

    // The first entry whose ControllerName equals name byte for byte (letter case counts,
    // nothing is trimmed), or nullptr. The empty name finds nothing.
    TMikrocontroller* FindByName(std::string_view name);
    const TMikrocontroller* FindByName(std::string_view name) const;

    // The entry whose name equals name in any letter case ("ATmega328P" for "ATmega328p"), when
    // exactly one does; nullptr otherwise. What a user types is looked up so; the chooser's
    // names and FindByName keep to the exact name.
    const TMikrocontroller* FindByNameIgnoringCase(std::string_view name) const;
    // The entries whose signature is these three bytes (the first most significant), in list
    // order. More than one where names share a description (ATmega8, ATmega8a) and where parts
    // share a signature (ATmega165, ATmega169p).
    std::vector<const TMikrocontroller*> WithSignature(std::int32_t signature) const;

    // Appends one description for each name of the first list, in its order, then one for
    // each part the device tables add, group by group (ChooserGroupAt), then assigns the
    // compatibility groups.
    void CreateAll();
    // How many entries the first list has: 84. They come first.
    static constexpr int kFirstListCount = 84;
    // The chooser group of the entry at that index.
    TChooserGroup ChooserGroupAt(int index) const;
    // Sets CompatibleWith of every member of the compatibility groups to its whole group.
    void AssignCompatibility();

    iterator begin() { return iterator(items_.begin()); }
    iterator end() { return iterator(items_.end()); }
    const_iterator begin() const { return const_iterator(items_.begin()); }
    const_iterator end() const { return const_iterator(items_.end()); }

private:
    Storage items_;
};

} // namespace pagora
