/*
 * Sends one push message to a running service and reports the answer. Resolve first settles the
 * address, CA file and key from the options; SendPush then builds the JSON body, posts it with
 * libcurl and turns the result into an exit code. Setup problems are thrown for RunCommand to
 * print, while a failed transfer or a refusal is printed here and returns 1.
 */
#include "service/cli/PushCommand.h"

#include "service/api/EmbeddedLayout.h"
#include "service/api/PushKey.h"

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>

namespace service {

namespace {

constexpr const char* standaloneUrl = "http://127.0.0.1:8766/wapi";
constexpr const char* keyVariable = "QUORIN_PUSH_KEY";
constexpr long timeoutSeconds = 30;

struct Target {
    std::string url;
    std::string caFile;
    std::string key;
};

// The port comes from a file in the app's layout. A file that is absent, holds no number or holds
// one outside 1 to 65535 counts as no service having run.
std::string EmbeddedUrl(const EmbeddedLayout& layout)
{
    std::ifstream in(layout.Port());
    int port = 0;
    if (!(in >> port) || port <= 0 || port > 65535)
        throw std::runtime_error(
            "no embedded service has run under " + layout.root.string() + " (no port file)");
    return "https://127.0.0.1:" + std::to_string(port) + "/wapi";
}

// Options given by hand come first, then the app's layout fills what is still empty, and last the
// URL falls back to the standalone one.
Target Resolve(const PushOptions& options)
{
    Target target { options.serviceUrl, options.caFile, {} };
    std::string keyFile = options.keyFile;
    if (!options.appDataDir.empty()) {
        const EmbeddedLayout layout = EmbeddedLayout::ForApp(options.appDataDir);
        if (target.url.empty())
            target.url = EmbeddedUrl(layout);
        if (target.caFile.empty())
            target.caFile = layout.Certificate().string();
        if (keyFile.empty())
            keyFile = layout.PushKey().string();
    }
    if (target.url.empty())
        target.url = standaloneUrl;
    // SendPush appends /push_messages, so a URL ending in /wapi/ loses its slash here to avoid a
    // double one.
    while (target.url.ends_with('/'))
        target.url.pop_back();
    // With --app-data, keyFile is filled by now and the variable is not consulted. A variable that
    // is set but empty counts as not set.
    if (!keyFile.empty())
        target.key = ReadPushKey(keyFile);
    else if (const char* key = std::getenv(keyVariable); key && *key)
        target.key = key;
    else
        throw std::runtime_error(std::string("push needs the service's push key: --push-key-file FILE, $")
            + keyVariable + " or --app-data DIR");
    return target;
}

// libcurl may deliver the reply in several pieces, so this appends. Returning a number other than
// the bytes offered would abort the transfer.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* into)
{
    static_cast<std::string*>(into)->append(data, size * count);
    return size * count;
}

} // namespace

int SendPush(const PushOptions& options)
{
    const Target target = Resolve(options);
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    if (!options.title.empty())
        data["title"] = options.title;
    data["text"] = options.text;
    const std::string body = nlohmann::ordered_json {
        { "token", options.token }, { "sender", options.sender }, { "data", data }
    }.dump();

    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        throw std::runtime_error("cannot start an HTTP client");
    struct curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Content-Type: application/json");
    headers = curl_slist_append(headers, ("Authorization: Bearer " + target.key).c_str());
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(headers, curl_slist_free_all);
    std::string reply;
    const std::string url = target.url + "/push_messages";
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headerList.get());
    // libcurl keeps the pointer and does not copy the text, so body has to live until
    // curl_easy_perform returns.
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &reply);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, timeoutSeconds);
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    if (!target.caFile.empty())
        curl_easy_setopt(curl.get(), CURLOPT_CAINFO, target.caFile.c_str());
    const CURLcode result = curl_easy_perform(curl.get());
    if (result != CURLE_OK) {
        std::cerr << "quorin-service: cannot reach " << target.url << ": " << curl_easy_strerror(result)
                  << "\n";
        return 1;
    }
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    // Any other status, 200 included, counts as a refusal.
    if (status != 201) {
        std::cerr << "quorin-service: the service refused the message (" << status << "): " << reply << "\n";
        return 1;
    }
    // The false turns off exceptions: a reply that is not JSON gives a value that is not an
    // object, and the id is printed as 0. The service has accepted the message by then, so the
    // command still succeeds.
    const auto answer = nlohmann::json::parse(reply, nullptr, false);
    std::cout << "sent push message " << (answer.is_object() ? answer.value("id", std::int64_t { 0 }) : 0)
              << " to " << options.token << "\n";
    return 0;
}

} // namespace service
