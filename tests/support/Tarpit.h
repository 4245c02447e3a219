#pragma once
// A server that accepts connections and never answers: a listening socket on the loopback
// address whose connections the kernel completes and nobody ever reads.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace teste {

class Tarpit {
public:
    Tarpit() {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::listen(m_fd, 64) == 0 && ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &n) == 0)
            m_porta = ntohs(a.sin_port);
    }
    ~Tarpit() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Tarpit(const Tarpit&) = delete;
    Tarpit& operator=(const Tarpit&) = delete;
    // 0 when the socket could not be set up.
    int porta() const { return m_porta; }

private:
    int m_fd = -1;
    int m_porta = 0;
};

}  // namespace teste
