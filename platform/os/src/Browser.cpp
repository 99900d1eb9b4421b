/*
 * Vets an address from a document and passes it to the launcher as one xdg-open argument. OpenUrl
 * launches only what BrowserAddress returns and records it once the launcher reports a start, so
 * UrlLog holds no refused or failed address.
 */
#include "platform/os/Browser.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace qb {
namespace {

// The prefix must be in lower case, since only the text is folded, and only its ASCII letters.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> BrowserAddress(std::string_view address) {
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        // Compared as unsigned because plain char may be signed: a UTF-8 byte such as 0xC3 would
        // turn negative and be refused as a control character.
        if (byte <= 0x20 || byte == 0x7F) return std::nullopt;
    }
    for (std::string_view scheme : {"http://", "https://"}) {
        if (StartsWithNoCase(address, scheme)) {
            if (address.size() == scheme.size()) return std::nullopt;  // no host
            return std::string(address);
        }
    }
    if (StartsWithNoCase(address, "www.") && address.size() > 4) return "http://" + std::string(address);
    return std::nullopt;
}

bool DesktopBrowser::OpenUrl(std::string_view address) {
    const auto url = BrowserAddress(address);
    if (!url) {
        Log("browser: refused to open \"" + std::string(address) + "\" (only http and https addresses)");
        return false;
    }
    if (!launcher_.Launch({"xdg-open", *url})) {
        Log("browser: could not start xdg-open for " + *url);
        return false;
    }
    opened_.push_back(*url);
    Log("browser: opened " + *url);
    return true;
}

std::string DesktopBrowser::UrlLog() const {
    return nlohmann::json(opened_).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace qb
