#pragma once

// A TLS server on 127.0.0.1 whose certificate, made when it starts, is self-signed for
// 127.0.0.1: a client that verifies its peer against the system's root certificates must refuse
// it. It takes connections and tries the handshake, nothing more.

#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <string>

#include "LoopbackListener.h"

class LoopbackTlsServer {
public:
    LoopbackTlsServer() : context_(SSL_CTX_new(TLS_server_method())) {
        EVP_PKEY* key = EVP_RSA_gen(2048);
        X509* certificate = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(certificate, name);
        X509_EXTENSION* altName = X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, "IP:127.0.0.1");
        X509_add_ext(certificate, altName, -1);
        X509_EXTENSION_free(altName);
        X509_sign(certificate, key, EVP_sha256());
        SSL_CTX_use_certificate(context_, certificate);
        SSL_CTX_use_PrivateKey(context_, key);
        X509_free(certificate);
        EVP_PKEY_free(key);
    }

    ~LoopbackTlsServer() {
        listener_.stop();
        SSL_CTX_free(context_);
    }

    std::string url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(listener_.port()) + path; }
    // Connections taken, and handshakes that succeeded.
    int connections() const { return connections_; }
    int handshakes() const { return handshakes_; }

private:
    // On the listener's thread.
    void take(int client) {
        ++connections_;
        SSL* tls = SSL_new(context_);
        SSL_set_fd(tls, client);
        if (SSL_accept(tls) == 1) {
            ++handshakes_;
            static const char kAnswer[] = "HTTP/1.1 200 OK\r\nContent-Length: 6\r\nConnection: close\r\n\r\nsecret";
            SSL_write(tls, kAnswer, sizeof kAnswer - 1);
            SSL_shutdown(tls);
        }
        SSL_free(tls);
        close(client);
    }

    SSL_CTX* context_;
    std::atomic<int> connections_ = 0;
    std::atomic<int> handshakes_ = 0;
    LoopbackListener listener_{[this](int client) { take(client); }};
};
