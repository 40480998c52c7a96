/*
 * Builds a P-256 key and an X.509 certificate signed by that same key, then writes both as PEM
 * files and returns their paths. Create sets the certificate's fields first, adds the extensions
 * next and signs last, because the signature covers whatever is set before it. A step checked
 * through Require throws std::runtime_error on failure, and the Owned pointers release the OpenSSL
 * objects as the stack unwinds.
 */
#include "SelfSignedCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace testing_http {
namespace {

// Wraps an OpenSSL free function in a stateless deleter type, so the handle stays pointer-sized.
template <class T, void (*Free)(T*)> using Owned = std::unique_ptr<T, decltype([](T* p) { Free(p); })>;

void Require(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(std::string("making the test certificate failed: ") + what);
}

void AddExtension(X509* certificate, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // Subject and issuer are the same certificate because it signs itself. The "hash" key
    // identifier is computed from the subject's public key, so X509_set_pubkey has to run before
    // this helper.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    Owned<X509_EXTENSION, X509_EXTENSION_free> extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
    Require(extension != nullptr, value);
    // X509_add_ext appends a copy at -1, so the local extension is still freed here.
    Require(X509_add_ext(certificate, extension.get(), -1) == 1, value);
}

void WritePem(const std::filesystem::path& path, auto write)
{
    std::FILE* file = std::fopen(path.c_str(), "w");
    Require(file != nullptr, "open PEM file");
    // The result is kept so that the file is closed before Require can throw.
    bool ok = write(file) == 1;
    std::fclose(file);
    Require(ok, "write PEM file");
}

} // namespace

SelfSignedCertificate SelfSignedCertificate::Create(
    const std::filesystem::path& folder, const std::string& name)
{
    Owned<EVP_PKEY, EVP_PKEY_free> key(EVP_EC_gen("P-256"));
    Require(key != nullptr, "key");

    Owned<X509, X509_free> certificate(X509_new());
    X509* cert = certificate.get();
    // The field counts from zero: 2 means version 3, which extensions need.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Starting an hour in the past tolerates a clock that runs slightly behind.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key.get());
    X509_NAME* subject = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(
        subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert, subject);
    AddExtension(cert, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert, NID_key_usage, "critical,digitalSignature,keyCertSign");
    AddExtension(cert, NID_subject_key_identifier, "hash");
    AddExtension(cert, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    Require(X509_sign(cert, key.get(), EVP_sha256()) > 0, "sign");

    SelfSignedCertificate result { folder / (name + ".crt"), folder / (name + ".key") };
    WritePem(result.certificateFile, [&](std::FILE* file) { return PEM_write_X509(file, cert); });
    WritePem(result.keyFile, [&](std::FILE* file) {
        return PEM_write_PrivateKey(file, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    return result;
}

} // namespace testing_http
