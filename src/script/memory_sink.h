#pragma once

// A recording kept whole in one string, for tests to read back.

#include <string>
#include <string_view>

#include "script/recorder.h"

namespace kullerfeld::script {

class MemorySink final : public LineSink {
public:
    bool write(std::string_view lines) override {
        text.append(lines);
        return true;
    }
    std::string text;
};

}  // namespace kullerfeld::script
