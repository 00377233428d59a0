#pragma once
// The device's share sheet as the game sees it: one file, a subject and a text. The desktop form
// opens the desktop's mail composer with the file attached (xdg-email, started with an argument
// list, never through a shell) and does not wait for it; the recording form keeps the calls (tests
// and headless runs). Every share is traced: {"event":"share","file":F,"subject":S,"text":T}.
#include <memory>
#include <string>
#include <vector>

namespace mz {

class ShareBackend {
public:
    virtual ~ShareBackend() = default;
    // Traces the share, then hands it to the device.
    void Share(const std::string& file, const std::string& subject, const std::string& text);

    // The backend in use; a recording one until the application installs another.
    static ShareBackend& Current();
    static void Install(std::unique_ptr<ShareBackend> backend);

protected:
    virtual void Open(const std::string& file, const std::string& subject, const std::string& text) = 0;
};

class DesktopShareBackend : public ShareBackend {
public:
    // The program started, looked up on the PATH.
    std::string program = "xdg-email";

    // The argument list given to the program, the program's name first.
    std::vector<std::string> Arguments(const std::string& file, const std::string& subject, const std::string& text) const;

protected:
    void Open(const std::string& file, const std::string& subject, const std::string& text) override;

private:
    std::vector<int> children; // process ids of composers not yet collected
};

class RecordingShareBackend : public ShareBackend {
public:
    struct Call {
        std::string file;
        std::string subject;
        std::string text;
    };
    const std::vector<Call>& Calls() const { return calls; }
    void Clear() { calls.clear(); }

protected:
    void Open(const std::string& file, const std::string& subject, const std::string& text) override;

private:
    std::vector<Call> calls;
};

} // namespace mz
