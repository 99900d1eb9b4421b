#pragma once
// Android runtime permissions (the game asks for external storage at start). A desktop has no such
// permissions: every one counts as granted, and requests are only recorded.
#include <string>
#include <string_view>
#include <vector>

namespace qb {

class Permissions {
public:
    virtual ~Permissions() = default;
    virtual bool HasPermission(std::string_view permission) const = 0;
    // Shows the system prompt on Android; the answer shows in HasPermission later.
    virtual void RequestPermission(std::string_view permission) = 0;
};

class DesktopPermissions : public Permissions {
public:
    bool HasPermission(std::string_view) const override { return true; }
    void RequestPermission(std::string_view permission) override { requested_.emplace_back(permission); }
    const std::vector<std::string>& Requested() const { return requested_; }

private:
    std::vector<std::string> requested_;
};

}  // namespace qb
