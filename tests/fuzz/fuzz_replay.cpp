// Fuzz target: arbitrary text as a replay script. It may only print and end
// with status 0, 2 or 3; a dump never shows a value that is not finite.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "script/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out, err;
    // No input may run for long: a tick line may ask for at most 10^4.
    const auto status = kullerfeld::replay::run(in, out, err, {.maxTicks = 10'000});
    if (status != 0 && status != 2 && status != 3) std::abort();
    const std::string printed = out.str();
    if (printed.find("inf") != std::string::npos || printed.find("nan") != std::string::npos) {
        std::fprintf(stderr, "a dump printed a value that is not finite\n");
        std::abort();
    }
    if (status != 0 && err.str().find("line ") == std::string::npos) std::abort();
    return 0;
}
