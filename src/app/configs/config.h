#pragma once

#include <QString>

namespace gs {

// The product's build-time values, registered under this type as one instance.
class Config {
 public:
  virtual ~Config() = default;
  virtual bool isDebug() const = 0;
  virtual bool isTest() const = 0;
  virtual QString componentKey() const = 0;
  virtual QString authBaseUrl() const = 0;
  virtual QString terminalsBaseUrl() const = 0;
  virtual QString payloadsBaseUrl() const = 0;
};

}  // namespace gs
