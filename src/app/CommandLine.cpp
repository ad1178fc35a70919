#include "app/CommandLine.h"

#include "app/BundleInfo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace qv {

namespace {
void print(std::FILE* to, const QString& text) {
    std::fputs(qPrintable(text), to);
    std::fflush(to);
}
// The toolkit's own options, which every program of it takes and its application object
// consumes: accepted here so that they reach it, and listed in the help as the toolkit's.
struct ToolkitOption {
    const char* name;
    const char* value; // nullptr: the option takes no value
    const char* description;
};
constexpr ToolkitOption kToolkitOptions[] = {
    {"style", "style", "The widget style (for example Fusion)."},
    {"stylesheet", "file", "A style sheet for the widgets."},
    {"platform", "name", "The platform plugin (for example xcb, wayland, offscreen)."},
    {"platformpluginpath", "path", "Where to look for platform plugins."},
    {"platformtheme", "name", "The platform theme."},
    {"plugin", "name", "An additional input plugin."},
    {"display", "display", "The X display to use."},
    {"geometry", "geometry", "The first window's geometry (X11)."},
    {"qwindowgeometry", "geometry", "The first window's geometry."},
    {"name", "name", "The application's resource name (X11)."},
    {"title", "title", "The first window's title (X11)."},
    {"qwindowtitle", "title", "The first window's title."},
    {"icon", "file", "The windows' icon (X11)."},
    {"qwindowicon", "file", "The windows' icon."},
    {"session", "id", "The session to restore."},
    {"qmljsdebugger", "settings", "Settings of the QML debugger."},
    {"visual", "visual", "The X visual to use."},
    {"reverse", nullptr, "Lays the windows out right to left."},
    {"widgetcount", nullptr, "Prints at the end how many widgets were made."},
    {"testability", nullptr, "Loads the testability driver."},
    {"nograb", nullptr, "Never grabs the mouse or keyboard (X11)."},
    {"dograb", nullptr, "Grabs the mouse and keyboard even under a debugger (X11)."},
    {"sync", nullptr, "Runs in X11 synchronous mode."},
};
} // namespace

std::optional<int> handleCommandLine(int argc, char** argv) {
    if (argc <= 1) return std::nullopt;
    // Only for reading the arguments: it needs no display, and goes before the program's own
    // application object is made.
    QCoreApplication reader(argc, argv);
    QCoreApplication::setApplicationName("Quorvane");
    QCoreApplication::setApplicationVersion(versionNumbers());
    QCommandLineParser parser;
    parser.setApplicationDescription("A world clock and almanac.");
    // Not addHelpOption(): its --help-all lists the toolkit's options apart, which the plain
    // help lists here already.
    const QCommandLineOption help({"h", "help"}, "Displays this help.");
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    // "-style Fusion" is one option with a value, as the toolkit reads it, not six letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const ToolkitOption& o : kToolkitOptions)
        parser.addOption(o.value ? QCommandLineOption(QString::fromLatin1(o.name),
                                                      QString::fromLatin1(o.description),
                                                      QString::fromLatin1(o.value))
                                 : QCommandLineOption(QString::fromLatin1(o.name),
                                                      QString::fromLatin1(o.description)));
    const QString name = QStringLiteral("quorvane");
    if (!parser.parse(QCoreApplication::arguments())) {
        print(stderr, name + ": " + parser.errorText() + "\nTry '" + name + " --help'.\n");
        return 2;
    }
    // Refused with or without an option: "--version extra" is as wrong as "extra".
    if (!parser.positionalArguments().isEmpty()) {
        print(stderr, name + ": takes no arguments, was given '" +
                          parser.positionalArguments().join("' '") + "'\nTry '" + name +
                          " --help'.\n");
        return 2;
    }
    if (parser.isSet(help)) {
        // The usage line names the program, not the path it was started by.
        QString text = parser.helpText();
        const QString started =
            QDir::toNativeSeparators(QCoreApplication::arguments().constFirst());
        if (const qsizetype at = text.indexOf(started); at >= 0 && at < text.indexOf(u'\n'))
            text.replace(at, started.size(), name);
        print(stdout, text);
        return 0;
    }
    if (parser.isSet(version)) {
        print(stdout, QCoreApplication::applicationName() + " " +
                          QCoreApplication::applicationVersion() + "\n");
        return 0;
    }
    return std::nullopt;
}

} // namespace qv
