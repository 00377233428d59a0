/*
 * Holds the one backend of the process in a function-local static, filled on first use if nothing
 * was installed.
 */
#include "platform/audio/AudioBackend.h"

#include "platform/audio/NullAudioBackend.h"

namespace mz {
namespace {
std::unique_ptr<AudioBackend>& Installed() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}
} // namespace

AudioBackend& AudioBackend::Current() {
    auto& backend = Installed();
    if (!backend) backend = std::make_unique<NullAudioBackend>();
    return *backend;
}

// Destroys the previous backend, so a reference from Current() must not be kept across this call.
void AudioBackend::Install(std::unique_ptr<AudioBackend> backend) { Installed() = std::move(backend); }

} // namespace mz
