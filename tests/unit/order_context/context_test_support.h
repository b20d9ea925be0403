#pragma once

#include "app/models/app_context.h"

#include "test_env.h"

#include <QFile>

#include <gtest/gtest.h>

namespace gs::test {

inline AppContext decodeContext(std::string_view text) {
  return AppContext::fromJson(Json::parse(text));
}

inline std::string fixtureText(const QString& name) {
  QFile file(fixturePath(QStringLiteral("contexts/") + name));
  if (!file.open(QIODevice::ReadOnly)) ADD_FAILURE() << "missing fixture " << name.toStdString();
  return file.readAll().toStdString();
}

inline AppContext fixtureContext(const QString& name) { return decodeContext(fixtureText(name)); }

// A decimal from its text, for short literals in tables.
inline Decimal d(std::string_view text) { return Decimal::parse(text); }

// The context of one open order with `orderJson` as its order.
inline AppContext orderContext(const Json& orderJson, const char* roundingRule = "Down") {
  return AppContext::fromJson(Json{{"roundingRule", roundingRule}, {"order", orderJson}});
}

}  // namespace gs::test
