// kullerfeld-replay [FILE]: runs a script of ticks, slider moves, window
// sizes and pointer gestures against the playfield, without a window.

#include <iostream>
#include <string>
#include <vector>

#include "program.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

std::string utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
    bytes.pop_back();  // the terminating null
    return bytes;
}

}  // namespace

// Windows: the arguments come as UTF-16 (wmain, linked with -municode) and
// go on as UTF-8. The standard streams are binary, so that the output is
// byte for byte the one on Linux ("\n", not "\r\n") and a Ctrl-Z in a
// script is a byte like any other, not the end of the input.
int wmain(int argc, wchar_t** argv) {
    for (FILE* stream : {stdin, stdout, stderr}) _setmode(_fileno(stream), _O_BINARY);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(utf8(argv[i]));
    std::ios::sync_with_stdio(false);
    return kullerfeld::replay::runProgram(args, std::cin, std::cout, std::cerr);
}

#else

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    return kullerfeld::replay::runProgram({argv + 1, argv + argc}, std::cin, std::cout, std::cerr);
}

#endif
