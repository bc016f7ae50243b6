#include "tls_context.h"

#include <openssl/err.h>

namespace zarnivan {

namespace {

std::string last_error() {
  char text[256] = "";
  ERR_error_string_n(ERR_get_error(), text, sizeof text);
  ERR_clear_error();
  return text;
}

}  // namespace

TlsContext make_tls_context(const std::string& cert_path, const std::string& key_path, std::string& error) {
  TlsContext ctx(SSL_CTX_new(TLS_server_method()));
  if (!ctx) {
    error = "TLS could not start: " + last_error();
    return nullptr;
  }
  SSL_CTX_set_min_proto_version(ctx.get(), TLS1_2_VERSION);
  // No renegotiation (a client could make the one event thread do handshakes on demand), no compression.
  SSL_CTX_set_options(ctx.get(), SSL_OP_NO_RENEGOTIATION | SSL_OP_NO_COMPRESSION | SSL_OP_CIPHER_SERVER_PREFERENCE);
  // Non-blocking sockets: a write may take part of a buffer and be retried from elsewhere in it; an idle
  // connection gives its buffers back.
  SSL_CTX_set_mode(ctx.get(),
                   SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER | SSL_MODE_RELEASE_BUFFERS);
  SSL_CTX_set_session_cache_mode(ctx.get(), SSL_SESS_CACHE_SERVER);
  // Handshakes run on the event thread: X25519 first, a tenth of the cost of the P-384 otherwise preferred here.
  if (SSL_CTX_set1_groups_list(ctx.get(), "X25519:P-256:P-384") != 1) {
    error = "TLS could not start: " + last_error();
    return nullptr;
  }
  if (SSL_CTX_use_certificate_chain_file(ctx.get(), cert_path.c_str()) != 1) {
    error = "cannot load the TLS certificate " + cert_path + ": " + last_error();
    return nullptr;
  }
  if (SSL_CTX_use_PrivateKey_file(ctx.get(), key_path.c_str(), SSL_FILETYPE_PEM) != 1) {
    error = "cannot load the TLS key " + key_path + ": " + last_error();
    return nullptr;
  }
  if (SSL_CTX_check_private_key(ctx.get()) != 1) {
    error = "the TLS key does not match the certificate";
    return nullptr;
  }
  return ctx;
}

}  // namespace zarnivan
