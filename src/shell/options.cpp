#include "options.h"

#include <QCommandLineParser>
#include <QStringList>

#ifndef KULLERFELD_VERSION
#define KULLERFELD_VERSION "unknown"
#endif

namespace kullerfeld::shell {

namespace {

// Options that QGuiApplication and QApplication take for themselves; they
// are accepted here and left for the application object to act on.
void acceptToolkitOptions(QCommandLineParser& parser) {
    const char* withValue[] = {"platform", "platformpluginpath", "platformtheme", "plugin", "qmljsdebugger",
                               "qwindowgeometry", "qwindowicon", "qwindowtitle", "session", "display",
                               "geometry", "style", "stylesheet"};
    for (const char* name : withValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : {"reverse", "widgetcount"}) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

Options failure(const QString& what) {
    return {{}, true, 2, QStringLiteral("kullerfeld: %1\nTry 'kullerfeld --help'.\n").arg(what)};
}

}  // namespace

Options readOptions(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A ball flies across the window and bounces off its edges, five obstacles and the speed slider.\n"
        "Drag the obstacles, resize the yellow one by its edges and corners, and double-click to put\n"
        "the ball where the pointer is."));
    // Qt's own options are written with one dash (-platform offscreen).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version."));
    const QCommandLineOption record(
        QStringLiteral("record"),
        QStringLiteral("Record the session into FILE (replaced if it exists), as a script that "
                       "kullerfeld-replay FILE plays back exactly."),
        QStringLiteral("FILE"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(record);
    acceptToolkitOptions(parser);

    if (!parser.parse(arguments)) return failure(parser.errorText());
    if (!parser.positionalArguments().isEmpty()) {
        return failure(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().constFirst()));
    }
    if (parser.isSet(help)) {
        QString text = parser.helpText();
        text.replace(QStringLiteral("<executable_name>"), QStringLiteral("kullerfeld"));
        return {{}, true, 0, text};
    }
    if (parser.isSet(version)) return {{}, true, 0, QStringLiteral("kullerfeld " KULLERFELD_VERSION "\n")};
    Options options;
    if (parser.isSet(record)) {
        options.recordPath = parser.value(record);
        if (options.recordPath.isEmpty()) return failure(QStringLiteral("--record needs a file name"));
    }
    return options;
}

}  // namespace kullerfeld::shell
