#pragma once

#include "app/base/SingletonNode.h"

#include "engine/Component.h"
#include "engine/Handle.h"

namespace quorin {

// As SceneSingleton, but a node it makes survives every scene load and
// unload, and a failed creation is not caught: it reaches the caller.
template <class T> class GlobalSceneSingleton : public engine::Component {
public:
    static T& Instance()
    {
        engine::Handle<T>& mInstance = InstanceHandle();
        if (T* alive = mInstance.getIfAlive())
            return *alive;
        T& made = FindOrCreateSingleton<T>(true);
        mInstance = &made;
        return made;
    }

private:
    // In a function: T is still incomplete where this base is named.
    static engine::Handle<T>& InstanceHandle()
    {
        static engine::Handle<T> mInstance;
        return mInstance;
    }
};

} // namespace quorin
