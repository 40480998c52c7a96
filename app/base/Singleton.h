#pragma once

#include "app/base/ClassName.h"

#include "engine/Log.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace quorin {

// A process-wide instance of a plain class, made on the first read of
// Instance() through T's non-public parameterless constructor (T befriends
// Singleton<T>). A public constructor would let others make more instances,
// so a T that has one is refused.
//
//   class QuorinManager : public Singleton<QuorinManager> {
//       friend class Singleton<QuorinManager>;
//       QuorinManager();
//   };
//
// The instance is visible only once its constructor has returned; a
// constructor that reads Instance() itself fails instead of deadlocking.
template <class T> class Singleton {
public:
    static T& Instance()
    {
        if (T* existing = _instance.load(std::memory_order_acquire))
            return *existing;
        std::lock_guard lock(_lock);
        if (T* existing = _instance.load(std::memory_order_relaxed))
            return *existing;
        if (_constructing)
            throw std::logic_error(
                "'" + ClassName(typeid(T)) + "' read its own Instance while being constructed");
        _owned = Create();
        _instance.store(_owned.get(), std::memory_order_release);
        return *_owned;
    }

    static bool HasInstance() { return _instance.load(std::memory_order_acquire) != nullptr; }

    // Ends the instance: for the end of the app, and between tests that each
    // run an app of their own.
    static void DestroyInstance()
    {
        std::unique_ptr<T> gone;
        {
            std::lock_guard lock(_lock);
            _instance.store(nullptr, std::memory_order_release);
            gone = std::move(_owned);
        }
    }

protected:
    Singleton() = default;

private:
    static std::unique_ptr<T> Create()
    {
        if constexpr (std::is_default_constructible_v<T> || !requires { new T(); }) {
            const std::string message
                = "A private or protected constructor is missing for '" + ClassName(typeid(T)) + "'.";
            engine::LogError(message);
            throw std::logic_error(message);
        } else {
            struct Guard {
                Guard() { _constructing = true; }
                ~Guard() { _constructing = false; }
            } guard;
            return std::unique_ptr<T>(new T());
        }
    }

    static inline std::atomic<T*> _instance { nullptr };
    static inline std::unique_ptr<T> _owned;
    static inline std::recursive_mutex _lock;
    static inline bool _constructing { false };
};

} // namespace quorin
