/*
 * Gives each test its own temporary folder, a new engine, a reset clock and input, no trace sinks
 * and an empty captured log.
 */
#include "EngineFixture.h"

#include <atomic>
#include <random>

#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/input/Input.h"

namespace mz::test {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    path = std::filesystem::temp_directory_path() /
           ("mizzara-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path);
}

TempDir::~TempDir() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

void EngineFixture::SetUp() {
    Time::Reset();
    Input::Reset();
    Trace::ClearSinks();
    Log::SetEcho(false);
    Log::SetCapture(true);
    Log::ClearCaptured();
    temp = std::make_unique<TempDir>();
    engine = std::make_unique<Engine>();
}

void EngineFixture::TearDown() {
    // The engine goes first, while the clock and the folder are still there.
    engine.reset();
    Trace::ClearSinks();
    Log::SetCapture(false);
    Log::ClearCaptured();
    Log::SetEcho(true);
    Time::Reset();
    temp.reset();
}

} // namespace mz::test
