#pragma once
// The shared test fixture: a fresh engine, a clean clock and input, captured log entries, and a
// temporary folder removed after the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace mz::test {

// A folder of its own for one test, deleted with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path; }
    std::string Str() const { return path.string(); }

private:
    std::filesystem::path path;
};

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Engine& E() { return *engine; }
    // Frames of 1/60 s of real time each.
    void Frames(int count) { engine->RunFrames(count, 60); }
    void Seconds(double seconds) { engine->RunSeconds(seconds, 60); }
    bool Logged(LogLevel level, const std::string& text) const { return Log::Contains(level, text); }

    std::unique_ptr<TempDir> temp;
    std::unique_ptr<Engine> engine;
};

} // namespace mz::test
