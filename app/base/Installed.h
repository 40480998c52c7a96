#pragma once

#include "app/base/ClassName.h"

#include <stdexcept>
#include <typeinfo>

namespace quorin {

// The one installed implementation of an interface T that a folder below
// the app's root declares and the root implements: the root installs it
// for as long as it lives, and the folder reaches the root through it
// instead of through an include.
//
//   class Navigation : public Installed<Navigation> { ... };
template <class T> class Installed {
public:
    // Throws std::logic_error while no root is installed.
    static T& Current()
    {
        if (!s_installed)
            throw std::logic_error(ClassName(typeid(T)) + ": no app root is installed");
        return *s_installed;
    }
    static T* TryCurrent() { return s_installed; }
    static void Install(T* implementation) { s_installed = implementation; }

    // Takes `implementation` out, unless another one has replaced it since.
    static void Uninstall(const T* implementation)
    {
        if (s_installed == implementation)
            s_installed = nullptr;
    }

protected:
    Installed() = default;
    ~Installed() = default;

private:
    static inline T* s_installed = nullptr;
};

} // namespace quorin
