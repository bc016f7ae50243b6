#pragma once

#include <openssl/ssl.h>

#include <memory>
#include <string>

namespace zarnivan {

struct TlsContextFree {
  void operator()(SSL_CTX* c) const { SSL_CTX_free(c); }
};
using TlsContext = std::unique_ptr<SSL_CTX, TlsContextFree>;

// The server side of TLS 1.2 and 1.3 for the front, from a PEM certificate chain and its private key; null with
// a one-line error when they cannot be read or do not belong together.
TlsContext make_tls_context(const std::string& cert_path, const std::string& key_path, std::string& error);

}  // namespace zarnivan
