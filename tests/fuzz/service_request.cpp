// The service's request handling: the bytes are what one connection sends, served by a started
// service over a socket pair, as its workers serve a phone. The admin interface stays closed
// (no token), as it is to a stranger on the ward's network. Inputs of an odd length meet the
// service of the open contract, so the phones' routes are fuzzed behind the device token too.

#include "service/Server.h"

#include <QTemporaryDir>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

struct Service {
    QTemporaryDir dir;
    service::Server server{dir.filePath(QStringLiteral("hospital.db"))};
    explicit Service(bool openContract)
    {
        server.setOpenContract(openContract);
        server.start(QStringLiteral("127.0.0.1"), 0);
    }
};

} // namespace

// Inputs as long as a whole request may be and a little more: the nestings that once crashed
// the service are hundreds of kilobytes long, far past libFuzzer's default of 4 KiB.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static std::vector<char *> args;
    static char maxLen[] = "-max_len=1179648";
    args.assign(*argv, *argv + *argc);
    if (std::none_of(args.begin(), args.end(), [](const char *a) { return std::strncmp(a, "-max_len=", 9) == 0; }))
        args.insert(args.begin() + 1, maxLen);
    args.push_back(nullptr);
    *argc = int(args.size()) - 1;
    *argv = args.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Service *withTokens = new Service(false); // both live until the process ends
    static Service *openContract = new Service(true);
    Service *service = size % 2 ? openContract : withTokens;
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return 0;
    std::thread client([&] {
        for (size_t sent = 0; sent < size;) {
            const ssize_t n = ::send(pair[0], data + sent, size - sent, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += size_t(n);
        }
        ::shutdown(pair[0], SHUT_WR);
        char answer[4096];
        while (::recv(pair[0], answer, sizeof(answer), 0) > 0) {
        }
    });
    service->server.serveConnection(pair[1]);
    client.join();
    ::close(pair[0]);
    return 0;
}
