/*
 * Switches a node's image between the skeleton look and a downloaded texture. SetUrl goes back to
 * the skeleton and loads at once when the component is active; otherwise OnEnable starts the load.
 * Load notes the URL in m_requested before downloading, so that hiding and showing the node does
 * not ask for the same picture twice.
 */
#include "app/screens/layout/RemotePicture.h"

#include "app/net/ImagesDownloader.h"
#include "app/screens/Theme.h"
#include "app/ui/widgets/SkeletHelper.h"

#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/ui/Image.h"

#include <memory>

namespace quorin::layout {

void RemotePicture::SetUrl(std::string url)
{
    if (url == m_url && (m_loaded || !m_requested.empty()))
        return;
    m_url = std::move(url);
    m_requested.clear();
    ShowSkeleton();
    if (isActiveAndEnabled())
        Load();
}

void RemotePicture::OnEnable()
{
    if (m_requested != m_url)
        Load();
}

void RemotePicture::ShowSkeleton()
{
    m_loaded = false;
    if (auto* image = node().GetComponent<engine::Image>()) {
        image->texture.reset();
        image->color = theme::skeletonLow;
    }
    if (auto* skeleton = node().GetComponent<SkeletHelper>())
        skeleton->SetEnabled(true);
}

void RemotePicture::Load()
{
    m_requested = m_url;
    if (m_url.empty())
        return;
    // The reply may come after this picture is gone, or asked for another.
    engine::Handle<RemotePicture> self(*this);
    ImagesDownloader::Download(m_url, [self, url = m_url](ImagesDownloader::Picture texture) {
        RemotePicture* picture = self.getIfAlive();
        // A reply for A that lands after SetUrl(B) is dropped here, so B's skeleton stays until
        // B's own reply.
        if (!picture || picture->m_url != url)
            return;
        if (auto* skeleton = picture->node().GetComponent<SkeletHelper>())
            skeleton->SetEnabled(false);
        if (auto* image = picture->node().GetComponent<engine::Image>()) {
            image->texture = std::move(texture);
            // Replaces the skeleton colour, which would otherwise stay on the image.
            image->color = { 1, 1, 1, 1 };
        }
        picture->m_loaded = true;
    });
}

} // namespace quorin::layout
