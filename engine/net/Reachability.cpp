/*
 * Decides whether there is a way out of the device by matching live interfaces against the
 * kernel's routing tables. HasNetwork returns the override when one is set; otherwise it gathers
 * interface names and passes them, with the two table texts, to HasDefaultRoute, which reads no
 * system state itself. No result is kept, so without an override every call looks again.
 */
#include "engine/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <sstream>

#include "engine/io/FileIO.h"

namespace engine {

namespace {

// Empty means ask the system, which differs from an override of false.
std::optional<bool> g_override;

bool IsUp(const std::vector<std::string>& up, const std::string& name) {
    return std::find(up.begin(), up.end(), name) != up.end();
}

}  // namespace

void Reachability::SetOverride(std::optional<bool> answer) { g_override = answer; }

bool Reachability::HasDefaultRoute(const std::vector<std::string>& upInterfaces, std::string_view ipv4Routes,
                                   std::string_view ipv6Routes) {
    // /proc/net/route: "Iface Destination Gateway Flags ..." in hex; a default route has destination 0 and mask 0.
    std::istringstream v4{std::string(ipv4Routes)};
    std::string line;
    // Only the IPv4 table starts with a title row; the IPv6 loop below uses its first line.
    std::getline(v4, line);  // the column names
    while (std::getline(v4, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags, refCount, use, metric, mask;
        // The mask is the eighth column, so all fields before it must be read. A blank or short
        // line is skipped without ending the scan.
        if (!(fields >> iface >> destination >> gateway >> flags >> refCount >> use >> metric >> mask)) continue;
        // The flags are hex text: "0003" gives 3, whose lowest bit says the route is up.
        unsigned long flagBits = std::strtoul(flags.c_str(), nullptr, 16);
        const bool routeUp = (flagBits & 0x1) != 0;
        if (destination == "00000000" && mask == "00000000" && routeUp && IsUp(upInterfaces, iface)) return true;
    }
    // /proc/net/ipv6_route: destination, prefix length, source, source prefix, next hop, metric, refs, use, flags,
    // interface; the default route is ::/0.
    std::istringstream v6{std::string(ipv6Routes)};
    while (std::getline(v6, line)) {
        std::istringstream fields(line);
        std::string destination, prefix, source, sourcePrefix, nextHop, metric, refs, use, flags, iface;
        if (!(fields >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >> refs >> use >> flags >>
              iface))
            continue;
        unsigned long flagBits = std::strtoul(flags.c_str(), nullptr, 16);
        const bool routeUp = (flagBits & 0x1) != 0;
        // Linux can list ::/0 as a reject route when there is no IPv6 way out, so a matching
        // destination alone proves nothing.
        const bool reject = (flagBits & 0x0200) != 0;
        // This table writes an address as 32 hex digits without colons, and the prefix length as
        // two hex digits.
        if (destination == std::string(32, '0') && prefix == "00" && routeUp && !reject && iface != "lo" &&
            IsUp(upInterfaces, iface))
            return true;
    }
    return false;
}

bool Reachability::HasNetwork() {
    if (g_override) return *g_override;
    std::vector<std::string> up;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0) {
        for (ifaddrs* a = list; a; a = a->ifa_next) {
            const unsigned flags = a->ifa_flags;
            // getifaddrs gives an entry per address, so an interface with both IPv4 and IPv6 turns
            // up repeatedly; the IsUp test keeps its name once.
            if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK) && a->ifa_name &&
                !IsUp(up, a->ifa_name))
                up.emplace_back(a->ifa_name);
        }
        // The names were copied into strings, so they outlive the list.
        freeifaddrs(list);
    }
    if (up.empty()) return false;
    // A table that cannot be read counts as one without routes; if both fail, the answer is false.
    return HasDefaultRoute(up, ReadTextFile("/proc/net/route").value_or(""),
                           ReadTextFile("/proc/net/ipv6_route").value_or(""));
}

}  // namespace engine
