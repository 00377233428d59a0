#pragma once
// The CRC-32 checksum (the zlib/PNG polynomial) that stored files carry to detect damage.
#include <cstdint>
#include <string_view>

namespace mz {

std::uint32_t Crc32(std::string_view bytes);

} // namespace mz
