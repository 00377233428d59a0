// Any bytes as a save file: decoding never crashes, and whatever decodes encodes back to the very
// same bytes (so nothing but a whole, checked record is ever taken for progress).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/SaveSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (auto record = mz::SaveSystem::Decode(bytes)) {
        if (mz::SaveSystem::Encode(*record) != bytes) std::abort();
    }
    return 0;
}
