#pragma once

#include "engine/Component.h"

#include <string>

namespace quorin::layout {

// A picture from the service: the node's image shows a pulsing skeleton
// (a SkeletHelper beside it) until the picture at `url` arrives from the
// cache or the network, then the picture. A failed download leaves the
// skeleton, as the downloader promises nothing else.
class RemotePicture : public engine::Component {
public:
    const std::string& url() const { return m_url; }
    // Shows the skeleton again and loads the picture at `url` (now when
    // active, else on being shown); "" leaves the skeleton.
    void SetUrl(std::string url);
    bool loaded() const { return m_loaded; }

protected:
    void OnEnable() override;

private:
    void ShowSkeleton();
    void Load();

    std::string m_url;
    // The URL whose download is under way or done.
    std::string m_requested;
    bool m_loaded { false };
};

} // namespace quorin::layout
