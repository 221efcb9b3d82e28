#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pagora {

// SHA-256 (FIPS 180-4) of bytes handed over in any number of pieces.
class TSha256 {
public:
    TSha256();
    void Add(std::string_view bytes);
    void Add(std::uint8_t byte) { Add(std::string_view(reinterpret_cast<const char*>(&byte), 1)); }
    // The digest as 64 lower-case hexadecimal digits, as sha256sum prints it. Ends the hash:
    // nothing may be added afterwards.
    std::string HexDigest();

    static std::string Of(std::string_view bytes) {
        TSha256 hash;
        hash.Add(bytes);
        return hash.HexDigest();
    }

private:
    void Block(const std::uint8_t* block);

    std::array<std::uint32_t, 8> state_;
    std::array<std::uint8_t, 64> pending_{};
    std::size_t pendingSize_ = 0;
    std::uint64_t length_ = 0; // bytes added
};

} // namespace pagora
