// The page cannot start programs. The one program the game starts is the desktop's mail composer
// with the score picture attached (DesktopShareBackend): in the page that request goes to the
// browser's share sheet where it has one that takes files, and is a download of the picture where
// not. The composer's arguments are "--subject S --body T --attach FILE".
#include <emscripten.h>
#include <spawn.h>

#include <cerrno>
#include <cstring>
#include <string>

// clang-format off
EM_JS(void, MizzaraShareFile, (const char* file, const char* subject, const char* text), {
    var path = UTF8ToString(file), title = UTF8ToString(subject), body = UTF8ToString(text);
    var name = path.split('/').pop() || 'mizzara.png';
    var bytes;
    try { bytes = FS.readFile(path); } catch (e) { console.warn('Mizzara: nothing to share at ' + path); return; }
    var blob = new Blob([bytes], { type: name.endsWith('.png') ? 'image/png' : 'application/octet-stream' });
    var download = function () {
        var a = document.createElement('a');
        a.href = URL.createObjectURL(blob);
        a.download = name;
        document.body.appendChild(a);
        a.click();
        setTimeout(function () { URL.revokeObjectURL(a.href); a.remove(); }, 1000);
    };
    var shared = typeof File === 'function' ? new File([blob], name, { type: blob.type }) : null;
    if (shared && navigator.canShare && navigator.canShare({ files: [shared] })) {
        navigator.share({ files: [shared], title: title, text: body }).catch(function (e) {
            if (!e || e.name !== 'AbortError') download();
        });
    } else {
        download();
    }
});
// clang-format on

extern "C" int posix_spawnp(pid_t* pid, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                            char* const argv[], char* const[]) {
    std::string file, subject, text;
    for (int i = 1; argv && argv[i] && argv[i + 1]; ++i) {
        const std::string key = argv[i];
        if (key == "--attach") file = argv[++i];
        else if (key == "--subject") subject = argv[++i];
        else if (key == "--body") text = argv[++i];
    }
    if (file.empty()) return ENOSYS;
    MizzaraShareFile(file.c_str(), subject.c_str(), text.c_str());
    if (pid) *pid = 0;
    return 0;
}
