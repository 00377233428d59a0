/*
 * Passes a share to one process-wide backend. Share is the fixed outer step and Open the part a
 * backend supplies: one starts a program and remembers its process id, the other stores the call.
 * A reference from Current holds only until Install replaces the backend.
 */
#include "platform/share/ShareBackend.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include "platform/core/Log.h"
#include "platform/core/Trace.h"

extern char** environ;

namespace mz {
namespace {

std::unique_ptr<ShareBackend>& Installed() {
    static std::unique_ptr<ShareBackend> backend = std::make_unique<RecordingShareBackend>();
    return backend;
}

// The game does not wait for the mail composer; composers that have finished since the last
// share are collected here so they do not linger as zombies.
void ReapFinishedChildren(std::vector<int>& children) {
    // With WNOHANG, waitpid returns 0 while the child still runs, and only then is the id kept; a
    // collected child or an error, such as no child of that id, drops it.
    std::erase_if(children, [](int pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

} // namespace

void ShareBackend::Share(const std::string& file, const std::string& subject, const std::string& text) {
    Trace::Emit({{"event", "share"}, {"file", file}, {"subject", subject}, {"text", text}});
    Open(file, subject, text);
}

ShareBackend& ShareBackend::Current() { return *Installed(); }

void ShareBackend::Install(std::unique_ptr<ShareBackend> backend) {
    // Null is ignored, so Current has a backend to return. The previous backend is destroyed here.
    if (backend) Installed() = std::move(backend);
}

std::vector<std::string> DesktopShareBackend::Arguments(const std::string& file, const std::string& subject,
                                                        const std::string& text) const {
    return {program, "--subject", subject, "--body", text, "--attach", file};
}

void DesktopShareBackend::Open(const std::string& file, const std::string& subject, const std::string& text) {
    ReapFinishedChildren(children);
    std::vector<std::string> args = Arguments(file, subject, text);
    std::vector<char*> argv;
    // argv only points into the strings of args, so args must stay as it is until the spawn call
    // returns.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    int err = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (err != 0)
        Log::Error("Share: cannot start " + program + ": " + std::strerror(err));
    else
        children.push_back(child);
}

void RecordingShareBackend::Open(const std::string& file, const std::string& subject, const std::string& text) {
    calls.push_back({file, subject, text});
}

} // namespace mz
