#pragma once

#include "service/api/Router.h"
#include "service/pictures/PictureLibrary.h"
#include "service/store/CatalogueStore.h"

namespace service {

// What clients fetch without a session: pictures, and the demo soundtracks
// for the app's media microphone (a demo tool, not part of the app's API).
class AssetRoutes {
public:
    AssetRoutes(PictureLibrary& pictures, CatalogueStore& catalogue)
        : _pictures(pictures)
        , _catalogue(catalogue)
    {
    }
    void Register(Router& router);

private:
    Response Picture(RequestContext& context);
    Response DemoAudio(RequestContext& context);

    PictureLibrary& _pictures;
    CatalogueStore& _catalogue;
};

} // namespace service
