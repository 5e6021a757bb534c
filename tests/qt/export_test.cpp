// kullerfeld --export, run as a user runs it (no display), its file read
// back by kullerfeld-export-check: the frames the plan has, at its rate
// and size, looping where the format loops, and each frame the very
// pixels the player's view paints at that millisecond (for the lossless
// formats), or near them at each obstacle (for the videos). Run at the
// screen's scale factors 1 and 2, exporting at that scale.

#include <QtTest>

#include <QProcess>
#include <QTemporaryDir>
#include <map>

#include "paint_at_once.h"
#include "player/export_plan.h"
#include "player/frame.h"
#include "player_view.h"
#include "script_file.h"

using namespace kullerfeld;
using namespace kullerfeld::qt;

namespace {

constexpr int Deadline = 120000;  // ms: an export and its reading back

struct Checked {
    std::map<QString, QString> fields;
    QList<qint64> durations;
};

// An odd client area (555 x 487 pixels), which yuv420p cannot hold as it
// is: a video of it is a pixel wider and taller.
const char* const OddWindow =
    "# Kullerfeld session; replay with: kullerfeld-replay FILE\n"
    "window 8325 7305 8445 7815\n"
    "move 2000 2000 0 0\n";

}  // namespace

class ExportTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;

    static QProcessEnvironment noDisplay() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR"}) {
            env.remove(QString::fromLatin1(name));
        }
        return env;
    }

    static Checked check(const QString& file) {
        QProcess checker;
        checker.start(QStringLiteral(KULLERFELD_EXPORT_CHECK), {file});
        if (!checker.waitForFinished(Deadline) || checker.exitCode() != 0) {
            qWarning("kullerfeld-export-check %s: %s", qPrintable(file), checker.readAllStandardError().constData());
            return {};
        }
        Checked c;
        for (const QByteArray& line : checker.readAllStandardOutput().split('\n')) {
            const qsizetype space = line.indexOf(' ');
            if (space < 0) continue;
            const QString name = QString::fromLatin1(line.left(space));
            const QString value = QString::fromLatin1(line.mid(space + 1));
            c.fields[name] = value;
            if (name == QStringLiteral("durations")) {
                for (const QString& d : value.split(QLatin1Char(' '), Qt::SkipEmptyParts)) c.durations << d.toLongLong();
            }
        }
        return c;
    }

    // What the player's view paints whole at `ms`, at the screen's scale.
    static QImage painted(PlayerView& view, player::Player& player, std::uint64_t ms) {
        PaintAtOnce atOnce(view);  // the view is on no screen: it is painted whole by render()
        view.show(player::Frame::at(player, player.positionAt(ms)), atOnce);
        // Into 32-bit pixels, as a window's backing store holds them.
        const double ratio = view.devicePixelRatioF();
        QImage image(QSize(int(std::lround(view.width() * ratio)), int(std::lround(view.height() * ratio))),
                     QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        view.render(&image);
        image.setDevicePixelRatio(1);
        return image;
    }

    static QImage exported(const QString& folder, std::uint64_t k) {
        QImage image(folder + QStringLiteral("/%1.ppm").arg(k));
        return image.convertToFormat(QImage::Format_RGB32);
    }

    // The bounding rectangle of what differs between two frames (all of
    // the second where there is no first).
    static QImage changedPart(const QImage& before, const QImage& now) {
        if (before.size() != now.size()) return now;
        QRect changed;
        for (int y = 0; y < now.height(); ++y) {
            for (int x = 0; x < now.width(); ++x) {
                if (before.pixel(x, y) != now.pixel(x, y)) changed |= QRect(x, y, 1, 1);
            }
        }
        return changed.isEmpty() ? QImage() : now.copy(changed);
    }

    static int colours(const QImage& image) {
        QSet<QRgb> seen;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) seen.insert(image.pixel(x, y));
        }
        return int(seen.size());
    }

    // Where two pictures differ by more than `near` in a channel: none, or
    // the first pixel and how many.
    static QString difference(const QImage& got, const QImage& want, int near) {
        if (got.size() != want.size()) {
            return QStringLiteral("size %1x%2, wanted %3x%4")
                .arg(got.width()).arg(got.height()).arg(want.width()).arg(want.height());
        }
        int count = 0;
        QString first;
        for (int y = 0; y < want.height(); ++y) {
            for (int x = 0; x < want.width(); ++x) {
                const QRgb a = got.pixel(x, y);
                const QRgb b = want.pixel(x, y);
                if (std::abs(qRed(a) - qRed(b)) <= near && std::abs(qGreen(a) - qGreen(b)) <= near &&
                    std::abs(qBlue(a) - qBlue(b)) <= near) {
                    continue;
                }
                if (count++ == 0) {
                    first = QStringLiteral("at %1,%2 %3 for %4")
                                .arg(x).arg(y).arg(got.pixel(x, y), 8, 16).arg(want.pixel(x, y), 8, 16);
                }
            }
        }
        return count == 0 ? QString() : QStringLiteral("%1 pixels differ, first %2").arg(count).arg(first);
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void exports_data() {
        QTest::addColumn<QString>("recording");  // a file, or the odd window's script
        QTest::addColumn<QString>("extension");
        QTest::addColumn<int>("rate");
        QTest::addColumn<double>("at");
        QTest::addColumn<double>("until");  // < 0: the end
        QTest::addColumn<double>("speed");
        QTest::addColumn<bool>("lossless");
        const QString sample = QStringLiteral(KULLERFELD_EXPORT_SAMPLE);
        QTest::newRow("GIF at 50 a second") << sample << "gif" << 50 << 0.0 << -1.0 << 1.0 << true;
        QTest::newRow("GIF at 30: delays 3, 3, 4") << sample << "gif" << 30 << 0.0 << -1.0 << 1.0 << true;
        QTest::newRow("GIF of a part, twice as fast") << sample << "gif" << 25 << 0.5 << 2.5 << 2.0 << true;
        QTest::newRow("WebP at 60") << sample << "webp" << 60 << 0.0 << -1.0 << 1.0 << true;
        QTest::newRow("PNG at 60") << sample << "png" << 60 << 0.0 << -1.0 << 1.0 << true;
        QTest::newRow("MP4 at 60") << sample << "mp4" << 60 << 0.0 << -1.0 << 1.0 << false;
        QTest::newRow("MP4 at 240, slowed down") << sample << "mp4" << 240 << 1.0 << 1.5 << 0.25 << false;
        QTest::newRow("WebM at 60") << sample << "webm" << 60 << 0.0 << -1.0 << 1.0 << false;
        QTest::newRow("MP4 of an odd size") << "odd" << "mp4" << 30 << 0.0 << -1.0 << 1.0 << false;
        QTest::newRow("WebM of an odd size") << "odd" << "webm" << 30 << 0.0 << -1.0 << 1.0 << false;
        QTest::newRow("GIF of an odd size") << "odd" << "gif" << 20 << 0.0 << -1.0 << 1.0 << true;
    }

    void exports() {
        QFETCH(QString, recording);
        QFETCH(QString, extension);
        QFETCH(int, rate);
        QFETCH(double, at);
        QFETCH(double, until);
        QFETCH(double, speed);
        QFETCH(bool, lossless);
        if (recording == QStringLiteral("odd")) {
            recording = dir_.filePath(QStringLiteral("odd.replay"));
            QFile file(recording);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(OddWindow);
            for (int i = 0; i < 60; ++i) file.write(i % 3 == 2 ? "tick 16\n" : "tick 17\n");
        }
        LoadedScript script = loadScriptFile(recording.toStdString());
        QVERIFY2(script.player, script.error.c_str());
        player::Player& player = *script.player;
        const auto milliseconds = [](double s) { return std::uint64_t(std::llround(s * 1000)); };
        std::optional<std::uint64_t> untilMs;
        if (until >= 0) untilMs = milliseconds(until);
        const auto planned = player::planFrames(player.duration(), milliseconds(at), untilMs, speed, rate);
        QVERIFY(std::holds_alternative<player::FramePlan>(planned));
        const player::FramePlan plan = std::get<player::FramePlan>(planned);

        const double scale = qApp->devicePixelRatio();
        static int exports = 0;
        const QString name = QStringLiteral("export%1").arg(++exports);
        const QString out = dir_.filePath(name + QLatin1Char('.') + extension);
        QStringList args{QStringLiteral("--export"), out, QStringLiteral("--fps"), QString::number(rate),
                         QStringLiteral("--at"), QString::number(at), QStringLiteral("--speed"), QString::number(speed),
                         QStringLiteral("--scale"), QString::number(scale)};
        if (until >= 0) args << QStringLiteral("--until") << QString::number(until);
        args << recording;
        QProcess program;
        program.setProcessEnvironment(noDisplay());
        program.start(QStringLiteral(KULLERFELD_PROGRAM), args);
        QVERIFY(program.waitForFinished(Deadline));
        const QByteArray said = program.readAllStandardError() + program.readAllStandardOutput();
        QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0, said.constData());
        QVERIFY2(said.isEmpty(), said.constData());  // standard error is no terminal: nothing said

        PlayerView view(player.largestClient());
        view.resize(view.sizeHint());
        const QImage first = painted(view, player, plan.timeOf(0));
        const int videoWidth = lossless ? first.width() : (first.width() + 1) / 2 * 2;
        const int videoHeight = lossless ? first.height() : (first.height() + 1) / 2 * 2;

        const Checked c = check(out);
        QCOMPARE(c.fields.at(QStringLiteral("frames")), QString::number(plan.count()));
        QCOMPARE(c.fields.at(QStringLiteral("size")), QStringLiteral("%1x%2").arg(videoWidth).arg(videoHeight));
        if (extension == QStringLiteral("gif")) {
            QCOMPARE(c.fields.at(QStringLiteral("time_base")), QStringLiteral("1/100"));
            QCOMPARE(std::uint64_t(c.durations.size()), plan.count());
            qint64 sum = 0;
            for (std::uint64_t k = 0; k < plan.count(); ++k) {
                QCOMPARE(c.durations[qsizetype(k)], qint64(player::gifDelay(k, rate)));
                sum += c.durations[qsizetype(k)];
            }
            // The delays keep to the frames' own times, to within a hundredth.
            QVERIFY(std::abs(sum - qint64(plan.count()) * 100 / rate) <= 1);
        } else if (extension == QStringLiteral("webp")) {
            QCOMPARE(c.fields.at(QStringLiteral("time_base")), QStringLiteral("1/1000"));
            qint64 sum = 0;
            for (const qint64 d : c.durations) sum += d;
            QVERIFY2(std::abs(sum - qint64(plan.count()) * 1000 / rate) <= 1000 / rate, qPrintable(QString::number(sum)));
        } else {
            QCOMPARE(c.fields.at(QStringLiteral("rate")), QStringLiteral("%1/1").arg(rate));
        }
        if (extension == QStringLiteral("mp4")) {
            // Made to start playing as it loads: the index before the frames.
            QFile file(out);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            QVERIFY(bytes.indexOf("moov") >= 0 && bytes.indexOf("moov") < bytes.indexOf("mdat"));
        }
        if (extension == QStringLiteral("gif") || extension == QStringLiteral("webp") ||
            extension == QStringLiteral("png")) {
            QCOMPARE(c.fields.at(QStringLiteral("loop")), QStringLiteral("forever"));
        }

        const QString frames = dir_.filePath(name + QStringLiteral("-frames"));
        QDir().mkpath(frames);
        QProcess dump;
        dump.start(QStringLiteral(KULLERFELD_EXPORT_CHECK), {out, QStringLiteral("--frames"), frames});
        QVERIFY(dump.waitForFinished(Deadline));
        QCOMPARE(dump.exitCode(), 0);
        const bool gif = extension == QStringLiteral("gif");
        QImage before;
        bool crowdedBefore = false;
        for (std::uint64_t k = 0; k < plan.count(); ++k) {
            const std::uint64_t ms = plan.timeOf(k);
            const QImage want = painted(view, player, ms);
            const QImage got = exported(frames, k);
            // A GIF frame holds 256 colours: the part of it that changed
            // is exact where it has no more, and within two levels of
            // each colour where it has (smoothed edges at a large scale),
            // put right by the next frame.
            const bool crowded = gif && colours(changedPart(before, want)) > 256;
            const int near = crowded || crowdedBefore ? 2 : 0;
            crowdedBefore = crowded;
            before = want;
            if (lossless) {
                const QString differs = difference(got, want, near);
                if (!differs.isEmpty() && qEnvironmentVariableIsSet("KULLERFELD_EXPORT_KEEP")) {
                    want.save(qEnvironmentVariable("KULLERFELD_EXPORT_KEEP") + QStringLiteral("/want.png"));
                    got.save(qEnvironmentVariable("KULLERFELD_EXPORT_KEEP") + QStringLiteral("/got.png"));
                }
                QVERIFY2(differs.isEmpty(), qPrintable(QStringLiteral("frame %1 (%2 ms): %3").arg(k).arg(ms).arg(differs)));
                continue;
            }
            // A video is near the view: at the middle of each obstacle,
            // and the padding repeats the last column and row.
            QCOMPARE(got.size(), QSize(videoWidth, videoHeight));
            const player::Frame shown = player::Frame::at(player, player.positionAt(ms));
            const drawing::PixelRect pointer = view.geometry().pointer(shown);
            const drawing::PixelRect ball = view.geometry().around(shown.scene.Ball);
            const auto inside = [](const drawing::PixelRect& r, int x, int y) {
                return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            };
            for (const Rect& hind : shown.scene.Hind) {
                // The middle of the obstacle, where neither the pointer nor
                // the ball is: a flat fill, which any video keeps.
                const drawing::PixelRect r = view.geometry().pixels(hind);
                const int cx = (r.left + r.right) / 2;
                const int cy = (r.top + r.bottom) / 2;
                if (inside(pointer, cx, cy) || inside(ball, cx, cy)) continue;
                const int x = int(cx * scale);
                const int y = int(cy * scale);
                if (x >= want.width() || y >= want.height()) continue;
                const QColor a = got.pixelColor(x, y);
                const QColor b = want.pixelColor(x, y);
                const int off = std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                          std::abs(a.blue() - b.blue())});
                QVERIFY2(off <= 24, qPrintable(QStringLiteral("frame %1 at %2,%3: %4 for %5")
                                                   .arg(k).arg(x).arg(y).arg(a.name(), b.name())));
            }
            if (videoWidth != want.width()) {
                const QColor last = got.pixelColor(want.width() - 1, want.height() / 2);
                const QColor pad = got.pixelColor(want.width(), want.height() / 2);
                QVERIFY(std::abs(last.red() - pad.red()) <= 24 && std::abs(last.green() - pad.green()) <= 24);
            }
        }
    }
};

QTEST_MAIN(ExportTest)
#include "export_test.moc"
