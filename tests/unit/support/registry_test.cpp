/*
 * Checks the registry that maps a type to a shared instance or to a factory for it. What get()
 * returns depends on the kind of registration: the same object for instances and lazy singletons,
 * a new one for factories. The tests share the one Registry::instance() and partly the same types,
 * so each counts on finding its types unregistered when it starts.
 */
#include "support/registry/registry.h"

#include <gtest/gtest.h>

namespace gs {
namespace {

struct Counter {
  int value = 0;
};

// Counts disposals in an int that belongs to the test, so the count can still be read once the
// service is gone.
struct Service : Disposable {
  explicit Service(int* disposed) : disposed(disposed) {}
  void onDispose() override { ++*disposed; }
  int* disposed;
};

struct Pair {
  int a;
  QString b;
};

TEST(Registry, FourKindsOfRegistration) {
  auto& registry = Registry::instance();
  auto instance = std::make_shared<Counter>();
  registry.registerInstance<Counter>(instance);
  EXPECT_EQ(registry.get<Counter>(), instance);

  int created = 0;
  registry.registerLazySingleton<QString>([&] {
    ++created;
    return std::make_shared<QString>("lazy");
  });
  EXPECT_EQ(created, 0) << "a lazy single instance is created on its first lookup";
  // Comparing shared_ptr values compares addresses, so this asks for the same object, not for
  // equal text.
  EXPECT_EQ(registry.get<QString>(), registry.get<QString>());
  EXPECT_EQ(created, 1);

  registry.registerFactory<std::string>([] { return std::make_shared<std::string>("new"); });
  // Both strings read "new", but they must be two objects.
  EXPECT_NE(registry.get<std::string>(), registry.get<std::string>());

  registry.registerFactoryParam<Pair, int, QString>(
      [](int a, QString b) { return std::make_shared<Pair>(Pair{a, b}); });
  auto first = registry.get<Pair, int, QString>(1, "x");
  auto second = registry.get<Pair, int, QString>(1, "x");
  // Equal arguments do not lead to a shared object: each lookup runs the factory again.
  EXPECT_NE(first, second);
  EXPECT_EQ(first->a, 1);
  EXPECT_EQ(first->b, "x");
}

TEST(Registry, MissingLookupNamesTheType) {
  try {
    Registry::instance().get<Counter>();
    FAIL() << "lookup of an unregistered type must fail";
  } catch (const RegistryError& error) {
    EXPECT_TRUE(error.message().contains("Counter")) << error.message().toStdString();
  }
  EXPECT_FALSE(Registry::instance().isRegistered<Counter>());
}

TEST(Registry, RegisteringTwiceFailsUntilUnregistered) {
  auto& registry = Registry::instance();
  registry.registerInstance<Counter>(std::make_shared<Counter>());
  // The type stays taken even for a registration of the same kind; only unregister() frees it.
  EXPECT_THROW(registry.registerInstance<Counter>(std::make_shared<Counter>()), RegistryError);
  registry.unregister<Counter>();
  EXPECT_NO_THROW(registry.registerInstance<Counter>(std::make_shared<Counter>()));
}

TEST(Registry, UnregisterDisposesOnlyCreatedInstances) {
  auto& registry = Registry::instance();
  int disposed = 0;
  registry.registerLazySingleton<Service>([&] { return std::make_shared<Service>(&disposed); });
  registry.unregister<Service>();
  EXPECT_EQ(disposed, 0) << "never created, nothing to dispose";

  registry.registerLazySingleton<Service>([&] { return std::make_shared<Service>(&disposed); });
  // This lookup creates the service, so that unregister() now has something to dispose of.
  registry.get<Service>();
  registry.unregister<Service>();
  EXPECT_EQ(disposed, 1);
  EXPECT_FALSE(registry.isRegistered<Service>());
}

TEST(Registry, LazyFactoryMayRegisterOtherTypes) {
  auto& registry = Registry::instance();
  // The factory calls back into the registry in the middle of get<Counter>(), so that lookup must
  // not depend on anything a nested registration can invalidate.
  registry.registerLazySingleton<Counter>([&] {
    for (int i = 0; i < 100; ++i) {
      // Only the first turn registers; the other 99 just look up, since a second registration
      // would throw.
      if (!registry.isRegistered<QString>()) {
        registry.registerInstance<QString>(std::make_shared<QString>("inner"));
      }
    }
    return std::make_shared<Counter>();
  });
  EXPECT_NE(registry.get<Counter>(), nullptr);
  EXPECT_EQ(*registry.get<QString>(), "inner");
}

}  // namespace
}  // namespace gs
