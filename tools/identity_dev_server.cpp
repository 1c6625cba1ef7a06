// A local stand-in for the identity-verification service, for walking through the real-name check by hand. It
// serves POST /idenAuthentication over HTTPS with a certificate it makes for itself, checks the Authorization
// header against the same settings the game reads, and accepts a small table of test identities.
//
//   tierfall_identity_dev_server [--port N] [--cert-dir DIR] [--slow S] [--broken] [--silent]
//
// TIERFALL_IDENTITY_SCHEME and TIERFALL_IDENTITY_APPCODE must be set (the README shows how). The names and ID
// numbers it receives are never printed.
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>

namespace {

// Test identities only: made-up numbers that pass the local check.
const std::map<std::string, std::string> kAccepted = {
    {"11010519491231002X", "张三"},    // adult, "X" check digit
    {"440300199003075614", "李四"},    // adult
    {"110101201501011233", "王小明"},  // minor
};

struct Options {
    int port = 8443;
    std::string certDir;
    double slowSeconds = 0.0;
    bool broken = false;
    bool silent = false;
};

// Set by the signal handler or at the end of main; the watcher thread and the silent handlers poll
// it.
std::atomic<bool> g_stop{false};
void OnSignal(int) { g_stop = true; }

bool AddExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate is passed as both issuer and subject because it signs itself.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) return false;
    // X509_add_ext stores a copy, so `ext` is still freed here; -1 appends it after the others.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
    return true;
}

// A self-signed certificate for 127.0.0.1 and localhost, valid for 30 days, and its key (mode 600).
bool MakeCertificate(const std::string& certPath, const std::string& keyPath) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    bool ok = key && cert;
    if (ok) {
        // Versions count from zero, so 2 means X.509 v3, the version that allows extensions.
        X509_set_version(cert, 2);
        // The serial number is the time in seconds, so certificates from different runs can be
        // told apart.
        ASN1_INTEGER_set(X509_get_serialNumber(cert), static_cast<long>(std::time(nullptr)));
        // Valid from an hour ago, so that a client whose clock runs slightly behind does not find
        // it not yet valid.
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 30L * 24 * 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"),
                                   -1, -1, 0);
        // The name is copied, so it has to be complete by now. Issuer and subject being equal is
        // what makes it self-signed.
        X509_set_issuer_name(cert, name);
        // Signing comes last because the signature covers everything set before it; a failed
        // extension skips it. X509_sign returns the signature's size, 0 on failure.
        ok = AddExtension(cert, NID_basic_constraints, "critical,CA:TRUE") &&
             AddExtension(cert, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost") &&
             X509_sign(cert, key, EVP_sha256()) != 0;
    }
    if (ok) {
        // fopen asks for mode 666, which this mask cuts to 600 for new files. The previous mask
        // returns right after, since it applies to the whole process.
        const mode_t before = ::umask(077);
        FILE* c = std::fopen(certPath.c_str(), "wb");
        FILE* k = std::fopen(keyPath.c_str(), "wb");
        ::umask(before);
        // No cipher is given, so the key is written unencrypted and the server can load it without
        // a passphrase.
        ok = c && k && PEM_write_X509(c, cert) && PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
        if (c) std::fclose(c);
        if (k) std::fclose(k);
    }
    // Both free functions accept null, so this also cleans up when creating the key or the
    // certificate failed.
    X509_free(cert);
    EVP_PKEY_free(key);
    return ok;
}

// One line per request, never with the name or the number.
void Say(const char* what) {
    std::printf("%s\n", what);
    // Flushed so that the line shows at once even when stdout is a pipe or a file.
    std::fflush(stdout);
}

