#pragma once

// A recording kept in memory, for tests that read back what a window recorded.

#include <string>
#include <string_view>

#include "script/recorder.h"

namespace kullerfeld::testing {

class MemorySink final : public script::LineSink {
public:
    bool write(std::string_view lines) override {
        text.append(lines);
        return true;
    }
    std::string text;
};

}  // namespace kullerfeld::testing
