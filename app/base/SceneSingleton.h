#pragma once

#include "app/base/SingletonNode.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Log.h"

#include <exception>

namespace quorin {

// A component of which the app uses one: Instance() finds it in the loaded
// scenes, or makes a node named after T with a new T on it. A creation that
// fails is logged and gives nullptr. Once the component is destroyed the
// next Instance() looks again. Duplicates are left alone: the first found
// is the instance.
template <class T> class SceneSingleton : public engine::Component {
public:
    static T* Instance()
    {
        engine::Handle<T>& mInstance = InstanceHandle();
        if (T* alive = mInstance.getIfAlive())
            return alive;
        try {
            mInstance = &FindOrCreateSingleton<T>(false);
        } catch (const std::exception& error) {
            engine::LogError(error.what());
            mInstance.reset();
        }
        return mInstance.getIfAlive();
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
