#pragma once

#include <filesystem>
#include <string>

namespace testing_http {

// A fresh key and self-signed certificate for 127.0.0.1 and localhost,
// written as PEM files into `folder`.
struct SelfSignedCertificate {
    std::filesystem::path certificateFile;
    std::filesystem::path keyFile;

    static SelfSignedCertificate Create(const std::filesystem::path& folder, const std::string& name);
};

} // namespace testing_http
