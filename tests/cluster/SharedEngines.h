#pragma once

#include "cluster/PostgresServer.h"
#include "cluster/RedisServer.h"

#include <gtest/gtest.h>

#include <string>

namespace service::testing {

// A fresh PostgreSQL database and the shared Redis for each test, or the
// test skipped, saying why, where either engine is not installed.
class SharedEngines : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* postgres = PostgresServer::Shared();
        if (!postgres)
            GTEST_SKIP() << "PostgreSQL tests skipped: " << PostgresServer::Unavailable();
        auto* redis = RedisServer::Shared();
        if (!redis)
            GTEST_SKIP() << "Redis tests skipped: " << RedisServer::Unavailable();
        database = postgres->NewDatabase();
        jobs = redis->Url();
    }

    std::string database;
    std::string jobs;
};

} // namespace service::testing
