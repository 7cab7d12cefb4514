/*
 * Resolves a host text to socket addresses. A numeric lookup is tried inline; otherwise a detached
 * thread runs getaddrinfo while the caller polls a pipe against its deadline and abort. The thread
 * and the caller share a Lookup through shared_ptr. The thread stores the result under the mutex
 * and then writes one byte to the pipe, so a readable pipe means the result is in place.
 */
#include "linkcomm/HostResolver.h"

#include "base/SystemError.h"

#include <arpa/inet.h>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace qvr {

namespace {

// What the resolver thread and the waiting caller share; whoever lets go last frees it.
struct Lookup {
    // Runs when the last of the caller and the thread drops its reference, so the pipe stays open
    // for a late resolver's write.
    ~Lookup()
    {
        for (const int fd : done)
            if (fd >= 0)
                ::close(fd);
    }
    std::mutex mutex;
    ResolveResult result;
    int done[2] {-1, -1}; // written once the result is there
};

ResolveResult lookUp(const std::string& host, uint16_t port, int extraFlags)
{
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // The port is always passed as decimal digits, so service names are never looked up.
    hints.ai_flags = AI_NUMERICSERV | extraFlags;
    addrinfo* list = nullptr;
    const std::string service = std::to_string(port);
    const int error = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
    ResolveResult r;
    if (error != 0) {
        // Lookup errors meaning the name has no usable address count as NotFound; any other is
        // Failed.
        const bool notFound = error == EAI_NONAME || error == EAI_NODATA || error == EAI_FAMILY;
        r.outcome = notFound ? ResolveResult::Outcome::NotFound : ResolveResult::Outcome::Failed;
        r.error = ::gai_strerror(error);
        return r;
    }
    for (const addrinfo* a = list; a != nullptr; a = a->ai_next) {
        ResolvedAddress entry;
        // Each entry is copied into a sockaddr_storage, which holds any address family, so the
        // list outlives freeaddrinfo.
        std::memcpy(&entry.address, a->ai_addr, a->ai_addrlen);
        entry.length = a->ai_addrlen;
        r.addresses.push_back(entry);
    }
    ::freeaddrinfo(list);
    r.outcome = r.addresses.empty() ? ResolveResult::Outcome::NotFound : ResolveResult::Outcome::Ok;
    return r;
}

} // namespace

std::string unbracketedHost(const std::string& host)
{
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        return host.substr(1, host.size() - 2);
    return host;
}

ResolveResult resolveHost(const std::string& hostText, uint16_t port,
    std::chrono::steady_clock::time_point deadline, const AbortSignal* abort)
{
    const std::string host = unbracketedHost(hostText);
    if (host.empty())
        return {ResolveResult::Outcome::NotFound, {}, "no host given"};
    // A numeric address needs no resolver and cannot hang.
    ResolveResult numeric = lookUp(host, port, AI_NUMERICHOST);
    // A name, or a numeric lookup that fails any other way, falls through to the threaded lookup.
    if (numeric.outcome == ResolveResult::Outcome::Ok)
        return numeric;

    auto lookup = std::make_shared<Lookup>();
    if (::pipe2(lookup->done, O_CLOEXEC) != 0)
        return {ResolveResult::Outcome::Failed, {}, systemErrorText(errno)};
    try {
        // The thread holds copies of the host and port and a reference to the Lookup, not the
        // caller's stack.
        std::thread([lookup, host, port] {
            ResolveResult r = lookUp(host, port, 0);
            std::lock_guard<std::mutex> lock(lookup->mutex);
            lookup->result = std::move(r);
            const char byte = 1;
            [[maybe_unused]] const ssize_t n = ::write(lookup->done[1], &byte, 1);
        }).detach();
    } catch (const std::exception& e) {
        return {ResolveResult::Outcome::Failed, {}, e.what()};
    }
    // A resolver that outlives the wait finishes on its own; its result is dropped.
    switch (waitForFd(lookup->done[0], POLLIN, deadline, abort)) {
    case WaitResult::Ready: {
        std::lock_guard<std::mutex> lock(lookup->mutex);
        return lookup->result;
    }
    case WaitResult::Aborted:
        return {ResolveResult::Outcome::Aborted, {}, "aborted"};
    case WaitResult::TimedOut:
        return {ResolveResult::Outcome::TimedOut, {}, "the name server did not answer in time"};
    default:
        return {ResolveResult::Outcome::Failed, {}, systemErrorText(errno)};
    }
}

} // namespace qvr
