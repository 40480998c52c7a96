#pragma once

#include <memory>

namespace engine {

// Shared by an object and every handle to it; the object clears it when it
// is deleted, so handles can tell without touching freed memory.
struct ObjectLife {
    bool alive { true };
};

// Base of everything that lives in the node tree (nodes and components).
// Objects are neither copied nor moved: handles and the tree refer to them
// by address.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::shared_ptr<const ObjectLife> lifeToken() const { return m_life; }

protected:
    ~Object() { m_life->alive = false; }

private:
    std::shared_ptr<ObjectLife> m_life { std::make_shared<ObjectLife>() };
};

} // namespace engine
