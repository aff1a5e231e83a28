#pragma once

// The machine's own addresses as the system lists them (getifaddrs), apart
// from any library the program uses to list them: what a device on the
// machine's networks reaches it at.

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <string>
#include <vector>

namespace Vantaro::Tests {

// The addresses of the interfaces that are up, loopback ones included;
// IPv6 ones in brackets, as an address bar takes them, a link-local one
// with its zone (the interface's name: "[fe80::1%eth0]").
inline std::vector<std::string> MachineNetworkAddresses()
{
  std::vector<std::string> addresses;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0)
    return addresses;
  for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    if (!entry->ifa_addr || !(entry->ifa_flags & IFF_UP))
      continue;
    char text[INET6_ADDRSTRLEN] = {};
    if (entry->ifa_addr->sa_family == AF_INET) {
      ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr, text, sizeof text);
      addresses.emplace_back(text);
    } else if (entry->ifa_addr->sa_family == AF_INET6) {
      const in6_addr& address = reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr)->sin6_addr;
      ::inet_ntop(AF_INET6, &address, text, sizeof text);
      const std::string zone = IN6_IS_ADDR_LINKLOCAL(&address) ? std::string("%") + entry->ifa_name : std::string();
      addresses.push_back(std::string("[") + text + zone + "]");
    }
  }
  ::freeifaddrs(list);
  return addresses;
}

} // namespace Vantaro::Tests
