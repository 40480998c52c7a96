#include "app/base/Installed.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

class Greeter : public quorin::Installed<Greeter> {
public:
    explicit Greeter(std::string word)
        : word(std::move(word))
    {
    }
    std::string word;
};

// A root that goes after another took its place must not take the new one
// out with it.
TEST(Installed, AnImplementationTakesOutOnlyItselfAndNoneIsAClearError)
{
    Greeter first("first");
    Greeter second("second");
    Greeter::Install(&first);
    Greeter::Install(&second);
    Greeter::Uninstall(&first);
    ASSERT_EQ(Greeter::TryCurrent(), &second);
    EXPECT_EQ(Greeter::Current().word, "second");

    Greeter::Uninstall(&second);
    EXPECT_EQ(Greeter::TryCurrent(), nullptr);
    try {
        Greeter::Current();
        FAIL() << "Current() gave an implementation while none was installed";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Greeter: no app root is installed");
    }
}

} // namespace
