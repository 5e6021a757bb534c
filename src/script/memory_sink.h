#pragma once

// A recording kept whole in memory: the page's, which a save hands out, and
// the one tests read back.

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
