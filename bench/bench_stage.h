#pragma once

// The stage the screen benchmarks draw on, the fixtures they show and how they find a part of
// the screen.
#include "bench_size.h"
#include "home_stage.h"
#include "support/json/json_serializable_model.h"

#include <QWidget>

#include <fstream>
#include <sstream>
#include <string>

namespace gs::bench {

inline QSize screenSize() { return benchScreenSize({1920, 1080}); }

// Offscreen at screenSize(), with the installation's assets.
inline render::StageOptions stageOptions() {
  render::StageOptions options;
  options.size = screenSize();
  options.assetsDir = QStringLiteral(GS_FIXTURES_DIR "/../../assets");
  return options;
}

// A JSON file of the test fixtures, by its path below tests/fixtures.
inline Json fixtureJson(const std::string& path) {
  std::ifstream file(GS_FIXTURES_DIR "/" + path);
  std::stringstream content;
  content << file.rdbuf();
  return Json::parse(content.str());
}

// The first widget of type T under `root`: found by its C++ type, since the views without a
// meta-object of their own escape findChild.
template <class T>
T* childOfType(const QWidget& root) {
  for (QWidget* child : root.findChildren<QWidget*>()) {
    if (auto* found = dynamic_cast<T*>(child)) return found;
  }
  return nullptr;
}

}  // namespace gs::bench
