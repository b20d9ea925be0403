#include "support/settings/settings.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("guest-screen"));
  for (const QString& problem : gs::Settings::instance().load()) {
    std::fprintf(stderr, "%s\n", qPrintable(problem));
  }
  QWidget window;
  window.showFullScreen();
  return app.exec();
}
