// The real window, driven by real mouse and key events on Qt's offscreen
// platform. The same tests run at QT_SCALE_FACTOR 2 and must give the same
// states, in twips.

#define QTEST_QPA_MOUSE_HANDLING  // mouse events travel through the platform
#include <QtTest>

#include <QAccessible>
#include <QApplication>
#include <QSlider>
#include <algorithm>
#include <random>

#include "ball_edge.h"
#include "first_hint.h"
#include "form1.h"
#include "keyboard/window_keys.h"
#include "manual_time.h"
#include "scene_painter.h"
#include "units.h"
#include "speed_slider.h"
#include "window_icon.h"

using namespace kullerfeld;
using namespace kullerfeld::qt;

using testing::ManualClock;
using testing::ManualFrames;
using namespace std::chrono_literals;

namespace {

// Counts the window's paints, those Qt asks for and those a frame makes at
// once, and keeps the region of the last.
struct PaintWatch {
    int paints = 0;
    QRect lastRegion;
    QMetaObject::Connection connection;
    explicit PaintWatch(Form1& window)
        : connection(QObject::connect(&window, &Form1::painted, [this](const QRegion& region) {
              ++paints;
              lastRegion = region.boundingRect();
          })) {}
    ~PaintWatch() { QObject::disconnect(connection); }
};

// Whether the platform has told the window it is minimised: its own report
// of the state change, which comes after the call that asked for it.
struct PlatformMinimised : QObject {
    bool told = false;
    bool eventFilter(QObject* window, QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange && event->spontaneous() &&
            static_cast<QWindow*>(window)->windowStates().testFlag(Qt::WindowMinimized)) {
            told = true;
        }
        return false;
    }
};

}  // namespace

class Form1Test : public QObject {
    Q_OBJECT

private:
    ManualClock clock_;
    ManualFrames frames_;
    std::unique_ptr<Form1> w_;
    const Playfield& pf() const { return w_->playfield(); }

    // What the window's backing store holds above the slider, against a
    // whole paint of the scene of the last frame: empty when equal.
    QString screenDiffersFromShownScene() const {
        const QImage screen =
            w_->screen()->grabWindow(w_->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const double dpr = w_->devicePixelRatioF();
        QImage whole(screen.size(), QImage::Format_RGB32);
        whole.setDevicePixelRatio(dpr);
        {
            QPainter painter(&whole);
            paintScene(painter, w_->shownScene(), w_->palette().color(QPalette::WindowText), dpr, w_->rect());
        }
        const int rows = std::min(screen.height(), int(w_->slider()->geometry().top() * dpr));
        // The window copies the ball onto whole device pixels: along its
        // edge it may differ from a fresh drawing.
        const QRectF ball = toPixels(w_->shownScene().Ball);
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < screen.width(); ++x) {
                if (screen.pixel(x, y) == whole.pixel(x, y)) continue;
                if (testing::onBallEdge(ball, QPointF(x + 0.5, y + 0.5) / dpr, dpr)) continue;
                return QStringLiteral("device pixel (%1, %2) shows %3, the scene has %4")
                    .arg(x).arg(y).arg(screen.pixelColor(x, y).name(), whole.pixelColor(x, y).name());
            }
        }
        return {};
    }

    // How many device pixels of `area` (the window's pixels) on the screen
    // differ from a whole paint of the scene of the last frame.
    int screenDiffersIn(const QRect& area) const {
        const double dpr = w_->devicePixelRatioF();
        QImage screen = w_->screen()->grabWindow(w_->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        // Scaled, the offscreen platform's grab holds only as many device
        // pixels as the window has logical ones: there, what a paint of the
        // whole window draws.
        if (screen.width() < qRound(w_->width() * dpr) || screen.height() < qRound(w_->height() * dpr)) {
            screen = w_->grab().toImage().convertToFormat(QImage::Format_RGB32);
        }
        QImage whole(screen.size(), QImage::Format_RGB32);
        whole.setDevicePixelRatio(dpr);
        {
            QPainter painter(&whole);
            paintScene(painter, w_->shownScene(), w_->palette().color(QPalette::WindowText), dpr, w_->rect());
        }
        const QRect pixels(QPoint(int(area.left() * dpr), int(area.top() * dpr)),
                           QPoint(int((area.right() + 1) * dpr) - 1, int((area.bottom() + 1) * dpr) - 1));
        const QRectF ball = toPixels(w_->shownScene().Ball);
        int differ = 0;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                if (screen.pixel(x, y) == whole.pixel(x, y)) continue;
                if (testing::onBallEdge(ball, QPointF(x + 0.5, y + 0.5) / dpr, dpr)) continue;
                ++differ;
            }
        }
        return differ;
    }

    // The window's accessible children that are alerts, by their names.
    QStringList alertsHeard() const {
        QStringList names;
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(w_.get());
        for (int i = 0; window && i < window->childCount(); ++i) {
            QAccessibleInterface* child = window->child(i);
            if (child && child->role() == QAccessible::AlertMessage && !child->state().invisible) {
                names << child->text(QAccessible::Name);
            }
        }
        return names;
    }

    void open(Form1::Hint hint) {
        w_.reset();  // away from the frame source before it starts again
        clock_ = ManualClock{};
        frames_ = ManualFrames{};
        w_ = std::make_unique<Form1>(&clock_, &frames_, nullptr, hint);
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
        w_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w_.get()));
        frames_.fire();  // the first frame starts the clock
    }

