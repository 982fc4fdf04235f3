#include "HttpTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kanalino::test {

HttpTestServer::HttpTestServer(Reply reply) : HttpTestServer(std::move(reply), Extras{}) {}

HttpTestServer::HttpTestServer(Reply reply, Extras extras)
    : reply_(std::move(reply)), extras_(std::move(extras)) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenFd_, 16) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::pipe(wakePipe_) != 0)
        return;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

HttpTestServer::~HttpTestServer() {
    if (thread_.joinable()) {
        const char stop = 's';
        (void)!::write(wakePipe_[1], &stop, 1);
        thread_.join();
    }
    for (int fd : heldOpen_)
        ::close(fd);
    for (int fd : {listenFd_, wakePipe_[0], wakePipe_[1]})
        if (fd >= 0)
            ::close(fd);
}

QList<QByteArray> HttpTestServer::requestLines() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void HttpTestServer::Serve() {
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0)
            continue;
        if (fds[1].revents)
            return;
        if (fds[0].revents & POLLIN) {
            const int client = ::accept(listenFd_, nullptr, nullptr);
            if (client >= 0)
                Handle(client);
        }
    }
}

void HttpTestServer::Handle(int client) {
    QByteArray request;
    char chunk[1024];
    while (!request.contains("\r\n\r\n")) {
        pollfd fd{client, POLLIN, 0};
        if (::poll(&fd, 1, 2000) <= 0)
            break;
        const ssize_t n = ::read(client, chunk, sizeof chunk);
        if (n <= 0)
            break;
        request.append(chunk, n);
    }
    {
        std::lock_guard lock(mutex_);
        requests_.append(request.left(request.indexOf("\r\n")));
    }
    if (reply_.silent) {
        heldOpen_.append(client);
        return;
    }
    const QByteArray head =
        "HTTP/1.0 " + QByteArray::number(reply_.status) +
        " Test\r\nContent-Length: " + QByteArray::number(reply_.body.size() + extras_.fillerBytes) +
        "\r\nConnection: close\r\n" + extras_.headers + "\r\n";
    auto sendAll = [&](const QByteArray& bytes) {
        qsizetype sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(client, bytes.constData() + sent,
                                     static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += n;
            bytesSent_ += n;
        }
        return true;
    };
    // The filler is streamed in chunks, so a huge answer never sits in this process's memory.
    bool open = sendAll(head + reply_.body);
    const QByteArray filler(64 * 1024, 'x');
    for (qint64 left = extras_.fillerBytes; open && left > 0; left -= filler.size())
        open = sendAll(left >= filler.size() ? filler : filler.left(left));
    ::close(client);
}

} // namespace kanalino::test
