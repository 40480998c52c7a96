/*
 * Runs eight client threads against one service and checks that no request fails and no view is
 * lost. Each thread has its own session and alternates between viewing the same film and reading
 * its history. After the join, the ranking and the row count in the database are compared with the
 * number of views sent.
 */
#include "service/store/SqliteConnection.h"
#include "service/support/ServiceFixture.h"

#include <atomic>
#include <thread>

namespace service::testing {
namespace {

class Concurrency : public ServiceFixture { };

// The worker pool calls the handler from many threads at once: every write
// must land and every reply must be whole.
TEST_F(Concurrency, ParallelRequestsLoseNoWritesAndFailNone)
{
    const std::string setup = NewSession();
    const auto films
        = Json(Call("GET", "/wapi/media/findByMostViewed?media_type=0&page=0&page_size=10", "", setup));
    // The lowest-ranked film of the page, so reaching first place has to come from the views
    // below.
    const std::string last = films.back().at("guid");

    constexpr int threads = 8;
    constexpr int viewsPerThread = 20;
    std::atomic<int> failures { 0 };
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            // A device per thread keeps the histories apart, so each thread can expect its own
            // view on top.
            const std::string device = "parallel-" + std::to_string(t);
            const std::string session = NewSessionRecord("es_ES", "6.33", "127.0.0.1", device).at("guid");
            for (int i = 0; i < viewsPerThread; ++i) {
                failures += Call("GET", "/wapi/media/" + last + "/actions/view", "", session).status != 200;
                const auto page
                    = Call("GET", "/wapi/media/findByMyViewHistory?page=0&page_size=5", "", session);
                failures += page.status != 200 || Json(page).at(0).at("guid") != last;
            }
        });
    }
    for (auto& worker : workers)
        worker.join();
    EXPECT_EQ(failures, 0);
    const auto ranking
        = Json(Call("GET", "/wapi/media/findByMostViewed?media_type=0&page=0&page_size=10", "", setup));
    EXPECT_EQ(ranking.at(0).at("guid"), last);
    SqliteConnection db(BaseConfig().databasePath);
    auto views = db.Query("SELECT COUNT(*) FROM media_views WHERE media_guid = ?", last);
    ASSERT_TRUE(views.Next());
    // 8 * 20 = 160 rows; a lost or doubled write changes the count.
    EXPECT_EQ(views.Int(0), threads * viewsPerThread);
}

} // namespace
} // namespace service::testing
