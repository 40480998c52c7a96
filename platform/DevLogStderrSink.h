#pragma once

#include "platform/DevLogSink.h"

#include <iosfwd>

namespace platform {

// "[warning] text" lines with the markup taken out, for a terminal.
class DevLogStderrSink final : public DevLogSink {
public:
    DevLogStderrSink();
    explicit DevLogStderrSink(std::ostream& out);

    void Write(engine::LogLevel level, std::string_view text) override;

private:
    std::ostream& m_out;
};

} // namespace platform
