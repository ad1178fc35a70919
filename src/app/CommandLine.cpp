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
    // Not addHelpOption(): it would add --help-all, for options of the toolkit that this program
    // does not take.
    const QCommandLineOption help({"h", "help"}, "Displays this help.");
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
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
