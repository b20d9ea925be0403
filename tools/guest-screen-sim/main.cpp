// guest-screen-sim: the maker's backend and the POS plug-in on this machine, for demos and
// manual testing. Prints the display's settings and start payload, then plays a scenario of
// order contexts to the display's queue once it has connected and subscribed.

#include "sim_backend.h"
#include "sim_dev_tools.h"
#include "sim_images.h"
#include "sim_pos_plugin.h"
#include "sim_scenario.h"
#include "support/app/program_help.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

namespace {

using gs::sim::BrokerAddress;

// The parsed command line. An empty output path means that file is not written, and an empty
// scriptFile selects the built-in scenario.
struct Options {
  BrokerAddress broker;
  double speed = 1.0;
  QString scriptFile;
  QString settingsOut;
  QString payloadOut;
  QString logLinesOut;
  bool dumpScript = false;
};

// Ends the process with code 2. Being noreturn, it lets callers use it as the last word on an
// error path without a return value of their own.
[[noreturn]] void fail(const QString& message) {
  std::fprintf(stderr, "guest-screen-sim: %s\n", qPrintable(message));
  std::exit(2);
}

// Exits the process itself on bad input or after answering a help request, so a returned Options
// has a positive speed and a positive port.
Options parseOptions(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription("Simulates the backend and the POS plug-in for a guest screen.");
  gs::ProgramHelp::addOptions(parser);
  const QCommandLineOption host("broker-host", "Broker host given to the display.", "host", "127.0.0.1");
  const QCommandLineOption port("broker-port", "Broker port.", "port", "5672");
  const QCommandLineOption vhost("broker-vhost", "Broker virtual host.", "vhost", "/");
  const QCommandLineOption user("broker-user", "Broker user.", "user", "guest");
  const QCommandLineOption speed("speed", "Playback speed factor (2 = twice as fast).", "factor", "1");
  const QCommandLineOption script("script", "Scenario file instead of the built-in one.", "file");
  const QCommandLineOption dump("dump-script", "Print the built-in scenario (a script file) and exit.");
  const QCommandLineOption settings("settings-out", "Write the display's settings file here.", "file");
  const QCommandLineOption payload("payload-out", "Write the display's start payload here.", "file");
  const QCommandLineOption logLines("log-lines-out", "Append the log lines the display ships here.",
                                    "file");
  parser.addOptions({host, port, vhost, user, speed, script, dump, settings, payload, logLines});
  if (!parser.parse(arguments)) fail(parser.errorText());
  const QList<gs::EnvironmentVariable> environment{
      {"GS_SIM_BROKER_PASSWORD", "Password of the broker user (default: guest)."},
      {"QT_QPA_PLATFORM", "Qt's window-system plug-in; offscreen when unset."}};
  if (gs::ProgramHelp::answer(parser, environment)) std::exit(0);

  Options options;
  // The password comes from the environment and not from an option, which keeps it out of the
  // process's argument list. A port that is not a number becomes 0 in toInt and is caught by the
  // range check below.
  options.broker = {parser.value(host), parser.value(port).toInt(), parser.value(vhost),
                    parser.value(user), qEnvironmentVariable("GS_SIM_BROKER_PASSWORD", "guest")};
  bool speedOk = false;
  options.speed = parser.value(speed).toDouble(&speedOk);
  // The waits between steps are divided by this factor, so zero would leave no usable wait and a
  // negative value would turn it around. A factor of 0.5 doubles each wait.
  if (!speedOk || options.speed <= 0) fail("--speed needs a positive number");
  if (options.broker.port <= 0) fail("--broker-port needs a port number");
  options.scriptFile = parser.value(script);
  options.settingsOut = parser.value(settings);
  options.payloadOut = parser.value(payload);
  options.logLinesOut = parser.value(logLines);
  options.dumpScript = parser.isSet(dump);
  return options;
}

// The built-in scenario is dumped to text as well, so both sources go through the same
// SimScenario::parse.
QString readScript(const Options& options) {
  if (options.scriptFile.isEmpty()) {
    return QString::fromStdString(gs::sim::SimScenario::standardScript().dump());
  }
  QFile file(options.scriptFile);
  if (!file.open(QIODevice::ReadOnly)) fail("cannot read " + options.scriptFile + ": " + file.errorString());
  return QString::fromUtf8(file.readAll());
}

// The settings hold the client password: readable by this user only.
void writePrivateFile(const QString& path, const nlohmann::ordered_json& content) {
  // QSaveFile writes to a temporary file and puts it in place on commit, so a reader waiting for
  // the path never sees half a document.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) fail("cannot write " + path + ": " + file.errorString());
  // Set before the content is written, so the password is not in the file while wider permissions
  // still apply.
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  file.write(QByteArray::fromStdString(content.dump(2)));
  // commit also fails when an earlier write did, which is why the result of write is not looked at
  // separately.
  if (!file.commit()) fail("cannot write " + path + ": " + file.errorString());
}

// One line per shipped entry: its UTC time, its labels and the display's message.
void writeShippedLines(gs::test::LokiReceiver& service, const QString& path) {
  // Shared with the listener: the lambda's copy of the pointer keeps the file open after this
  // function returns.
  auto file = std::make_shared<QFile>(path);
  if (!file->open(QIODevice::WriteOnly | QIODevice::Append)) {
    fail("cannot write " + path + ": " + file->errorString());
  }
  service.setListener([file](const gs::test::LokiReceiver::Entry& entry) {
    // Nanoseconds to milliseconds by integer division: 1500000000 becomes 1500, printed as
    // 1970-01-01T00:00:01.500Z.
    const QString time =
        QDateTime::fromMSecsSinceEpoch(entry.nanos / 1000000, Qt::UTC).toString(Qt::ISODateWithMs);
    file->write(
        (time + ' ' + gs::test::LokiReceiver::streamText(entry.labels) + ' ' + entry.line + '\n')
            .toUtf8());
    // Flushed per entry, so the file can be followed while the simulator runs and loses no
    // finished line if the process is killed.
    file->flush();
  });
}

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its window-system plug-in while the application object is built, so the default has
  // to be in place before that. A value set by the user wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const Options options = parseOptions(QCoreApplication::arguments());
  // Handled before the fake services are created: the dump goes to standard output alone and can
  // be saved as a script file.
  if (options.dumpScript) {
    std::printf("%s\n", gs::sim::SimScenario::standardScript().dump(2).c_str());
    return 0;
  }

