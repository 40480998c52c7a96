#pragma once

#include "engine/DestroyedObject.h"
#include "engine/Object.h"

#include <memory>
#include <type_traits>
#include <typeinfo>

namespace engine {

[[noreturn]] void ThrowDestroyedObject(const std::type_info& type, bool wasEmpty);

// A weak reference to a node or a component. Code that keeps an object
// across frames (lambdas, tasks, routines of other components) keeps a
// handle, never a raw pointer: once the object is destroyed, get() raises
// DestroyedObject instead of touching freed memory.
//
// The type is checked where a handle is made from an object, not where one
// is declared, so that a class can keep a Handle<T> member of a T it only
// declares.
template <class T> class Handle {
public:
    Handle() = default;
    Handle(T& object)
        : m_life(object.lifeToken())
        , m_object(&object)
    {
        RefersToAnObject();
    }
    Handle(T* object)
    {
        RefersToAnObject();
        if (object) {
            m_life = object->lifeToken();
            m_object = object;
        }
    }
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Handle(const Handle<U>& other)
        : m_life(other.m_life)
        , m_object(other.m_object)
    {
        RefersToAnObject();
    }

    bool alive() const { return m_life && m_life->alive; }
    explicit operator bool() const { return alive(); }

    // The object, or DestroyedObject when it is gone (or the handle is empty).
    T& get() const
    {
        if (!alive())
            ThrowDestroyedObject(typeid(T), m_life == nullptr);
        return *m_object;
    }
    T* operator->() const { return &get(); }
    T& operator*() const { return get(); }

    // The object while it lives, nullptr afterwards: for code that wants to
    // test instead of catching.
    T* getIfAlive() const { return alive() ? m_object : nullptr; }

    void reset()
    {
        m_life.reset();
        m_object = nullptr;
    }

    friend bool operator==(const Handle& a, const Handle& b) { return a.m_life == b.m_life; }

private:
    template <class U> friend class Handle;

    static constexpr void RefersToAnObject()
    {
        static_assert(std::is_base_of_v<Object, T>, "handles refer to nodes and components");
    }

    std::shared_ptr<const ObjectLife> m_life;
    T* m_object { nullptr };
};

} // namespace engine
