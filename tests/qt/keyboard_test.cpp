// The playfield played from the keyboard in the real window, on Qt's
// offscreen platform at scale factors 1 and 2: real key events reach it
// through Tab from the slider, each gesture leaves the shapes the same
// gesture made with the mouse leaves, and the window's own recording of it
// replays to the window's state. What a screen reader is told, the focus
// outline, the pointer the keys move and the help are checked here too.

#define QTEST_QPA_MOUSE_HANDLING  // mouse events travel through the platform
#include <QtTest>

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <sstream>
#include <utility>

#include "form1.h"
#include "help_checks.h"
#include "manual_time.h"
#include "keyboard/keyboard_help.h"
#include "playfield_focus.h"
#include "scene_painter.h"
#include "script/dump.h"
#include "script/memory_sink.h"
#include "script/recorder.h"
#include "script/script.h"
#include "speed_slider.h"

using namespace kullerfeld;
using namespace std::chrono_literals;

namespace {

// A gesture made with the mouse, in logical pixels.
struct MouseStep {
    enum Kind { Move, Press, Release, DoubleClick } kind;
    QPoint at;
};

struct KeyRow {
    const char* name;
    std::vector<MouseStep> before;  // mouse steps ahead of the keys
    const char* keys;               // "Tab 3 Space Right*6 S-Up*8 ..." (S- holds Shift)
    std::vector<MouseStep> byMouse;  // the same gesture with the mouse
    std::function<QString(const Playfield& start, const Playfield& now)> check;
};

QString compareRect(const char* what, const Rect& got, const Rect& want) {
    if (got == want) return {};
    return QStringLiteral("%1 is %2 %3 %4 %5, not %6 %7 %8 %9")
        .arg(QLatin1String(what))
        .arg(got.Left).arg(got.Top).arg(got.Width).arg(got.Height)
        .arg(want.Left).arg(want.Top).arg(want.Width).arg(want.Height);
}

Rect moved(Rect r, float dx, float dy) {
    r.Left += dx;
    r.Top += dy;
    return r;
}

const std::vector<KeyRow>& rows() {
    static const std::vector<KeyRow> all{
        {"DragHind3SixtyPixelsRight", {}, "Tab 3 Space Right*6 Space",
         {{MouseStep::Move, {240, 220}}, {MouseStep::Press, {240, 220}}, {MouseStep::Move, {300, 220}},
          {MouseStep::Release, {300, 220}}},
         [](const Playfield& start, const Playfield& now) {
             return compareRect("Hind3", now.hind(3), moved(start.hind(3), 900, 0));
         }},
        {"ResizeHind1ByItsTopEdge", {}, "Tab 1 S-Up*8 Space Up*3 Space",
         {{MouseStep::Move, {400, 240}}, {MouseStep::Press, {400, 240}}, {MouseStep::Move, {400, 210}},
          {MouseStep::Release, {400, 210}}},
         [](const Playfield& start, const Playfield& now) {
             Rect taller = start.hind(1);
             taller.Top -= 450;
             taller.Height += 450;
             return compareRect("Hind1", now.hind(1), taller);
         }},
        {"PlaceTheBallFromWhereTheMouseLeftThePointer", {{MouseStep::Move, {100, 100}}}, "Tab Left*2 Up Enter",
         {{MouseStep::Move, {80, 90}}, {MouseStep::DoubleClick, {80, 90}}},
         [](const Playfield&, const Playfield& now) {
             return compareRect("the ball", now.Ball, Rect{1200, 1350, 255, 255});
         }},
        {"EscapeLetsGoOfAHeldObstacle", {}, "Tab 5 Space Down*2 Escape Down",
         {{MouseStep::Move, {270, 350}}, {MouseStep::Press, {270, 350}}, {MouseStep::Move, {270, 370}},
          {MouseStep::Release, {270, 370}}},
         [](const Playfield& start, const Playfield& now) {
             if (now.DragIndex == 5) return QStringLiteral("Hind5 still held");
             return compareRect("Hind5", now.hind(5), moved(start.hind(5), 0, 300));
         }},
        {"ShiftTabReturnsToTheSlider", {}, "Tab Right S-Tab Right PgUp", {},
         [](const Playfield&, const Playfield& now) {
             if (now.Value != 16) return QStringLiteral("the speed is %1, not 16").arg(now.Value);
             return QString();
         }},
    };
    return all;
}

}  // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

