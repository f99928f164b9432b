// A self-signed certificate made on the spot, for tests that need a local
// HTTPS server whose certificate no authority vouches for.
#pragma once

#include <string>

namespace tallpine::testing {

struct PemPair {
    std::string certificate;  // "-----BEGIN CERTIFICATE-----..."
    std::string privateKey;   // "-----BEGIN PRIVATE KEY-----..."
};

// A fresh ECDSA key and a certificate for `commonName` (also its DNS name),
// valid from an hour ago for a day, signed by itself. Throws on failure.
PemPair makeSelfSignedCertificate(const std::string& commonName);

}  // namespace tallpine::testing
