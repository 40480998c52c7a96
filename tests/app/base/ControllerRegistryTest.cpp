/*
 * Checks that a controller enters its manager's registry when built and leaves it when destroyed,
 * under the type it hands to its base. Two empty controller types serve as keys, and a lookup that
 * misses throws std::out_of_range. The manager is declared before the controllers, so they are
 * destroyed first and can still reach it to remove themselves.
 */
#include "app/base/Controller.h"
#include "app/base/Manager.h"

#include <gtest/gtest.h>

namespace {

class FirstController final : public quorin::Controller {
public:
    // The type is passed up explicitly, since typeid(*this) inside the base constructor would give
    // the base class.
    explicit FirstController(quorin::Manager& manager)
        : Controller(manager, typeid(FirstController))
    {
    }
};

class SecondController final : public quorin::Controller {
public:
    explicit SecondController(quorin::Manager& manager)
        : Controller(manager, typeid(SecondController))
    {
    }
};

// Turns a failed lookup into its message and a successful one into "no error". Exceptions of other
// types pass through and fail the test.
std::string ErrorOf(const quorin::Manager& manager, const std::type_info& type)
{
    try {
        manager.GetController(type);
    } catch (const std::out_of_range& error) {
        return error.what();
    }
    return "no error";
}

TEST(ControllerRegistry, ControllersRegisterThemselvesUnderTheirOwnType)
{
    quorin::Manager manager;
    FirstController first(manager);
    SecondController second(manager);
    EXPECT_EQ(&manager.GetController<FirstController>(), &first);
    EXPECT_EQ(&manager.GetController(typeid(SecondController)), &second);
    EXPECT_EQ(manager.GetControllers().size(), 2u);
}

TEST(ControllerRegistry, MissingControllersFailWithTheirMessages)
{
    quorin::Manager manager;
    EXPECT_EQ(ErrorOf(manager, typeid(FirstController)), "NO EXIST ANY ATTACHED CONTROLLER");
    FirstController first(manager);
    EXPECT_EQ(ErrorOf(manager, typeid(SecondController)), "SecondController IS NOT AN ATTACHED CONTROLLER");
}

TEST(ControllerRegistry, ASecondControllerOfATypeIsIgnoredAndRemovalIsQuiet)
{
    quorin::Manager manager;
    FirstController first(manager);
    {
        FirstController duplicate(manager);
        EXPECT_EQ(&manager.GetController<FirstController>(), &first);
    }
    // The duplicate going away leaves the first one's entry alone.
    EXPECT_EQ(&manager.GetController<FirstController>(), &first);

    // Removing a type that is not attached does nothing. After the next line first is out of the
    // registry while still alive, so its own removal at the end of the test must be harmless too.
    manager.RemoveController(typeid(SecondController));
    manager.RemoveController(typeid(FirstController));
    EXPECT_EQ(ErrorOf(manager, typeid(FirstController)), "NO EXIST ANY ATTACHED CONTROLLER");
}

TEST(ControllerRegistry, AControllerLeavesTheRegistryWhenItGoes)
{
    quorin::Manager manager;
    // Keeps the registry from being empty, which would give the other message.
    SecondController second(manager);
    {
        FirstController first(manager);
    }
    EXPECT_EQ(ErrorOf(manager, typeid(FirstController)), "FirstController IS NOT AN ATTACHED CONTROLLER");
}

} // namespace
