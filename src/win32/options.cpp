#include "options.h"

#ifndef KULLERFELD_VERSION
#define KULLERFELD_VERSION "unknown"
#endif

namespace kullerfeld::win32 {

namespace {

#define KULLERFELD_WIDEN2(text) L##text
#define KULLERFELD_WIDEN(text) KULLERFELD_WIDEN2(text)

constexpr wchar_t Help[] =
    L"Usage: kullerfeld [options]\n"
    L"A ball flies across the window and bounces off its edges, five obstacles and the speed slider.\n"
    L"Drag the obstacles, resize the yellow one by its edges and corners, and double-click to put\n"
    L"the ball where the pointer is.\n"
    L"\n"
    L"Options:\n"
    L"  -h, --help       Show this help.\n"
    L"  -v, --version    Show the version.\n"
    L"  --record <FILE>  Record the session into FILE (replaced if it exists), as a\n"
    L"                   script that kullerfeld-replay FILE plays back exactly.\n";

Options failure(const std::wstring& what) {
    return {{}, true, 2, L"kullerfeld: " + what + L"\nTry 'kullerfeld --help'.\n"};
}

}  // namespace

Options readOptions(const std::vector<std::wstring>& arguments) {
    bool help = false;
    bool version = false;
    bool record = false;
    std::wstring recordPath;
    std::vector<std::wstring> positional;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::wstring& a = arguments[i];
        if (a == L"--") {
            positional.insert(positional.end(), arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                              arguments.end());
            break;
        }
        if (a.size() < 2 || a[0] != L'-') {
            positional.push_back(a);
            continue;
        }
        // Long options take one dash or two, and a value after "=" or as the next word.
        const std::wstring body = a.substr(a[1] == L'-' ? 2 : 1);
        const std::size_t equals = body.find(L'=');
        const std::wstring name = body.substr(0, equals);
        if (name == L"h" || name == L"help" || name == L"?") {
            help = true;
        } else if (name == L"v" || name == L"version") {
            version = true;
        } else if (name == L"record") {
            record = true;
            if (equals != std::wstring::npos) {
                recordPath = body.substr(equals + 1);
            } else if (i + 1 < arguments.size()) {
                recordPath = arguments[++i];
            } else {
                return failure(L"Missing value after '" + a + L"'.");
            }
        } else {
            return failure(L"Unknown option '" + name + L"'.");
        }
    }
    if (!positional.empty()) return failure(L"unexpected argument '" + positional.front() + L"'");
    if (help) return {{}, true, 0, Help};
    if (version) return {{}, true, 0, L"kullerfeld " KULLERFELD_WIDEN(KULLERFELD_VERSION) L"\n"};
    if (record && recordPath.empty()) return failure(L"--record needs a file name");
    return {recordPath, false, 0, {}};
}

}  // namespace kullerfeld::win32
