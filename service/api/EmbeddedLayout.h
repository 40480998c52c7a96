#pragma once

#include <filesystem>
#include <string_view>

namespace service {

// Where an app keeps the service it brings along, inside its data
// directory, so that tools on the same machine (the push command) can reach
// it without being told its port, certificate and push key.
struct EmbeddedLayout {
    static constexpr std::string_view folder { "embedded-service" };
    // The loopback port of its last start, as a decimal text.
    static constexpr std::string_view portFile { "port" };
    static constexpr std::string_view certificateFolder { "tls" };
    static constexpr std::string_view certificateFile { "quorin-service.crt" };
    // Made anew at each start, readable by its owner only.
    static constexpr std::string_view pushKeyFile { "push.key" };

    // The layout inside the service's own folder.
    explicit EmbeddedLayout(std::filesystem::path serviceFolder)
        : root(std::move(serviceFolder))
    {
    }
    static EmbeddedLayout ForApp(const std::filesystem::path& appDataDirectory)
    {
        return EmbeddedLayout(appDataDirectory / folder);
    }

    std::filesystem::path root;
    std::filesystem::path Port() const { return root / portFile; }
    std::filesystem::path Certificate() const { return root / certificateFolder / certificateFile; }
    std::filesystem::path PushKey() const { return root / pushKeyFile; }
};

} // namespace service
