// Any bytes as a save file: decoding never crashes, and whatever decodes encodes back to the very
// same bytes (so nothing but a whole, checked record is ever taken for progress). An input of a
// save file's length is tried a second time with its checksum made right, so that the checks of
// the record's values are reached too, not only the checksum.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/SaveSystem.h"
#include "platform/storage/Crc32.h"

namespace {

void Check(const std::string& bytes) {
    if (auto record = mz::SaveSystem::Decode(bytes)) {
        if (mz::SaveSystem::Encode(*record) != bytes) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    Check(bytes);
    static const std::size_t fileSize = mz::SaveSystem::Encode(mz::GameData{}).size();
    if (bytes.size() == fileSize) {
        const std::uint32_t crc = mz::Crc32(std::string_view(bytes).substr(0, fileSize - 4));
        for (int i = 0; i < 4; ++i) bytes[fileSize - 4 + i] = static_cast<char>((crc >> (8 * i)) & 0xFFu);
        Check(bytes);
    }
    return 0;
}
