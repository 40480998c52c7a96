/*
 * Bundles references to the shared service objects; route classes such as ReferenceRoutes keep a
 * reference to the bundle, so it must outlive them.
 */
#pragma once

#include "service/accounts/Outbox.h"
#include "service/accounts/PasswordHasher.h"
#include "service/api/QueryArgs.h"
#include "service/api/ServiceConfig.h"
#include "service/pictures/PictureLibrary.h"
#include "service/recognition/Recognizer.h"
#include "service/store/Store.h"

namespace service {

// The pieces route handlers work with, owned by ServiceState.
struct ServiceParts {
    const ServiceConfig& config;
    Store& store;
    recognition::Recognizer& recognizer;
    PictureLibrary& pictures;
    const Outbox& outbox;
    const PasswordHasher& hasher;
    // Held by value, unlike the others.
    ListLimits limits;
};

} // namespace service
