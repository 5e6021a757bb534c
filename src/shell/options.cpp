/*
 * Turns the command line into an Options value, or into a message and exit status when the program
 * is to end at once. readOptions declares the accepted options, parses, answers help and version,
 * then checks how the rest combine and what values they carry. The first problem found returns
 * through failure, so later checks can rely on the earlier ones. Nothing is printed and no file is
 * opened here; the caller acts on the result.
 */
#include "options.h"

#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "argument_bytes.h"
#include "player/playback.h"

#ifndef KULLERFELD_VERSION
// Must be a string literal, as it is joined to the literals around it in the --version text.
#define KULLERFELD_VERSION "unknown"
#endif

namespace kullerfeld::shell {

namespace {

// Options that QGuiApplication and QApplication take for themselves; they
// are accepted here and left for the application object to act on.
void acceptToolkitOptions(QCommandLineParser& parser) {
    // These are declared with a value so that the parser consumes the word after them. Declared as
    // a plain flag, "-platform offscreen" would leave "offscreen" among the positional arguments,
    // and it would be taken for a recording to play.
    const char* withValue[] = {"platform", "platformpluginpath", "platformtheme", "plugin", "qmljsdebugger",
                               "qwindowgeometry", "qwindowicon", "qwindowtitle", "session", "display",
                               "geometry", "style", "stylesheet"};
    for (const char* name : withValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    // These stand alone: given a value name, they would swallow the argument that follows.
    for (const char* name : {"reverse", "widgetcount"}) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// The program ends at once with `status`, saying `message`.
Options exitWith(int status, const QString& message) {
    Options options;
    options.exitNow = true;
    options.status = status;
    options.message = message;
    return options;
}

// A usage error: status 2, with the program's name before `what` and a hint at --help on a second
// line.
Options failure(const QString& what) {
    return exitWith(2, QStringLiteral("kullerfeld: %1\nTry 'kullerfeld --help'.\n").arg(what));
}

}  // namespace

Options readOptions(int argc, char** argv) {
    QStringList arguments;
    // argv[0] goes in too, because the parser skips the first entry as the program's name.
    for (int i = 0; i < argc; ++i) arguments << argumentText(argv[i]);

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
    const QCommandLineOption play(QStringLiteral("play"),
                                  QStringLiteral("Play the recording FILE in a player window."), QStringLiteral("FILE"));
    const QCommandLineOption at(QStringLiteral("at"), QStringLiteral("With --play: start at SECONDS into it."),
                                QStringLiteral("SECONDS"));
    const QCommandLineOption speed(QStringLiteral("speed"),
                                   QStringLiteral("With --play: play at X times its speed (0.25, 0.5, 1, 2, 4, 8 "
                                                  "or 16)."),
                                   QStringLiteral("X"));
    const QCommandLineOption paused(QStringLiteral("paused"), QStringLiteral("With --play: start paused."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(record);
    parser.addOption(play);
    parser.addOption(at);
    parser.addOption(speed);
    parser.addOption(paused);
    acceptToolkitOptions(parser);
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Recordings to play, each in a player window of its own, as --play "
                                                "FILE plays one. Put -- before a FILE whose name starts with -."),
                                 QStringLiteral("[FILE...]"));

    // parse() only reports an error, where process() would print and end the program itself. An
    // unknown option therefore fails even beside --help.
    if (!parser.parse(arguments)) return failure(parser.errorText());
    if (parser.isSet(help)) {
        QString text = parser.helpText();
        // With no application object yet, Qt puts this placeholder in the usage line.
        text.replace(QStringLiteral("<executable_name>"), QStringLiteral("kullerfeld"));
        return exitWith(0, text);
    }
    if (parser.isSet(version)) return exitWith(0, QStringLiteral("kullerfeld " KULLERFELD_VERSION "\n"));
    Options options;
    if (parser.isSet(record)) {
        // An empty recordPath means "no recording", so "--record=" must fail here or the session
        // would silently go unrecorded.
        options.recordPath = argumentBytes(parser.value(record));
        if (options.recordPath.empty()) return failure(QStringLiteral("--record needs a file name"));
    }
    const QStringList files = parser.positionalArguments();
    if (parser.isSet(play)) {
        if (parser.isSet(record)) return failure(QStringLiteral("--play and --record cannot go together"));
        // values() keeps repeated options in order: "--play a --play b" gives both, where value()
        // would give only b.
        for (const QString& file : parser.values(play)) {
            if (file.isEmpty()) return failure(QStringLiteral("--play needs a file name"));
            options.playPaths.push_back(argumentBytes(file));
        }
    }
    if (!files.isEmpty() && parser.isSet(record)) {
        return failure(QStringLiteral("--record cannot go with a recording to play"));
    }
    // Added after those of --play, whatever the order typed: "c --play a" gives a, then c.
    for (const QString& file : files) options.playPaths.push_back(argumentBytes(file));
    if (options.playPaths.empty()) {
        // Without a recording the game runs, which has no use for these three.
        for (const QCommandLineOption* only : {&at, &speed, &paused}) {
            if (parser.isSet(*only)) {
                return failure(QStringLiteral("--%1 goes with --play or a FILE").arg(only->names().constFirst()));
            }
        }
    }
    bool ok = true;
    if (parser.isSet(at)) {
        options.atSeconds = parser.value(at).toDouble(&ok);
        // Written as !(x >= 0) so that "nan", which converts without error, is refused along with
        // negatives; infinity passes that test and needs its own.
        if (!ok || !(options.atSeconds >= 0) || std::isinf(options.atSeconds)) {
            return failure(QStringLiteral("--at takes seconds of 0 or more, not '%1'").arg(parser.value(at)));
        }
    }
    if (parser.isSet(speed)) {
        options.speed = parser.value(speed).toDouble(&ok);
        const auto& speeds = player::Playback::Speeds;
        // Exact comparison works because the speeds named below are powers of two, which a double
        // holds exactly: "0.25" and "2.0" match, "3" does not. The message and the help text spell
        // the list out, so they must change with Speeds.
        if (!ok || std::find(speeds.begin(), speeds.end(), options.speed) == speeds.end()) {
            return failure(QStringLiteral("--speed takes 0.25, 0.5, 1, 2, 4, 8 or 16, not '%1'").arg(parser.value(speed)));
        }
    }
    options.paused = parser.isSet(paused);
    return options;
}

}  // namespace kullerfeld::shell
