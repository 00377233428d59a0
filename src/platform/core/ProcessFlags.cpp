#include "platform/core/ProcessFlags.h"

#include <algorithm>
#include <deque>

namespace mz {
namespace {

// Filled before main by the registrations; a deque, so a flag found once stays where it is.
std::deque<ProcessFlag>& Registry() {
    static std::deque<ProcessFlag> flags;
    return flags;
}

} // namespace

ProcessFlags::Registration::Registration(std::string_view name, bool* value, bool startValue, FlagGroup group) {
    auto& flags = Registry();
    // A header seen by several parts of the program registers its flag once.
    for (const ProcessFlag& f : flags)
        if (f.value == value) return;
    flags.push_back({name, value, startValue, group});
}

std::vector<ProcessFlag> ProcessFlags::All() {
    std::vector<ProcessFlag> out(Registry().begin(), Registry().end());
    std::sort(out.begin(), out.end(), [](const ProcessFlag& a, const ProcessFlag& b) { return a.name < b.name; });
    return out;
}

std::vector<ProcessFlag> ProcessFlags::Group(FlagGroup group) {
    std::vector<ProcessFlag> out = All();
    std::erase_if(out, [group](const ProcessFlag& f) { return f.group != group; });
    return out;
}

void ProcessFlags::ResetToStart() {
    for (ProcessFlag& f : Registry()) *f.value = f.startValue;
}

const ProcessFlag* ProcessFlags::Find(std::string_view name) {
    for (const ProcessFlag& f : Registry())
        if (f.name == name) return &f;
    return nullptr;
}

} // namespace mz
