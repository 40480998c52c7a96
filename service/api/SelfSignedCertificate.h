#pragma once

#include <filesystem>
#include <string>

namespace service {

struct CertificateFiles {
    std::filesystem::path certificate;
    std::filesystem::path privateKey;
};

// A self-signed certificate (RSA 2048, SHA-256, a year of validity) for local
// HTTPS, valid for "localhost", 127.0.0.1 and ::1 plus `hostName` when given.
// The key file is written readable by its owner only. Throws
// std::runtime_error when OpenSSL or the file system fails.
CertificateFiles GenerateSelfSignedCertificate(
    const std::filesystem::path& directory, const std::string& hostName = "");

} // namespace service
