#include "tests/support/self_signed.h"

#include <gnutls/gnutls.h>
#include <gnutls/x509.h>

#include <ctime>
#include <memory>
#include <stdexcept>

namespace tallpine::testing {

namespace {

void check(int result, const char* what) {
    if (result < 0) throw std::runtime_error(std::string(what) + ": " + gnutls_strerror(result));
}

struct KeyDeleter {
    void operator()(gnutls_x509_privkey_t k) const { gnutls_x509_privkey_deinit(k); }
};
struct CrtDeleter {
    void operator()(gnutls_x509_crt_t c) const { gnutls_x509_crt_deinit(c); }
};

std::string exported(gnutls_datum_t& datum) {
    std::string out(reinterpret_cast<const char*>(datum.data), datum.size);
    gnutls_free(datum.data);
    return out;
}

}  // namespace

PemPair makeSelfSignedCertificate(const std::string& commonName) {
    gnutls_x509_privkey_t rawKey = nullptr;
    check(gnutls_x509_privkey_init(&rawKey), "key");
    std::unique_ptr<gnutls_x509_privkey_int, KeyDeleter> key(rawKey);
    check(gnutls_x509_privkey_generate(key.get(), GNUTLS_PK_ECDSA,
                                       GNUTLS_CURVE_TO_BITS(GNUTLS_ECC_CURVE_SECP256R1), 0),
          "key generation");

    gnutls_x509_crt_t rawCrt = nullptr;
    check(gnutls_x509_crt_init(&rawCrt), "certificate");
    std::unique_ptr<gnutls_x509_crt_int, CrtDeleter> crt(rawCrt);
    check(gnutls_x509_crt_set_version(crt.get(), 3), "version");
    const unsigned char serial[] = {0x01, 0x7a, 0x11};
    check(gnutls_x509_crt_set_serial(crt.get(), serial, sizeof serial), "serial");
    const std::time_t now = std::time(nullptr);
    check(gnutls_x509_crt_set_activation_time(crt.get(), now - 3600), "activation");
    check(gnutls_x509_crt_set_expiration_time(crt.get(), now + 24 * 3600), "expiration");
    check(gnutls_x509_crt_set_dn_by_oid(crt.get(), GNUTLS_OID_X520_COMMON_NAME, 0, commonName.data(),
                                        static_cast<unsigned>(commonName.size())),
          "name");
    check(gnutls_x509_crt_set_subject_alt_name(crt.get(), GNUTLS_SAN_DNSNAME, commonName.data(),
                                               static_cast<unsigned>(commonName.size()), GNUTLS_FSAN_SET),
          "DNS name");
    check(gnutls_x509_crt_set_key(crt.get(), key.get()), "public key");
    check(gnutls_x509_crt_sign2(crt.get(), crt.get(), key.get(), GNUTLS_DIG_SHA256, 0), "signature");

    PemPair pem;
    gnutls_datum_t out{};
    check(gnutls_x509_crt_export2(crt.get(), GNUTLS_X509_FMT_PEM, &out), "certificate export");
    pem.certificate = exported(out);
    check(gnutls_x509_privkey_export2_pkcs8(key.get(), GNUTLS_X509_FMT_PEM, nullptr, GNUTLS_PKCS_PLAIN, &out),
          "key export");
    pem.privateKey = exported(out);
    return pem;
}

}  // namespace tallpine::testing