  // Must exist before the script is parsed, because the parser receives its base URL.
  gs::sim::SimImages images;
  std::vector<gs::sim::ScenarioStep> steps;
  try {
    steps = gs::sim::SimScenario::parse(readScript(options), images.baseUrl(),
                                        gs::sim::SimBackend::kPosTerminalId);
  } catch (const std::exception& error) {
    fail(QStringLiteral("bad script: ") + error.what());
  }
  gs::sim::SimPosPlugin plugin(std::move(steps), options.speed, options.broker);
  // Declared after the plug-in because its callbacks hold a reference to it; destruction runs in
  // reverse, so the backend and its callbacks go first.
  gs::sim::SimBackend backend(
      options.broker, [&plugin](const QString& id) { plugin.onDisplayConnected(id); },
      [&plugin](const QString& id) { plugin.onDisplaySubscribed(id); });

  gs::sim::SimDevTools devTools;

  if (!options.logLinesOut.isEmpty()) writeShippedLines(backend.logService(), options.logLinesOut);
  if (!options.settingsOut.isEmpty()) {
    nlohmann::ordered_json settings = backend.displaySettings();
    // Merges the developer tools' keys into the backend's, so the display gets one settings file
    // for both. On an equal key the later value would win.
    settings.update(devTools.displaySettings());
    writePrivateFile(options.settingsOut, settings);
  }
  if (!options.payloadOut.isEmpty()) writePrivateFile(options.payloadOut, gs::sim::SimBackend::startPayload());
  std::printf("sim: ready; pairing code %s, images at %s\n",
              qPrintable(gs::sim::SimBackend::kPairingCode), qPrintable(images.baseUrl()));
  // The developer screen wants these typed in; the key is a loopback fake's.
  std::printf("sim: configuration backend %s, secret \"%s\"; design frame %s\n",
              qPrintable(devTools.configUrl()), qPrintable(gs::test::FakeConfigBackend::secret()),
              qPrintable(gs::sim::SimDevTools::frameLink()));
  // Standard output is block-buffered when it is a pipe or a file, and exec blocks from here on;
  // without the flush, a script waiting for the "ready" line could hang.
  std::fflush(stdout);
  return app.exec();
}