// Nothing is escaped for JSON, so pass only plain text without quotes or backslashes, as the fixed
// strings below are.
std::string Answer(const std::string& code, const std::string& message) {
    return "{\"respCode\":\"" + code + "\",\"respMessage\":\"" + message + "\"}";
}

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the following argument and moves i past it. When there is none, the option's
        // condition is false and the chain falls through to the last else, so a trailing "--port"
        // is refused.
        auto next = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--port" && next(v)) {
            o.port = std::atoi(v.c_str());
            // atoi gives 0 for text that is no number, so "--port abc" is refused here as well.
            if (o.port <= 0 || o.port > 65535) return false;
        } else if (a == "--cert-dir" && next(v)) {
            o.certDir = v;
        } else if (a == "--slow" && next(v)) {
            o.slowSeconds = std::atof(v.c_str());
            // Written as a negation so that "nan", which atof accepts, is refused along with
            // negative values: NaN >= 0 is false.
            if (!(o.slowSeconds >= 0.0)) return false;
        } else if (a == "--broken") {
            o.broken = true;
        } else if (a == "--silent") {
            o.silent = true;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: tierfall_identity_dev_server [--port N] [--cert-dir DIR] [--slow SECONDS] [--broken] "
                     "[--silent]\n"
                     "  --slow S   answer after S seconds    --broken  answer text that is not JSON\n"
                     "  --silent   never answer (the game's time-out shows)\n");
        // Exit status 2 stands for wrong options or settings, 1 for a failure while starting up.
        return 2;
    }
    const char* scheme = std::getenv("TIERFALL_IDENTITY_SCHEME");
    const char* appCode = std::getenv("TIERFALL_IDENTITY_APPCODE");
    if (!scheme || !*scheme || !appCode || !*appCode) {
        std::fprintf(stderr, "set TIERFALL_IDENTITY_SCHEME and TIERFALL_IDENTITY_APPCODE (see the README)\n");
        return 2;
    }
    // The whole header must equal this text, letter case and the single space included.
    const std::string expected = std::string(scheme) + " " + appCode;
    if (o.certDir.empty()) {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        // A relative XDG_RUNTIME_DIR is ignored, so "run/me" leads to /tmp/tierfall-identity-dev.
        o.certDir = std::string(runtime && *runtime == '/' ? runtime : "/tmp") + "/tierfall-identity-dev";
    }
    ::mkdir(o.certDir.c_str(), 0700);
    const std::string cert = o.certDir + "/server.pem";
    const std::string key = o.certDir + "/server.key";
    // Made anew at each start, so a copy of server.pem kept from an earlier run no longer matches.
    if (!MakeCertificate(cert, key)) {
        std::fprintf(stderr, "cannot make the certificate in %s\n", o.certDir.c_str());
        return 1;
    }

    httplib::SSLServer server(cert.c_str(), key.c_str());
    if (!server.is_valid()) {
        std::fprintf(stderr, "cannot start TLS with %s\n", cert.c_str());
        return 1;
    }
    // The order of the checks decides which options win: --silent before all else, then the delay,
    // then --broken, which answers even a wrong header. The captured options and `expected` live
    // in main, which stays in listen while requests are served.
    server.Post("/idenAuthentication", [&](const httplib::Request& req, httplib::Response& res) {
        const char* json = "application/json; charset=UTF-8";
        // The wait has to end with g_stop, because listen returns only after its worker threads
        // have finished.
        if (o.silent) {
            while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return;
        }
        if (o.slowSeconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(o.slowSeconds));
        if (o.broken) {
            res.set_content("<html>502 Bad Gateway</html>", "text/html");
            res.status = 502;
            Say("answered a broken page");
            return;
        }
        if (req.get_header_value("Authorization") != expected) {
            res.status = 401;
            res.set_content(Answer("0401", "授权失败"), json);
            Say("refused: wrong Authorization header");
            return;
        }
        // A missing field reads as an empty string, so absent and empty fields get the same
        // answer.
        const std::string id = req.get_param_value("idNo");
        const std::string name = req.get_param_value("name");
        if (id.empty() || name.empty()) {
            res.set_content(Answer("0001", "参数错误"), json);
            Say("refused: a field is missing");
        } else if (auto found = kAccepted.find(id); found != kAccepted.end() && found->second == name) {
            // The name and number can go in unescaped because they equal a row of kAccepted by
            // now. A known number with another name gets the same refusal as an unknown number.
            res.set_content("{\"name\":\"" + name + "\",\"idNo\":\"" + id +
                                "\",\"respCode\":\"0000\",\"respMessage\":\"身份证信息匹配\"}",
                            json);
            Say("accepted a test identity");
        } else {
            res.set_content(Answer("0008", "身份证信息不匹配"), json);
            Say("refused: not a test identity");
        }
    });
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Ctrl-C stops the server from a thread of its own (the signal handler only sets the flag).
    std::thread watcher([&server] {
        while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Makes the blocking listen call in main return, within about 100 ms of the signal.
        server.stop();
    });
    // Printed first, since listen blocks until the server stops.
    std::printf("identity dev service on https://127.0.0.1:%d (certificate %s)\n", o.port, cert.c_str());
    std::fflush(stdout);
    const bool listened = server.listen("127.0.0.1", o.port);
    // Needed when listen fails at once, for example on a port in use: no signal has come, and
    // without the flag the watcher would loop on and join would never return.
    g_stop = true;
    watcher.join();
    if (!listened) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%d\n", o.port);
        return 1;
    }
    return 0;
}
