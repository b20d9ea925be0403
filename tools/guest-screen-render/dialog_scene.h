#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace gs {
class ScreenHome;
}

namespace gs::render {

class FixtureImageServer;

// A service window over the home screen, in one of its states, as staff see it.
class DialogScene {
 public:
  // The scenes --dialog accepts.
  static QStringList names();

  // Opens the scene `name` over `screen` and drives it to its state. Throws std::runtime_error
  // when the window does not reach it.
  DialogScene(const QString& name, ScreenHome& screen);
  ~DialogScene();
  DialogScene(const DialogScene&) = delete;
  DialogScene& operator=(const DialogScene&) = delete;

 private:
  QTemporaryDir emptyFolder_;
  std::unique_ptr<FixtureImageServer> payloads_;
};

}  // namespace gs::render
