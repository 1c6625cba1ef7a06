// Whether the device can reach a network at all: some interface other than loopback is up and running, and the
// routing table has a default route through one. It says nothing of whether a given server answers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Reachability {
public:
    static bool HasNetwork();

    // Replaces the answer of HasNetwork until reset (tests on machines with or without a network).
    static void SetOverride(std::optional<bool> answer);

    // The rule on its inputs: the names of the interfaces up and running (loopback left out), and the texts of
    // /proc/net/route and /proc/net/ipv6_route.
    static bool HasDefaultRoute(const std::vector<std::string>& upInterfaces, std::string_view ipv4Routes,
                                std::string_view ipv6Routes);
};

}  // namespace engine
