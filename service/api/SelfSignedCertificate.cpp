/*
 * Builds an RSA key and a certificate signed with that same key, then writes both as PEM files.
 * The certificate is filled in completely before it is signed, and nothing touches the disk until
 * signing has succeeded. Check turns a failed OpenSSL step into an exception, and smart pointers
 * free the key, certificate and extensions when one is thrown.
 */
#include "service/api/SelfSignedCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>

namespace service {

namespace {

constexpr unsigned rsaBits = 2048;
constexpr long validitySeconds = 365L * 24 * 3600;

// Takes the OpenSSL free function as a template argument, so the smart pointers need not store it.
template <class T, void (*Free)(T*)> struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using ExtPtr = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION, X509_EXTENSION_free>>;

void Check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(std::string("cannot make the certificate: ") + what);
}

void AddExtension(X509* certificate, int nid, const std::string& value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    ExtPtr extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str()));
    Check(extension != nullptr, "extension");
    // X509_add_ext stores a copy, so the local extension is still freed here; -1 appends it.
    Check(X509_add_ext(certificate, extension.get(), -1) == 1, "extension");
}

void WritePem(const std::filesystem::path& path, bool secret, const std::function<int(FILE*)>& write)
{
    // The mask must be set before the file is created. It belongs to the whole process, so it is
    // restored straight after fopen, ahead of the throw.
    const mode_t previous = secret ? umask(077) : umask(022);
    FILE* file = std::fopen(path.c_str(), "wb");
    umask(previous);
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
    const int ok = write(file);
    // fclose flushes buffered data, so a full disk may show only here; it also runs when the write
    // failed.
    const bool closed = std::fclose(file) == 0;
    if (!ok || !closed)
        throw std::runtime_error("cannot write " + path.string());
    // umask shapes only newly created files; one that already existed keeps its mode until this
    // call.
    if (secret)
        std::filesystem::permissions(
            path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

} // namespace

CertificateFiles GenerateSelfSignedCertificate(
    const std::filesystem::path& directory, const std::string& hostName)
{
    KeyPtr key(EVP_RSA_gen(rsaBits));
    Check(key != nullptr, "key");
    CertPtr certificate(X509_new());
    Check(certificate != nullptr, "certificate");
    // The version field counts from zero, so 2 means X.509 v3, which extensions require.
    Check(X509_set_version(certificate.get(), 2) == 1, "version");

    unsigned char serial[16];
    Check(RAND_bytes(serial, sizeof serial) == 1, "serial");
    serial[0] &= 0x7F; // a positive serial number
    BIGNUM* serialNumber = BN_bin2bn(serial, sizeof serial, nullptr);
    Check(serialNumber != nullptr
            && BN_to_ASN1_INTEGER(serialNumber, X509_get_serialNumber(certificate.get())) != nullptr,
        "serial");
    BN_free(serialNumber);

    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), 0);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), validitySeconds);
    Check(X509_set_pubkey(certificate.get(), key.get()) == 1, "public key");
    // Points into the certificate, so adding entries changes the subject directly and the name is
    // not freed here.
    X509_NAME* name = X509_get_subject_name(certificate.get());
    const std::string commonName = hostName.empty() ? "localhost" : hostName;
    Check(X509_NAME_add_entry_by_txt(
              name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Quorin service"), -1, -1, 0)
            == 1,
        "name");
    Check(X509_NAME_add_entry_by_txt(
              name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0)
            == 1,
        "name");
    Check(X509_set_issuer_name(certificate.get(), name) == 1, "issuer");

    std::string alternatives = "DNS:localhost,IP:127.0.0.1,IP:::1";
    // With "example.org" the list ends in ",DNS:example.org"; an empty name or "localhost" adds
    // nothing.
    if (!hostName.empty() && hostName != "localhost")
        alternatives += ",DNS:" + hostName;
    AddExtension(certificate.get(), NID_subject_alt_name, alternatives);
    AddExtension(certificate.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(certificate.get(), NID_key_usage, "critical,digitalSignature,keyEncipherment,keyCertSign");
    AddExtension(certificate.get(), NID_ext_key_usage, "serverAuth");
    // The signature covers the fields as they stand, so it has to follow the last change; success
    // returns the signature's size, hence > 0.
    Check(X509_sign(certificate.get(), key.get(), EVP_sha256()) > 0, "signature");

    std::filesystem::create_directories(directory);
    CertificateFiles files { directory / "quorin-service.crt", directory / "quorin-service.key" };
    WritePem(files.privateKey, true,
        [&](FILE* f) { return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr); });
    WritePem(files.certificate, false, [&](FILE* f) { return PEM_write_X509(f, certificate.get()); });
    return files;
}

} // namespace service
