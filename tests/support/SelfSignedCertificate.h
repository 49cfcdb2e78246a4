#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <string>

namespace testsupport {

// A fresh key and a self-signed certificate for 127.0.0.1 and localhost, made when the test runs.
class SelfSignedCertificate {
public:
    SelfSignedCertificate();
    ~SelfSignedCertificate();
    SelfSignedCertificate(const SelfSignedCertificate&) = delete;
    SelfSignedCertificate& operator=(const SelfSignedCertificate&) = delete;

    X509* certificate() const { return certificate_; }
    EVP_PKEY* key() const { return key_; }
    // The certificate as PEM text.
    std::string pem() const;

private:
    EVP_PKEY* key_ = nullptr;
    X509* certificate_ = nullptr;
};

}  // namespace testsupport