private slots:
    // Every test but the hint's own compares whole paints with the scene:
    // the window starts without the hint for them.
    void init() { open(Form1::Hint::None); }

    void cleanup() { w_.reset(); }

    void startLayout() {
        QCOMPARE(w_->windowTitle(), QStringLiteral("Kullerfeld"));
        QCOMPARE(w_->size(), QSize(554, 486));
        QCOMPARE(pf().Slid, (Rect{0, 6915, 8310, 375}));
        QCOMPARE(w_->slider()->geometry(), QRect(0, 461, 554, 25));
        QCOMPARE(w_->slider()->value(), 10);
        QCOMPARE(pf().SpeedX, 10);  // setting 10 at load raised no change
        QCOMPARE(pf().SpeedY, 15.0);
        QCOMPARE(QApplication::focusWidget(), w_->slider());
        QCOMPARE(w_->cursor().shape(), Qt::SizeFDiagCursor);
        QCOMPARE(w_->slider()->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(w_->windowIcon().availableSizes().value(0), QSize(32, 32));
        const QImage icon = windowIconImage();
        QCOMPARE(icon.size(), QSize(32, 32));
        QCOMPARE(icon.colorCount(), 16);
        QCOMPARE(pf().ClientWidth, 8310.0f);
        QCOMPARE(pf().ClientHeight, 7290.0f);
    }

    void ticksFollowTheClock() {
        QCOMPARE(pf().Ball, (Rect{1440, 2040, 255, 255}));
        clock_.advance(10ms);
        frames_.fire();
        QCOMPARE(pf().Ball, (Rect{1540, 2190, 255, 255}));
        clock_.advance(3500us);  // 3 due, half a millisecond kept
        frames_.fire();
        QCOMPARE(pf().Ball.Left, 1570.0f);
        clock_.advance(500us);
        frames_.fire();
        QCOMPARE(pf().Ball.Left, 1580.0f);
        QCOMPARE(w_->ticksRun(), 14u);
    }

    void stallsAreCaughtUpToAMinute() {
        clock_.advance(59s);
        frames_.fire();
        QCOMPARE(w_->ticksRun(), 59'000u);
        // Longer than a minute: one minute of ticks, then a count from now,
        // without the fraction of a millisecond that was due.
        clock_.advance(61s + 700us);
        frames_.fire();
        QCOMPARE(w_->ticksRun(), 119'000u);
        clock_.advance(400us);
        frames_.fire();
        QCOMPARE(w_->ticksRun(), 119'000u);
        clock_.advance(600us);
        frames_.fire();
        QCOMPARE(w_->ticksRun(), 119'001u);
    }

    // Ten milliseconds pass, then one event: its handler must see the ball
    // after those ten ticks, at the speed they ran at.
    void ticksDueRunBeforeEachHandler_data() {
        QTest::addColumn<QString>("event");
        QTest::newRow("pointer move") << "move";
        QTest::newRow("pointer press") << "press";
        QTest::newRow("slider key End") << "End";
        QTest::newRow("window resize") << "resize";
    }

    void ticksDueRunBeforeEachHandler() {
        QFETCH(QString, event);
        clock_.advance(10ms);
        if (event == "move") QTest::mouseMove(w_.get(), QPoint(30, 30));
        if (event == "press") QTest::mousePress(w_.get(), Qt::LeftButton, {}, QPoint(30, 30));
        if (event == "End") QTest::keyClick(w_->slider(), Qt::Key_End);
        if (event == "resize") {
            w_->resize(500, 400);
            QTRY_COMPARE(pf().ClientWidth, 7500.0f);
        }
        QCOMPARE(w_->ticksRun(), 10u);
        QCOMPARE(pf().Ball.Left, 1540.0f);  // at 101 twips a tick it would be 2450
        if (event == "End") QCOMPARE(pf().SpeedX, 101);
    }

    void eachFrameAsksForTheNextOnTheFrameGrid() {
        const auto period = std::chrono::nanoseconds(std::int64_t(1e9 / w_->screen()->refreshRate()));
        const Nanoseconds start = clock_.now();
        QVERIFY(frames_.requested());
        const Nanoseconds first = *frames_.requested();
        QCOMPARE(first - start, period);
        for (int i = 1; i <= 100; ++i) {
            const int before = frames_.requests();
            frames_.fireWhenDue(clock_);
            QCOMPARE(frames_.requests(), before + 1);  // one wake-up asked for, no other
        }
        QCOMPARE(*frames_.requested(), first + 100 * period);
        QCOMPARE(w_->ticksRun(), std::uint64_t((clock_.now() - start) / 1ms));
        // Late by most of a frame: the grid holds.
        clock_.advance(*frames_.requested() - clock_.now() + period * 9 / 10);
        frames_.fire();
        QCOMPARE(*frames_.requested(), first + 101 * period);
    }

    void eachFrameRepaintsOnlyWhatMoved() {
        QCoreApplication::processEvents();
        PaintWatch watch(*w_);
        for (int f = 0; f < 12; ++f) {
            frames_.fireWhenDue(clock_);
            QCoreApplication::processEvents();
        }
        QCOMPARE(watch.paints, 12);
        // The ball's old and new places: a frame's travel, not the window.
        QVERIFY(watch.lastRegion.width() < 40 && watch.lastRegion.height() < 40);
        QCOMPARE(w_->shownScene(), drawing::Scene::of(pf()));
    }

    // A frame puts what it computed on the screen before it returns: no
    // paint of Qt's, no later wake-up, is needed for it to show.
    void eachFrameIsOnTheScreenWhenItReturns() {
        QTest::keyClick(w_->slider(), Qt::Key_End);
        QCoreApplication::processEvents();
        for (int f = 0; f < 30; ++f) {
            frames_.fireWhenDue(clock_);
            const QString differs = screenDiffersFromShownScene();
            QVERIFY2(differs.isEmpty(), qPrintable(QStringLiteral("frame %1: %2").arg(f).arg(differs)));
        }
        QCOMPARE(w_->shownScene(), drawing::Scene::of(pf()));
    }

    // A pointer event that changes the scene is on the screen when its
    // handler returns, with the ball where the ticks due put it: no frame,
    // no paint of Qt's and no wake-up of its own is needed for it to show.
    void aPointerEventIsOnTheScreenAtOnce_data() {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<int>("paints");  // one per event that changed the scene
        QTest::newRow("dragging Hind3") << QStringLiteral("drag") << QPoint(300, 230) << QPoint(308, 230) << 1;
        QTest::newRow("resizing Hind1 by its right edge") << QStringLiteral("drag") << QPoint(473, 248)
                                                          << QPoint(481, 248) << 1;
        // The first press shows the ticks run since the frame, the
        // double-click the ball where it put it.
        QTest::newRow("placing the ball") << QStringLiteral("double-click") << QPoint(100, 100) << QPoint(100, 100)
                                          << 2;
    }
    void aPointerEventIsOnTheScreenAtOnce() {
        QFETCH(QString, gesture);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(int, paints);
        QTest::mouseMove(w_.get(), from);
        if (gesture == QLatin1String("drag")) QTest::mousePress(w_.get(), Qt::LeftButton, {}, from);
        frames_.fireWhenDue(clock_);
        QCoreApplication::processEvents();
        const drawing::Scene before = w_->shownScene();
        const int requests = frames_.requests();
        PaintWatch watch(*w_);
        clock_.advance(7ms);  // halfway to the next frame
        if (gesture == QLatin1String("drag")) {
            QTest::mouseMove(w_.get(), to);
        } else {
            QTest::mouseDClick(w_.get(), Qt::LeftButton, {}, to);
        }
        QVERIFY(!(w_->shownScene() == before));
        QCOMPARE(w_->shownScene(), drawing::Scene::of(pf()));
        QCOMPARE(watch.paints, paints);
        const QString differs = screenDiffersFromShownScene();
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
        QCOMPARE(frames_.requests(), requests);
        // The frames after paint only the ball's travel since (the first of
        // them leaves a move's fresh picture standing).
        frames_.fireWhenDue(clock_);
        frames_.fireWhenDue(clock_);
        QVERIFY(watch.paints == paints + 1 || watch.paints == paints + 2);
        // Two frames' travel of the ball at most.
        QVERIFY(watch.lastRegion.width() < 60 && watch.lastRegion.height() < 60);
        QCOMPARE(w_->shownScene(), drawing::Scene::of(pf()));
        if (gesture == QLatin1String("drag")) QTest::mouseRelease(w_.get(), Qt::LeftButton, {}, to);
    }

    // A mouse that sends an event every millisecond paints at most twice
    // a frame; a frame shows whatever was left.
    void aFastMousePaintsAtMostTwiceAFrame() {
        QTest::mouseMove(w_.get(), QPoint(300, 230));
        QTest::mousePress(w_.get(), Qt::LeftButton, {}, QPoint(300, 230));
        frames_.fireWhenDue(clock_);
        QCoreApplication::processEvents();
        PaintWatch watch(*w_);
        for (int i = 1; i <= 16; ++i) {
            clock_.advance(1ms);
            QTest::mouseMove(w_.get(), QPoint(300 + i, 230));
        }
        QVERIFY2(watch.paints >= 1 && watch.paints <= 2, qPrintable(QString::number(watch.paints)));
        // A frame within a frame of a move's paint leaves the picture to the
        // next paint; the one after shows the scene.
        const int painted = watch.paints;
        frames_.fireWhenDue(clock_);
        QCOMPARE(watch.paints, painted);
        frames_.fireWhenDue(clock_);
        QCOMPARE(watch.paints, painted + 1);
        QCOMPARE(w_->shownScene(), drawing::Scene::of(pf()));
        const QString differs = screenDiffersFromShownScene();
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
        QTest::mouseRelease(w_.get(), Qt::LeftButton, {}, QPoint(316, 230));
    }

    // The first-start hint lies over the playfield's bottom right, above
    // the slider, and screen readers find it, until the first key or
    // pointer press or for eight seconds; then that frame paints the scene
    // where it lay.
    void theHintShowsUntilTheFirstPress_data() {
        QTest::addColumn<QString>("end");
        QTest::newRow("a key") << QStringLiteral("key");
        QTest::newRow("the help key") << QStringLiteral("help");
        QTest::newRow("a press on the playfield") << QStringLiteral("press");
        QTest::newRow("a press on the slider") << QStringLiteral("slider");
        QTest::newRow("eight seconds") << QStringLiteral("time");
    }
    void theHintShowsUntilTheFirstPress() {
        QFETCH(QString, end);
        open(Form1::Hint::Shown);
        const Playfield start = pf();
        const FirstHint* hint = w_->hint();
        QVERIFY(hint && hint->shown());
        const QString longest = QString::fromUtf8(keyboard::hintTexts(keyboard::KeyHost::Desktop)[0]);
        QCOMPARE(hint->text(), longest);
        const QRect area = hint->area();
        const QRect slider = w_->slider()->geometry();
        QVERIFY2(area.bottom() < slider.top() && area.right() < w_->width() && area.left() > w_->width() / 4,
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height())));
        QTRY_VERIFY(screenDiffersIn(area) > 0);
        QCOMPARE(alertsHeard(), QStringList{longest});
        QCOMPARE(pf(), start);  // the hint is nothing of the game's

        // A frame does not end it, nor a move of the pointer.
        clock_.advance(7999ms);
        QTest::mouseMove(w_.get(), QPoint(100, 100));
        frames_.fire();
        QVERIFY(hint->shown());
        QVERIFY(screenDiffersIn(area) > 0);

        PaintWatch watch(*w_);
        if (end == QLatin1String("key")) {
            QTest::keyClick(w_->windowHandle(), Qt::Key_Right);
            QCOMPARE(w_->slider()->value(), 11);  // the key did what it does
        } else if (end == QLatin1String("help")) {
            QTest::keyClick(w_->windowHandle(), Qt::Key_F1);
        } else if (end == QLatin1String("press")) {
            QTest::mouseClick(w_.get(), Qt::LeftButton, {}, QPoint(30, 30));
        } else if (end == QLatin1String("slider")) {
            QTest::mouseClick(w_->slider(), Qt::LeftButton, {}, QPoint(2, slider.height() / 2));
        } else {
            clock_.advance(1ms);
        }
        if (end != QLatin1String("time")) QVERIFY(hint->shown());  // until the next frame
        frames_.fire();
        QVERIFY(!hint->shown());
        QVERIFY(hint->area().isEmpty());
        QTRY_VERIFY(watch.paints > 0);
        QTRY_COMPARE(screenDiffersIn(area), 0);
        QCOMPARE(screenDiffersFromShownScene(), QString());
        QTRY_COMPARE(alertsHeard(), QStringList());
        // Gone for good: a press later, more time, changes nothing.
        clock_.advance(10s);
        frames_.fire();
        QVERIFY(!hint->shown());
    }

    // Where the window is too narrow for the longest text, a shorter one;
    // where not even the shortest fits, none, and nothing of it is drawn.
    void theHintFitsTheWindowsWidth() {
        open(Form1::Hint::Shown);
        const FirstHint* hint = w_->hint();
        const auto& texts = keyboard::hintTexts(keyboard::KeyHost::Desktop);
        const QFontMetrics metrics(QApplication::font());
        w_->resize(metrics.horizontalAdvance(QString::fromUtf8(texts[1])) + 30, w_->height());
        QTRY_COMPARE(hint->text(), QString::fromUtf8(texts[1]));
        QVERIFY(hint->area().right() < w_->width());
        frames_.fire();
        QTRY_VERIFY(screenDiffersIn(hint->area()) > 0);
        w_->resize(20, w_->height());
        QTRY_COMPARE(hint->text(), QString());
        QVERIFY(hint->area().isEmpty());
        frames_.fire();
        QTRY_COMPARE(screenDiffersFromShownScene(), QString());
        QVERIFY(hint->shown());  // still to go with the first press, should the window grow again
    }

    void minimisedItWakesOnceASecondAndPaintsNothing() {
        const Nanoseconds start = clock_.now();
        w_->showMinimized();
        QTRY_VERIFY(w_->isMinimized());
        QCoreApplication::processEvents();
        PaintWatch watch(*w_);
        frames_.fireWhenDue(clock_);  // the frame asked for while still shown
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(*frames_.requested() - clock_.now(), Nanoseconds(1s));
            frames_.fireWhenDue(clock_);
            QCoreApplication::processEvents();
        }
        QCOMPARE(watch.paints, 0);
        clock_.advance(300ms + 250us);
        w_->showNormal();
        QTRY_VERIFY(!w_->isMinimized());
        QCOMPARE(*frames_.requested(), clock_.now());  // back in view: a frame at once
        frames_.fire();
        QCOMPARE(w_->ticksRun(), std::uint64_t((clock_.now() - start) / 1ms));
        QCOMPARE(w_->shownScene(), drawing::Scene::of(pf()));
        QTRY_VERIFY(watch.paints > 0);
    }

    // Frames with their paints held back behind further ticks (a pointer
    // move, a resize, a drag step runs the ticks due before its handler),
    // the ball fast enough to bounce off edges and obstacles all the time.
    // After every paint, what the window's backing store holds above the
    // slider must be the scene of the last frame, pixel for pixel.
    void theScreenHoldsExactlyTheShownScene() {
        QTest::keyClick(w_->slider(), Qt::Key_End);
        std::mt19937 rng(20261213);
        const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
        bool dragging = false;
        QPoint hand;
        int resizes = 0;
        int dragSteps = 0;
        for (int frame = 0; frame < 300; ++frame) {
            frames_.fireWhenDue(clock_);
            clock_.advance(std::chrono::microseconds(pick(500, 25'000)));
            const int above = w_->slider()->geometry().top() - 1;
            switch (pick(0, 4)) {
                case 0:
                    w_->resize(pick(320, 720), pick(260, 620));
                    ++resizes;
                    break;
                case 1:
                case 2:
                    if (!dragging) {
                        const Rect& hind3 = pf().hind(3);
                        hand = toPixels(hind3).center().toPoint();
                        if (hand.y() >= above || hand.x() >= w_->width()) break;
                        QTest::mouseMove(w_.get(), hand);
                        QTest::mousePress(w_.get(), Qt::LeftButton, {}, hand);
                        dragging = pf().DragIndex == 3;
                    } else {
                        hand = QPoint(std::clamp(hand.x() + pick(-40, 40), 0, w_->width() - 1),
                                      std::clamp(hand.y() + pick(-40, 40), 0, std::max(0, above)));
                        QTest::mouseMove(w_.get(), hand);
                        ++dragSteps;
                        if (pick(0, 9) == 0) {
                            QTest::mouseRelease(w_.get(), Qt::LeftButton, {}, hand);
                            dragging = false;
                        }
                    }
                    break;
                default:
                    QTest::mouseMove(w_.get(), QPoint(pick(0, w_->width() - 1), pick(0, std::max(0, above))));
            }
            QCoreApplication::processEvents();  // the paint lands
            const QString differs = screenDiffersFromShownScene();
            QVERIFY2(differs.isEmpty(), qPrintable(QStringLiteral("frame %1: %2").arg(frame).arg(differs)));
        }
        QVERIFY(resizes > 30 && dragSteps > 30);
    }

    void dragAnObstacleAndClampItOnRelease() {
        // Hind3 spans 224..321 x 208..289 px; drag it 360 right, 120 up,
        // past the window's right edge.
        QTest::mouseMove(w_.get(), QPoint(240, 220));
        QTest::mousePress(w_.get(), Qt::LeftButton, {}, QPoint(240, 220));
        QCOMPARE(pf().DragIndex, 3);
        QCOMPARE(w_->cursor().shape(), Qt::SizeAllCursor);
        QTest::mouseMove(w_.get(), QPoint(600, 100));
        QCOMPARE(pf().hind(3), (Rect{8760, 1320, 1455, 1215}));
        QTest::mouseRelease(w_.get(), Qt::LeftButton, {}, QPoint(600, 100));
        QCOMPARE(pf().hind(3), (Rect{8310 - 1455, 1320, 1455, 1215}));
        QCOMPARE(pf().DragIndex, -100);
        QCOMPARE(w_->cursor().shape(), Qt::ArrowCursor);
    }

    void hoverOverHind1ShowsEachResizeCursor_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<Qt::CursorShape>("cursor");
        QTest::newRow("TopEdge") << QPoint(340, 240) << Qt::SizeVerCursor;
        QTest::newRow("BottomEdge") << QPoint(400, 257) << Qt::SizeVerCursor;
        QTest::newRow("LeftEdge") << QPoint(320, 245) << Qt::SizeHorCursor;
        QTest::newRow("RightEdge") << QPoint(473, 247) << Qt::SizeHorCursor;
        QTest::newRow("TopLeftCorner") << QPoint(320, 240) << Qt::SizeFDiagCursor;
        QTest::newRow("BottomRightCorner") << QPoint(473, 257) << Qt::SizeFDiagCursor;
        QTest::newRow("BottomLeftCorner") << QPoint(320, 257) << Qt::SizeBDiagCursor;
        QTest::newRow("TopRightCorner") << QPoint(473, 240) << Qt::SizeBDiagCursor;
        QTest::newRow("Inside") << QPoint(400, 250) << Qt::ArrowCursor;
    }

    void hoverOverHind1ShowsEachResizeCursor() {
        QFETCH(QPoint, at);
        QFETCH(Qt::CursorShape, cursor);
        QTest::mouseMove(w_.get(), at);
        QCOMPARE(w_->cursor().shape(), cursor);
    }

    void resizeHind1ByItsBottomEdge() {
        QTest::mouseMove(w_.get(), QPoint(400, 257));
        QTest::mousePress(w_.get(), Qt::LeftButton, {}, QPoint(400, 257));
        QCOMPARE(pf().SizeMode, 1);
        QTest::mouseMove(w_.get(), QPoint(410, 300));
        QCOMPARE(pf().hind(1), (Rect{4800, 3600, 2295, 255 + 43 * 15}));
        QTest::mouseRelease(w_.get(), Qt::LeftButton, {}, QPoint(410, 300));
        QCOMPARE(pf().SizeMode, 0);
    }

    void doubleClickPlacesTheBall() {
        // Over the background, then over Hind3: press grabs, release clamps,
        // the double-click places the ball and runs no press of its own.
        QTest::mouseMove(w_.get(), QPoint(100, 100));
        QTest::mouseDClick(w_.get(), Qt::LeftButton, {}, QPoint(100, 100));
        QCOMPARE(pf().Ball.Left, 1500.0f);
        QCOMPARE(pf().Ball.Top, 1500.0f);
        QTest::mouseMove(w_.get(), QPoint(240, 220));
        QTest::mouseDClick(w_.get(), Qt::LeftButton, {}, QPoint(240, 220));
        QCOMPARE(pf().Ball.Left, 3600.0f);
        QCOMPARE(pf().Ball.Top, 3300.0f);
        QCOMPARE(pf().DragIndex, -100);
        QCOMPARE(pf().hind(3), (Rect{3360, 3120, 1455, 1215}));
    }

    void aDoubleClickRunsNoSecondPress() {
        // On Hind1's top edge the first press starts a resize and its release
        // shows Default; a press at the double-click would now grab Hind1
        // and leave DragX(1) at the position.
        QTest::mouseMove(w_.get(), QPoint(340, 240));
        QTest::mouseDClick(w_.get(), Qt::LeftButton, {}, QPoint(340, 240));
        QCOMPARE(pf().DragX[0], 0.0f);
        QCOMPARE(pf().Ball.Left, 5100.0f);
        QCOMPARE(pf().Ball.Top, 3600.0f);
    }

    void keysOnTheSliderSetTheSpeed_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("value");
        QTest::newRow("Right") << int(Qt::Key_Right) << 11;
        QTest::newRow("Left") << int(Qt::Key_Left) << 9;
        QTest::newRow("PageUp") << int(Qt::Key_PageUp) << 15;
        QTest::newRow("PageDown") << int(Qt::Key_PageDown) << 5;
        QTest::newRow("Home") << int(Qt::Key_Home) << 0;
        QTest::newRow("End") << int(Qt::Key_End) << 100;
    }

    void keysOnTheSliderSetTheSpeed() {
        QFETCH(int, key);
        QFETCH(int, value);
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
        QCOMPARE(w_->slider()->value(), value);
        QCOMPARE(pf().Value, value);
        QCOMPARE(pf().SpeedX, value + 1);
        QCOMPARE(pf().SpeedY, value + 1.5);
    }

    void theSliderIsAccessibleAsSpeed() {
        QAccessibleInterface* slider = QAccessible::queryAccessibleInterface(w_->slider());
        QVERIFY(slider);
        QCOMPARE(slider->text(QAccessible::Name), QStringLiteral("Speed"));
        QCOMPARE(slider->role(), QAccessible::Slider);
        QVERIFY(slider->state().focusable);
        QVERIFY(slider->state().focused);
        QAccessibleValueInterface* value = slider->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->currentValue().toInt(), 10);
        QCOMPARE(value->minimumValue().toInt(), 0);
        QCOMPARE(value->maximumValue().toInt(), 100);
        QCOMPARE(value->minimumStepSize().toInt(), 1);
        QTest::keyClick(w_->slider(), Qt::Key_PageUp);
        QCOMPARE(value->currentValue().toInt(), 15);
        QTest::keyClick(w_->slider(), Qt::Key_End);
        QCOMPARE(value->currentValue().toInt(), 100);
        // Setting the value through the accessibility interface is a change
        // by the user like any other.
        value->setCurrentValue(40);
        QCOMPARE(pf().SpeedX, 41);
    }

    void aWindowResizeLaysTheSliderOutAgain() {
        w_->resize(400, 300);
        QTRY_COMPARE(w_->size(), QSize(400, 300));
        QCOMPARE(pf().ClientWidth, 6000.0f);
        QCOMPARE(pf().Slid, (Rect{0, 4125, 6000, 375}));
        QCOMPARE(w_->slider()->geometry(), QRect(0, 275, 400, 25));
        QCOMPARE(pf().hind(1), (Rect{4800, 3600, 2295, 255}));  // shapes stay
    }

    void maximiseAndRestoreLayTheSliderOut() {
        w_->showMaximized();
        QTRY_VERIFY(w_->isMaximized());
        QTRY_COMPARE(pf().Slid.Width, float(w_->width() * 15));
        QCOMPARE(pf().Slid.Top, float((w_->height() - 25) * 15));
        PlatformMinimised minimised;
        w_->windowHandle()->installEventFilter(&minimised);
        w_->showMinimized();
        // The slider still spans the window once the platform's word of the
        // minimise has come in too.
        QTRY_VERIFY_WITH_TIMEOUT(minimised.told, 20000);
        QCOMPARE(pf().Slid.Width, float(w_->width() * 15));
        w_->showNormal();
        QTRY_COMPARE(w_->size(), QSize(554, 486));
        QTRY_COMPARE(pf().Slid, (Rect{0, 6915, 8310, 375}));
    }

    void paintsCrispShapesInTheirColours() {
        const QImage image = w_->grab().toImage();
        const double dpr = image.devicePixelRatio();
        const auto at = [&](double xTwips, double yTwips) {
            return image.pixelColor(int(xTwips / 15 * dpr), int(yTwips / 15 * dpr));
        };
        QCOMPARE(at(7000, 500), QColor(255, 192, 128));   // background
        QCOMPARE(at(5500, 3700), QColor(255, 255, 0));    // Hind1
        QCOMPARE(at(4050, 2000), QColor(0, 255, 0));      // Hind2
        QCOMPARE(at(4000, 4000), QColor(0, 0, 255));      // Hind3, over Hind5's top
        QCOMPARE(at(2000, 3700), QColor(255, 255, 255));  // Hind4
        QCOMPARE(at(4050, 5000), QColor(255, 0, 0));      // Hind5
        QCOMPARE(at(1440 + 127, 2040 + 127), QColor(128, 255, 255));  // the ball
        // Hind4's left edge at 1080 twips: one device pixel of outline, with
        // background before it and fill after it.
        const int edge = qRound(1080 / 15.0 * dpr);
        const int y = int(3700 / 15.0 * dpr);
        const QColor text = w_->palette().color(QPalette::WindowText);
        QCOMPARE(image.pixelColor(edge - 1, y), QColor(255, 192, 128));
        QCOMPARE(image.pixelColor(edge, y), text);
        QCOMPARE(image.pixelColor(edge + 1, y), QColor(255, 255, 255));
    }

    void pointerEventsOverTheSliderStayTheSliders() {
        QTest::mouseMove(w_.get(), QPoint(340, 240));  // a resize cursor shows
        const Playfield before = pf();
        const QPoint onSlider = w_->slider()->geometry().center();
        QTest::mouseMove(w_.get(), onSlider);
        QTest::mouseMove(w_.get(), onSlider + QPoint(30, 0));
        QTest::mousePress(w_.get(), Qt::LeftButton, {}, onSlider + QPoint(30, 0));
        QTest::mouseRelease(w_.get(), Qt::LeftButton, {}, onSlider + QPoint(30, 0));
        // No move reached the window, nor the press (a resize would start)
        // or the release (Default and clamps).
        QCOMPARE(pf().PointerX, before.PointerX);
        QCOMPARE(pf().Pointer, before.Pointer);
        QCOMPARE(pf().SizeMode, 0);
        QCOMPARE(pf().Hind, before.Hind);
    }
};

QTEST_MAIN(Form1Test)
#include "form1_test.moc"
