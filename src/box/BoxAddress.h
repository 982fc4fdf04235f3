#pragma once

#include <QString>

namespace kanalino {

// Why a text typed as the box's address cannot be one, or None when it is: an IPv4 address in
// full (four numbers), an IPv6 address, or a host name. The box link reaches the box on its
// kind's own ports, so an address with a port is none; blanks around it do not count. One
// exception: "https://" before the host (an IPv6 address in brackets) says that its web server
// speaks TLS, on 443 or the port given after it ("https://192.168.1.30:8443").
enum class AddressFault {
    None,
    Empty,      // nothing but blanks
    WebAddress, // "http://192.168.1.20/", a path
    Blank,      // a blank inside
    Port,       // "192.168.1.20:80", "[::1]:80", "box.local:8080"
    TooLong,    // longer than a host name can be (253 characters, 63 a part)
    Malformed,  // anything else: "192.168.1", "300.1.1.1", "box..local", "-box", "büro"
};

AddressFault addressFault(const QString& typed);

} // namespace kanalino
