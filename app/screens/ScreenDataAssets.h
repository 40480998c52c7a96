#pragma once

namespace quorin {

// Hands the screens' data (one entry per screen, by resource path) to the
// contexts; the app does it before anything can make the first context.
void RegisterScreenDataAssets();

} // namespace quorin
