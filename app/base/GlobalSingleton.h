#pragma once

#include <memory>

namespace quorin {

// A process-wide instance of a plain class with a public parameterless
// constructor, made on the first read of Instance(). Main thread only: there
// is no lock.
template <class T> class GlobalSingleton {
public:
    static T& Instance()
    {
        if (!mInstance)
            mInstance = std::make_unique<T>();
        return *mInstance;
    }

    static bool HasInstance() { return mInstance != nullptr; }
    static void DestroyInstance() { mInstance.reset(); }

private:
    static inline std::unique_ptr<T> mInstance;
};

} // namespace quorin
