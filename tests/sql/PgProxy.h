// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

// The network between a client and the PostgreSQL test server, as a unix
// socket of its own that relays each connection to the server's, and fails
// as a test asks: it loses a commit or its reply, refuses new connections,
// or cuts every connection it holds, as a server's restart does.

#include <QTemporaryDir>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class TPgProxy {
public:
    enum class TFault {
        None,
        // The server gets the next COMMIT and answers it; the client never
        // hears the answer, as its connection is cut.
        LoseCommitReply,
        // The connection is cut as the next COMMIT is sent, before the server gets it.
        LoseCommit,
        // The same for the next statement run, whatever it is.
        LoseStatementReply,
        LoseStatement,
    };

    TPgProxy();
    ~TPgProxy();
    TPgProxy(const TPgProxy&) = delete;
    TPgProxy& operator=(const TPgProxy&) = delete;

    // The folder of the proxy's socket, for a connection's HostName.
    std::string Host() const;
    // What becomes of the next COMMIT or statement, once so many others have
    // gone by; one fault is used once.
    void SetFault(TFault fault, int passing = 0)
    {
        m_passing = passing;
        m_fault = fault;
    }
    // Whether a new connection is cut as soon as it comes.
    void SetRefusing(bool refusing) { m_refusing = refusing; }
    // Cuts every connection it relays, and returns once they are cut.
    void CutAll();

private:
    void Relay();

    QTemporaryDir m_folder;
    std::string m_serverSocket;
    int m_listener { -1 };
    // Wakes the relay's wait for a request of the test's.
    int m_wake[2] { -1, -1 };
    std::atomic<TFault> m_fault { TFault::None };
    std::atomic<int> m_passing { 0 };
    std::atomic<bool> m_refusing { false };
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_cutRequested { false };
    bool m_stopRequested { false };
    std::thread m_relay;
};
