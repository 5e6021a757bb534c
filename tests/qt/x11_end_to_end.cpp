// End to end on a real X server: starts the real program, drags Hind3 with
// pointer events from outside (XTest through xdotool), reads the window's
// pixels back from the server, and ends the program with SIGTERM.
//
//   kullerfeld-x11-end-to-end PATH-TO-KULLERFELD    (under Xvfb, DISPLAY set)

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QtCore/qtestsupport_core.h>
#include <cstdio>
#include <functional>

namespace {

int passed = 0;
int failures = 0;

void check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    ++(ok ? passed : failures);
}

// A first run or a loaded machine is slow: what the program is to have
// done is waited for this long before a check looks.
constexpr int PatienceMs = 20000;

QString run(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    p.waitForFinished(PatienceMs);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// The window's pixels as the server holds them, read again until `ready`
// says the program has painted what is looked for (or PatienceMs passed).
QImage grabWhen(WId window, const char* what, const std::function<bool(const QImage&)>& ready) {
    QImage image;
    const bool painted = QTest::qWaitFor([&] {
        image = QGuiApplication::primaryScreen()->grabWindow(window).toImage();
        return ready(image);
    }, PatienceMs);
    if (!painted) std::printf("gave up after %d ms waiting for %s\n", PatienceMs, what);
    return image;
}

const QColor Background(255, 192, 128);
const QColor Blue(0, 0, 255);

// The ball crosses the window all the time: a place counts as showing a
// colour when most of a small cluster of points around it does.
bool shows(const QImage& image, QPoint at, const QColor& colour) {
    int hits = 0;
    for (int dx : {-4, 0, 4}) {
        for (int dy : {-4, 0, 4}) hits += image.pixelColor(at + QPoint(dx, dy)) == colour;
    }
    return hits >= 6;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PATH-TO-KULLERFELD\n", argv[0]);
        return 2;
    }
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QString::fromLocal8Bit(argv[1]), {});
    check(program.waitForStarted(PatienceMs), "the program starts");

    const QString id = run({"search", "--sync", "--onlyvisible", "--name", "^Kullerfeld$"}).section('\n', 0, 0);
    const WId window = id.toULongLong();
    check(window != 0, "its window \"Kullerfeld\" maps");
    if (window == 0) return 1;

    const QImage before = grabWhen(window, "the first paint", [](const QImage& image) {
        return image.size() == QSize(554, 486) && shows(image, {272, 248}, Blue) && shows(image, {500, 60}, Background);
    });
    check(before.size() == QSize(554, 486), "the client area is 554 x 486 pixels");
    check(shows(before, {500, 60}, Background) && shows(before, {60, 400}, Background), "the background colour");
    check(shows(before, {272, 248}, Blue), "Hind3 at its design place");
    const QColor band = before.pixelColor(277, 473);
    check(band != Background && band != Blue && before.pixelColor(2, 463) == band,
          "the slider band along the bottom, opaque across its height");

    // Drag Hind3 by 100, 50 pixels with the left button, in small steps.
    run({"mousemove", "--window", id, "240", "220"});
    run({"mousedown", "1"});
    for (int step = 1; step <= 10; ++step) {
        run({"mousemove", "--window", id, QString::number(240 + 10 * step), QString::number(220 + 5 * step)});
    }
    run({"mouseup", "1"});

    const QImage after = grabWhen(window, "the repaint after the drag", [](const QImage& image) {
        return shows(image, {400, 320}, Blue) && shows(image, {232, 214}, Background);
    });
    check(shows(after, {232, 214}, Background), "Hind3's old place shows the background");
    check(shows(after, {400, 320}, Blue), "Hind3 shows at its new place");
    check(shows(after, {500, 60}, Background), "the background elsewhere is untouched");
    check(after.pixelColor(277, 473) == band, "the slider band is unchanged");

    program.terminate();  // SIGTERM
    check(program.waitForFinished(PatienceMs), "SIGTERM ends the program");
    check(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0, "with exit status 0");

    std::printf("%d passed, %d failed\n", passed, failures);
    return failures == 0 ? 0 : 1;
}
