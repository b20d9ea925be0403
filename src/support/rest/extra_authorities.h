#pragma once

#include <QList>
#include <QNetworkRequest>
#include <QSslCertificate>

namespace gs {

// Certificate authorities trusted beyond the system's: those of the PEM file named by the
// setting "extra_ca_certificates", for a company's own authority in front of its configuration
// backend, design tool proxy or log service. Empty when unset or unreadable (logged once).
QList<QSslCertificate> extraCertificateAuthorities();

// Adds those authorities to the request's TLS configuration.
void trustExtraAuthorities(QNetworkRequest& request);

}  // namespace gs
