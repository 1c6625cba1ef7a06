/*
 * Runs an httplib server inside the test process and, for HTTPS, first makes a key and certificate
 * with OpenSSL. The constructor writes the PEM files before the SSL server loads them. Start binds
 * the port and then gives the accept loop to a thread; Stop ends that loop and joins the thread,
 * and the destructor goes through it too.
 */
#include "support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace testsupport {

namespace {

void AddExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate is passed as both issuer and subject because it signs itself.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) throw std::runtime_error("certificate extension");
    X509_add_ext(cert, ext, -1);
    // X509_add_ext stores a copy, so this one is still ours to free.
    X509_EXTENSION_free(ext);
}

// A self-signed certificate and its key, as PEM files.
void MakeCertificate(const std::string& certPath, const std::string& keyPath, const std::string& names) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    if (!key || !cert) throw std::runtime_error("certificate");
    // Versions count from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Starting an hour in the past keeps the certificate valid from its first use; it ends 24
    // hours from now.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1,
                               -1, 0);
    // The issuer name is copied, so the subject must be complete by now.
    X509_set_issuer_name(cert, name);
    AddExtension(cert, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert, NID_subject_alt_name, names.c_str());
    // Signing comes last because the signature covers every field set above.
    if (!X509_sign(cert, key, EVP_sha256())) throw std::runtime_error("certificate signature");
    FILE* c = std::fopen(certPath.c_str(), "wb");
    FILE* k = std::fopen(keyPath.c_str(), "wb");
    if (!c || !k) throw std::runtime_error("certificate files");
    PEM_write_X509(c, cert);
    // No cipher is given, so the key is written unencrypted and loads without a password.
    PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(c);
    std::fclose(k);
    X509_free(cert);
    EVP_PKEY_free(key);
}

}  // namespace

LocalHttpServer::LocalHttpServer(bool https, const std::string& names) : _https(https) {
    if (https) {
        _certificate = _folder.File("server.pem");
        _key = _folder.File("server.key");
        MakeCertificate(_certificate, _key, names);
        _server = std::make_unique<httplib::SSLServer>(_certificate.c_str(), _key.c_str());
    } else {
        _server = std::make_unique<httplib::Server>();
    }
}

LocalHttpServer::~LocalHttpServer() { Stop(); }

void LocalHttpServer::Start() {
    // One request per connection: a kept-alive connection would hold the server's stop for its idle time-out.
    _server->set_keep_alive_max_count(1);
    // Binding before the thread starts means the port is known to Url() once Start returns.
    _port = _server->bind_to_any_port("127.0.0.1");
    if (_port <= 0) throw std::runtime_error("cannot bind a local port");
    _thread = std::thread([this] { _server->listen_after_bind(); });
    // stop() acts only on a running server, so this waits for the loop to come up, for at most
    // 2000 sleeps of 1 ms.
    for (int i = 0; i < 2000 && !_server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void LocalHttpServer::Stop() {
    // Before Start, or after an earlier Stop, there is no thread to join and the call does
    // nothing.
    if (!_thread.joinable()) return;
    _server->stop();
    _thread.join();
}

std::string LocalHttpServer::Url(const std::string& path) const {
    return std::string(_https ? "https" : "http") + "://127.0.0.1:" + std::to_string(_port) + path;
}

int ClosedLocalPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname then reads back.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

}  // namespace testsupport
