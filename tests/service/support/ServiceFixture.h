#pragma once

#include "service/api/Service.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>

namespace service::testing {

inline constexpr double fixtureStartTime = 1'750'000'000.0; // June 2025

// A temporary folder removed with the object.
class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// A service on a fresh copy of a demo database, with a manual clock. The demo
// catalogue is built once per test program and copied, so each test starts
// from the same state without paying for the seeding again.
class ServiceFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ServiceConfig BaseConfig() const;
    // Content tests need no fingerprints; recognition tests ask for a few seconds.
    virtual double SoundtrackSeconds() const { return 0.0; }
    void Restart();

    Response Call(const std::string& method, const std::string& target, const std::string& body = "",
        const std::string& session = "", const std::string& address = "127.0.0.1");
    // Throws when the reply is not JSON.
    static nlohmann::json Json(const Response& response);

    std::string NewUserKey(const std::string& device = "device-1");
    nlohmann::json NewSessionRecord(const std::string& locale = "es_ES", const std::string& version = "6.33",
        const std::string& address = "127.0.0.1", const std::string& device = "device-1");
    std::string NewSession(const std::string& locale = "es_ES", const std::string& address = "127.0.0.1");

    // Creates an account and logs it in on `session`; returns the profile guid.
    std::string CreateAndLogIn(const std::string& session, const std::string& email = "ana@example.org",
        const std::string& digest = "5baa61e4c9b93f3f0682250b6cf8331b7ee68fd8");

    // First media of a kind as the catalogue lists it (most viewed order).
    nlohmann::json FirstMedia(const std::string& session, int mediaType);

    double now { fixtureStartTime };
    std::unique_ptr<TempDirectory> directory;
    std::unique_ptr<Service> service;
};

} // namespace service::testing