private:
    testing::ManualClock clock_;
    testing::ManualFrames frames_;

    std::unique_ptr<qt::Form1> openWindow(script::Recorder* recorder = nullptr) {
        auto w = std::make_unique<qt::Form1>(&clock_, &frames_);
        w->setRecorder(recorder);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get())) return nullptr;
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w.get())) return nullptr;
        frames_.fire();
        return w;
    }

    static void mouse(qt::Form1& w, const MouseStep& step) {
        switch (step.kind) {
            case MouseStep::Move: QTest::mouseMove(&w, step.at); break;
            case MouseStep::Press: QTest::mousePress(&w, Qt::LeftButton, {}, step.at); break;
            case MouseStep::Release: QTest::mouseRelease(&w, Qt::LeftButton, {}, step.at); break;
            case MouseStep::DoubleClick: QTest::mouseDClick(&w, Qt::LeftButton, {}, step.at); break;
        }
    }

    // Each word a key click on whatever has the focus, as a user's would land.
    static void type(const QString& keys) {
        static const QHash<QString, Qt::Key> names{
            {"Tab", Qt::Key_Tab},     {"Space", Qt::Key_Space}, {"Enter", Qt::Key_Return},
            {"Escape", Qt::Key_Escape}, {"Left", Qt::Key_Left}, {"Right", Qt::Key_Right},
            {"Up", Qt::Key_Up},       {"Down", Qt::Key_Down},   {"PgUp", Qt::Key_PageUp},
            {"F1", Qt::Key_F1},       {"1", Qt::Key_1},         {"2", Qt::Key_2},
            {"3", Qt::Key_3},         {"4", Qt::Key_4},         {"5", Qt::Key_5}};
        for (QString word : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            int times = 1;
            if (const qsizetype star = word.indexOf(QLatin1Char('*')); star >= 0) {
                times = word.mid(star + 1).toInt();
                word.truncate(star);
            }
            Qt::KeyboardModifiers modifiers;
            if (word.startsWith(QLatin1String("S-"))) {
                modifiers = Qt::ShiftModifier;
                word.remove(0, 2);
            }
            QVERIFY2(names.contains(word), qPrintable(word));
            // Shift+Tab arrives as Backtab, as from a real keyboard.
            const Qt::Key key = word == QLatin1String("Tab") && modifiers ? Qt::Key_Backtab : names[word];
            for (int i = 0; i < times; ++i) QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        }
    }

    // The window as its paint draws it after the next frame, in device
    // pixels.
    QImage grab(qt::Form1& w) {
        frames_.fire();
        QCoreApplication::processEvents();
        return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // What the screen holds after the next frame: the window's backing
    // store, where the platform gives all of it (offscreen it gives logical
    // pixels' worth only).
    std::optional<QImage> screenHolds(qt::Form1& w) {
        frames_.fire();
        QCoreApplication::processEvents();
        const QImage screen = w.screen()->grabWindow(w.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        if (screen.size() != w.size() * w.devicePixelRatio()) return std::nullopt;
        return screen;
    }

private slots:
    void init() {
        clock_ = testing::ManualClock{};
        frames_ = testing::ManualFrames{};
    }

    void eachGestureByKeysIsTheMouseGestureAndReplays_data() {
        QTest::addColumn<int>("row");
        for (std::size_t i = 0; i < rows().size(); ++i) QTest::newRow(rows()[i].name) << int(i);
    }

    void eachGestureByKeysIsTheMouseGestureAndReplays() {
        QFETCH(int, row);
        const KeyRow& r = rows()[static_cast<std::size_t>(row)];
        script::MemorySink sink;
        script::Recorder recorder(sink);
        auto keyed = openWindow(&recorder);
        QVERIFY(keyed);
        const Playfield start = keyed->playfield();
        for (const MouseStep& step : r.before) mouse(*keyed, step);
        type(QLatin1String(r.keys));
        const QString wrong = r.check(start, keyed->playfield());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

        // The recording, run through the replay, gives the window's state.
        recorder.flush();
        replay::Session session;
        std::istringstream lines(sink.text);
        std::uint64_t number = 0;
        for (std::string line; std::getline(lines, line);) {
            std::ostringstream out, err;
            QVERIFY2(session.line(line, ++number, out, err) == replay::Completed, err.str().c_str());
        }
        QVERIFY2(session.state() == keyed->playfield(),
                 qPrintable(QStringLiteral("window %1\nreplay %2")
                                .arg(QString::fromStdString(script::dumpJson(keyed->playfield())),
                                     QString::fromStdString(script::dumpJson(session.state())))));
        keyed.reset();

        // The same gesture with the mouse leaves the same shapes and speed.
        if (r.byMouse.empty()) return;
        auto moused = openWindow();
        QVERIFY(moused);
        for (const MouseStep& step : r.byMouse) mouse(*moused, step);
        const Playfield& m = moused->playfield();
        const Playfield& k = session.state();
        QCOMPARE(m.Ball, k.Ball);
        for (int i = 1; i <= 5; ++i) QCOMPARE(m.hind(i), k.hind(i));
        QCOMPARE(m.DragIndex, k.DragIndex);
        QCOMPARE(m.SizeMode, k.SizeMode);
        QCOMPARE(m.Value, k.Value);
    }

    void aScreenReaderHearsEachStepOfADrag() {
        auto w = openWindow();
        QVERIFY(w);
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(w->playfieldFocus());
        QVERIFY(field);
        QCOMPARE(field->text(QAccessible::Name), QStringLiteral("Playfield"));
        QVERIFY(field->state().focusable);
        QVERIFY(!field->state().focused);

        const auto said = [&] { return field->text(QAccessible::Description); };
        type("Tab");
        QVERIFY(field->state().focused);
        // The middle of the area above the slider, over Hind3.
        QCOMPARE(said(), QStringLiteral("Pointer at 277, 230. Over the blue obstacle."));
        const std::pair<const char*, const char*> steps[] = {
            {"3", "Pointer at 272, 248. Over the blue obstacle."},
            {"Space", "Pointer at 272, 248. Holding the blue obstacle."},
            {"Right", "Pointer at 282, 248. Holding the blue obstacle."},
            {"Space", "Pointer at 282, 248. Over the blue obstacle."},
            {"1 S-Up*8", "Pointer at 396, 240. On the yellow obstacle's top edge: Space to resize."},
            {"Space", "Pointer at 396, 240. Resizing the yellow obstacle."},
            {"Space Left*30 Enter", "Pointer at 96, 240. Ball placed at 96, 240."},
        };
        for (const auto& [keys, text] : steps) {
            type(QLatin1String(keys));
            QCOMPARE(said(), QString::fromUtf8(text));
        }
    }

    void theFocusOutlineAndThePointerShowOnlyWhileThePlayfieldHasTheFocus() {
        auto w = openWindow();
        QVERIFY(w);
        const QImage before = grab(*w);
        const std::optional<QImage> screenBefore = screenHolds(*w);
        type("Tab");
        QVERIFY(w->playfieldFocus()->hasFocus());
        const QImage focused = grab(*w);
        const double dpr = w->devicePixelRatioF();
        const int bottom = int(w->slider()->y() * dpr);
        // Black along the edge, white inside it, at every scale.
        for (const QPoint at : {QPoint(0, 0), QPoint(focused.width() - 1, 100), QPoint(300, bottom - 1),
                                QPoint(0, bottom / 2)}) {
            QVERIFY2(focused.pixelColor(at) == QColor(Qt::black),
                     qPrintable(QStringLiteral("%1, %2 of %3 x %4 is %5")
                                    .arg(at.x()).arg(at.y()).arg(focused.width()).arg(focused.height())
                                    .arg(focused.pixelColor(at).name())));
        }
        // Each line a logical pixel in whole device pixels, as on every shell.
        const int line = std::max(1, int(std::lround(dpr)));
        for (const int in : {line, 2 * line - 1}) {
            QCOMPARE(focused.pixelColor(in, in), QColor(Qt::white));
            QCOMPARE(focused.pixelColor(focused.width() - 1 - in, bottom - 1 - in), QColor(Qt::white));
        }
        QCOMPARE(focused.pixelColor(line - 1, bottom / 2), QColor(Qt::black));
        QVERIFY(before.pixelColor(0, 0) != QColor(Qt::black));

        // The pointer the keys move is drawn at its place, and nowhere else
        // does the screen change but along the outline.
        const QRect around(int((277 - 24) * dpr), int((230 - 24) * dpr), int(48 * dpr), int(48 * dpr));
        int changedNearPointer = 0, changedElsewhere = 0;
        for (int y = 2 * line; y < bottom - 2 * line; ++y) {
            for (int x = 2 * line; x < focused.width() - 2 * line; ++x) {
                if (focused.pixel(x, y) == before.pixel(x, y)) continue;
                (around.contains(x, y) ? changedNearPointer : changedElsewhere) += 1;
            }
        }
        QVERIFY(changedNearPointer > 20);
        QCOMPARE(changedElsewhere, 0);

        // Moved, it leaves nothing behind on the screen; with the focus
        // gone, nothing of it stays there.
        type("Left*10");
        QCOMPARE(grab(*w).copy(around), before.copy(around));
        if (const auto screen = screenHolds(*w)) QCOMPARE(screen->copy(around), screenBefore->copy(around));
        type("S-Tab");
        QVERIFY(w->slider()->hasFocus());
        // Above the slider, which now shows a focus frame of its own: the
        // focus came to it from the keyboard.
        const QRect field(0, 0, before.width(), bottom);
        QCOMPARE(grab(*w).copy(field), before.copy(field));
        if (const auto screen = screenHolds(*w)) QCOMPARE(screen->copy(field), screenBefore->copy(field));
    }

    // Qt's keys as the playfield's bindings name them: the number pad's as
    // the main keyboard's, and a key held with Ctrl or Alt left to the window.
    void numberPadKeysAreTheMainOnesAndCtrlOrAltKeysAreNotThePlayfields() {
        auto w = openWindow();
        QVERIFY(w);
        type("Tab");
        QWidget* field = w->playfieldFocus();
        QTest::keyClick(field, Qt::Key_3, Qt::KeypadModifier);
        const Rect hind3 = w->playfield().hind(3);
        QCOMPARE(w->playfield().PointerX, hind3.Left + std::floor(hind3.Width / 2));
        const Playfield before = w->playfield();
        for (const Qt::KeyboardModifier held : {Qt::ControlModifier, Qt::AltModifier}) {
            for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Space, Qt::Key_1}) QTest::keyClick(field, key, held);
        }
        QCOMPARE(w->playfield().PointerX, before.PointerX);
        QCOMPARE(w->playfield().DragIndex, before.DragIndex);
        QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(w->playfield().Ball.Left, before.PointerX);
        QCOMPARE(w->playfield().Ball.Top, before.PointerY);
    }

    void helpShowsWithF1AndTheGameGoesOnBeneathIt() {
        auto w = openWindow();
        QVERIFY(w);
        type("Tab F1");
        QWidget* help = qt::helpOnceOpen();
        qt::checkHelp(help);
        if (QTest::currentTestFailed()) return;
        const Rect ball = w->playfield().Ball;
        clock_.advance(20ms);
        frames_.fire();
        QVERIFY(!(w->playfield().Ball == ball));
        qt::keyClosesHelp(help, Qt::Key_Escape);
        // F1 from the slider too.
        w->activateWindow();
        QTRY_VERIFY(w->isActiveWindow());
        type("S-Tab F1");
        help = qt::helpOnceOpen();
        QVERIFY(help);
        // Ctrl+W closes it as it closes any window.
        qt::keyClosesHelp(help, Qt::Key_W, Qt::ControlModifier);
        QVERIFY(w->isVisible());
    }

    // Ctrl+W closes the game window from its slider or its playfield, and
    // so does Ctrl+Q; neither is a key of the playfield or the slider.
    void ctrlWAndCtrlQCloseTheGameWindow_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("key");
        QTest::newRow("Ctrl+W on the slider") << QString() << int(Qt::Key_W);
        QTest::newRow("Ctrl+W on the playfield") << QStringLiteral("Tab") << int(Qt::Key_W);
        QTest::newRow("Ctrl+Q on the slider") << QString() << int(Qt::Key_Q);
    }

    void ctrlWAndCtrlQCloseTheGameWindow() {
        QFETCH(QString, before);
        QFETCH(int, key);
        auto w = openWindow();
        QVERIFY(w);
        type(before);
        const std::int32_t value = w->playfield().Value;
        const float pointerX = w->playfield().PointerX;
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!w->isVisible(), 20000);
        QCOMPARE(w->playfield().Value, value);
        QCOMPARE(w->playfield().PointerX, pointerX);
    }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
