/*
 * Builds an EC key and a certificate in memory with OpenSSL, signs the certificate with that same
 * key, writes both as PEM and returns their paths.
 */
#pragma once

// A self-signed certificate for 127.0.0.1, made for one test, written as PEM files; a client
// that trusts it (its own file as the authority) can check the service it belongs to.

#include <QString>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <string>

namespace testsupport {

struct TestCertificate {
    std::string certFile;
    std::string keyFile;

    static TestCertificate writeTo(const QString &dir)
    {
        TestCertificate files{(dir + QStringLiteral("/cert.pem")).toStdString(),
                              (dir + QStringLiteral("/key.pem")).toStdString()};
        EVP_PKEY *key = EVP_EC_gen("P-256");
        X509 *cert = X509_new();
        // The version field counts from zero, so 2 means X.509 v3, the version that carries
        // extensions.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Starts an hour in the past, so a clock slightly behind does not find the certificate not
        // yet valid.
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
        X509_set_pubkey(cert, key);
        X509_NAME *name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(cert, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
        // A client that connects by address checks the IP entry of the alternative name, not the
        // CN. CA:TRUE and keyCertSign let the certificate serve as its own authority.
        for (const auto &[nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                         std::pair{NID_basic_constraints, "critical,CA:TRUE"},
                                         std::pair{NID_key_usage, "digitalSignature,keyCertSign"}}) {
            X509_EXTENSION *extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
            // The certificate takes a copy, so the extension is freed in each round; -1 appends
            // it.
            X509_add_ext(cert, extension, -1);
            X509_EXTENSION_free(extension);
        }
        // Signing comes after the last field and extension, because the signature covers them all.
        X509_sign(cert, key, EVP_sha256());
        if (FILE *f = std::fopen(files.certFile.c_str(), "w")) {
            PEM_write_X509(f, cert);
            std::fclose(f);
        }
        if (FILE *f = std::fopen(files.keyFile.c_str(), "w")) {
            PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
            std::fclose(f);
        }
        X509_free(cert);
        EVP_PKEY_free(key);
        return files;
    }
};

} // namespace testsupport
