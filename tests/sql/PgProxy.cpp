// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "PgProxy.h"

#include "ScratchDatabase.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <list>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace {

// The test server keeps PostgreSQL's default port; its socket is named after it.
constexpr const char* SocketName = "/.s.PGSQL.5432";
// A request at the start of a connection that the server answers before the
// startup message: SSL or GSS encryption, which it declines over a unix socket.
constexpr std::uint32_t SslRequest = 80877103;
constexpr std::uint32_t GssRequest = 80877104;

sockaddr_un Address(const std::string& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        throw std::runtime_error("socket path too long: " + path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

std::uint32_t BigEndian(const char* bytes)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8)
        | std::uint32_t(b[3]);
}

bool SendAll(int socket, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t sent = send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// The length of the whole message at the start of bytes, or 0 while it is
// not all there. Messages after the start have a type byte before the length.
std::size_t MessageLength(std::string_view bytes, bool typed)
{
    const std::size_t header = typed ? 5 : 4;
    if (bytes.size() < header)
        return 0;
    const std::size_t length = BigEndian(bytes.data() + header - 4) + (typed ? 1 : 0);
    return bytes.size() < length ? 0 : length;
}

// The fault that the client's message meets: a COMMIT's, or a statement's
// at the message that runs it (a query, or the values bound to a prepared one).
TPgProxy::TFault FaultOf(std::string_view message, TPgProxy::TFault fault)
{
    using enum TPgProxy::TFault;
    const bool commit = message
        == std::string_view("Q\0\0\0\x0B"
                            "COMMIT\0",
            12);
    const bool statement = message[0] == 'Q' || message[0] == 'B';
    if (((fault == LoseCommit || fault == LoseCommitReply) && commit)
        || ((fault == LoseStatement || fault == LoseStatementReply) && statement))
        return fault;
    return None;
}

struct TLink {
    int Client { -1 };
    int Server { -1 };
    // What the client sent that is not yet a whole message.
    std::string FromClient;
    bool Started { false };
    // Set once a message went on whose reply is to be lost: the server's
    // messages are read, not relayed, up to the one saying it is ready again.
    bool LosingReply { false };
    std::string FromServer;

    void Cut()
    {
        close(Client);
        close(Server);
        Client = Server = -1;
    }
};

} // namespace

TPgProxy::TPgProxy()
    : m_serverSocket(PgServer().Host + SocketName)
{
    if (!m_folder.isValid() || pipe(m_wake) != 0)
        throw std::runtime_error("the proxy has no folder or pipe");
    m_listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = Address(Host() + SocketName);
    if (m_listener < 0
        || bind(m_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || listen(m_listener, 8) != 0)
        throw std::runtime_error("the proxy cannot listen: " + std::string(strerror(errno)));
    m_relay = std::thread([this] { Relay(); });
}

TPgProxy::~TPgProxy()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopRequested = true;
    }
    [[maybe_unused]] auto written = write(m_wake[1], "x", 1);
    m_relay.join();
    close(m_listener);
    close(m_wake[0]);
    close(m_wake[1]);
}

std::string TPgProxy::Host() const
{
    return m_folder.path().toStdString();
}

void TPgProxy::CutAll()
{
    std::unique_lock lock(m_mutex);
    m_cutRequested = true;
    [[maybe_unused]] auto written = write(m_wake[1], "x", 1);
    m_done.wait(lock, [this] { return !m_cutRequested; });
}

void TPgProxy::Relay()
{
    std::list<TLink> links;
    for (;;) {
        std::vector<pollfd> waiting { { m_listener, POLLIN, 0 }, { m_wake[0], POLLIN, 0 } };
        for (const TLink& link : links) {
            waiting.push_back({ link.Client, POLLIN, 0 });
            waiting.push_back({ link.Server, POLLIN, 0 });
        }
        if (poll(waiting.data(), waiting.size(), -1) < 0)
            continue;

        if (waiting[1].revents) {
            char drained[16];
            [[maybe_unused]] auto read = ::read(m_wake[0], drained, sizeof drained);
            std::lock_guard lock(m_mutex);
            if (m_stopRequested || m_cutRequested) {
                for (TLink& link : links)
                    link.Cut();
                links.clear();
                m_cutRequested = false;
                m_done.notify_all();
            }
            if (m_stopRequested)
                return;
            continue;
        }
        std::size_t at = 2;
        for (auto link = links.begin(); link != links.end(); at += 2) {
            bool alive = true;
            char bytes[65536];
            if (waiting[at].revents) {
                const ssize_t got = recv(link->Client, bytes, sizeof bytes, 0);
                alive = got > 0;
                if (alive)
                    link->FromClient.append(bytes, static_cast<std::size_t>(got));
                while (alive) {
                    const std::size_t length = MessageLength(link->FromClient, link->Started);
                    if (length == 0)
                        break;
                    const std::string_view message(link->FromClient.data(), length);
                    if (!link->Started) {
                        const std::uint32_t code = BigEndian(message.data() + 4);
                        link->Started = code != SslRequest && code != GssRequest;
                    } else if (const TFault fault = FaultOf(message, m_fault.load());
                               fault != TFault::None && m_passing-- == 0) {
                        m_fault = TFault::None;
                        if (fault == TFault::LoseCommit || fault == TFault::LoseStatement) {
                            alive = false;
                            break;
                        }
                        link->LosingReply = true;
                    }
                    alive = SendAll(link->Server, message);
                    link->FromClient.erase(0, length);
                }
            }
            if (alive && waiting[at + 1].revents) {
                const ssize_t got = recv(link->Server, bytes, sizeof bytes, 0);
                alive = got > 0;
                if (alive && !link->LosingReply) {
                    alive = SendAll(link->Client, { bytes, static_cast<std::size_t>(got) });
                } else if (alive) {
                    link->FromServer.append(bytes, static_cast<std::size_t>(got));
                    while (std::size_t length = MessageLength(link->FromServer, true)) {
                        if (link->FromServer[0] == 'Z')
                            alive = false;
                        link->FromServer.erase(0, length);
                    }
                }
            }
            if (alive) {
                ++link;
            } else {
                link->Cut();
                link = links.erase(link);
            }
        }
        // Taken last, so that the links above match what was waited on.
        if (waiting[0].revents) {
            const int client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            const int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const sockaddr_un address = Address(m_serverSocket);
            if (m_refusing || client < 0 || server < 0
                || connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address)
                    != 0) {
                close(client);
                close(server);
            } else {
                links.push_back({ client, server, {}, false, false, {} });
            }
        }
    }
}
