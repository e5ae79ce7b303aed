// Preloaded into the app a test starts: a socket bound to every address is
// bound to the loopback address instead. Qt's VNC platform, the tests' way to
// type into the real app, has no address option and would listen on every
// interface, with no password, while the test runs.
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

extern "C" int bind(int fd, const sockaddr* address, socklen_t length) {
  using Bind = int (*)(int, const sockaddr*, socklen_t);
  static const auto next = reinterpret_cast<Bind>(dlsym(RTLD_NEXT, "bind"));
  if (address && address->sa_family == AF_INET && length >= sizeof(sockaddr_in)) {
    sockaddr_in in;
    std::memcpy(&in, address, sizeof in);
    if (in.sin_addr.s_addr == htonl(INADDR_ANY)) {
      in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      return next(fd, reinterpret_cast<const sockaddr*>(&in), sizeof in);
    }
  }
  if (address && address->sa_family == AF_INET6 && length >= sizeof(sockaddr_in6)) {
    sockaddr_in6 in6;
    std::memcpy(&in6, address, sizeof in6);
    if (IN6_IS_ADDR_UNSPECIFIED(&in6.sin6_addr)) {
      // A socket for both families (Qt's "any address") takes IPv4 clients
      // on the IPv4 loopback address, mapped; an IPv6-only one, ::1.
      int v6only = 0;
      socklen_t size = sizeof v6only;
      getsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &v6only, &size);
      if (v6only) {
        in6.sin6_addr = in6addr_loopback;
      } else {
        const unsigned char mapped[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 127, 0, 0, 1};
        std::memcpy(&in6.sin6_addr, mapped, sizeof mapped);
      }
      return next(fd, reinterpret_cast<const sockaddr*>(&in6), sizeof in6);
    }
  }
  return next(fd, address, length);
}
