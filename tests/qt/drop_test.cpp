// Recordings dropped on the game window, on Qt's offscreen platform: each
// file dropped opens a player window named for it, a file that does not
// play is told with the replay tool's message and opens nothing, the game
// and its recording see nothing of the drag and the drop, and closing the
// game closes the players it opened.

#include <QtTest>

#include <QApplication>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <memory>

#include "form1.h"
#include "manual_time.h"
#include "player_window.h"
#include "player_captions.h"
#include "recording_drops.h"
#include "script/dump.h"
#include "script/memory_sink.h"
#include "script/recorder.h"
#include "speed_slider.h"
#include "units.h"

using namespace kullerfeld;
using namespace kullerfeld::qt;
using namespace std::chrono_literals;

namespace {

const char* const Playable = "# Kullerfeld session; replay with: kullerfeld-replay FILE\n"
                             "window 8310 7290 8430 7800\ntick 100\nmove 3600 3300 0 0\ntick 50\n";
const char* const Unplayable = "tick 10\nTick 5\n";

// Sends what a drag from a file manager brings over the window: the drag
// entering at `at`, a move there and the drop, each to the widget under the
// point. Returns whether the drop was taken.
bool dragAndDrop(QWidget* window, QPoint at, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    QWidget* under = window->childAt(at);
    QWidget* target = under ? under : window;
    const QPoint local = target->mapFrom(window, at);
    QDragEnterEvent enter(local, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDragMoveEvent move(local, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(local), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

}  // namespace

class DropTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    testing::ManualClock clock_;
    testing::ManualFrames frames_;
    script::MemorySink sink_;
    std::unique_ptr<script::Recorder> recorder_;
    std::unique_ptr<Form1> game_;
    QStringList complaints_;

    // A file in the test's folder, by the bytes of its name.
    QUrl file(const std::string& name, const char* text) {
        const std::string path = QFile::encodeName(dir_.path()).toStdString() + "/" + name;
        if (text) std::ofstream(path, std::ios::binary) << text;
        return QUrl::fromEncoded(QByteArray("file://") + QByteArray::fromStdString(path).toPercentEncoding("/"));
    }

private slots:
    void init() {
        QVERIFY(dir_.isValid());
        recorder_ = std::make_unique<script::Recorder>(sink_);
        game_ = std::make_unique<Form1>(&clock_, &frames_);
        game_->setRecorder(recorder_.get());
        complaints_.clear();
        game_->drops()->setComplaint([this](const QString& message) { complaints_ << message; });
        game_->show();
        QVERIFY(QTest::qWaitForWindowExposed(game_.get()));
        frames_.fireWhenDue(clock_);
    }

    void cleanup() {
        game_->setRecorder(nullptr);
        game_.reset();
        recorder_.reset();
    }

    // By bytes: Qt's own removal cannot name the file that is not UTF-8.
    void cleanupTestCase() { std::filesystem::remove_all(QFile::encodeName(dir_.path()).toStdString()); }

    void eachFileOpensItsPlayer_data() {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("messages");
        const QString missing = dir_.path() + QStringLiteral("/missing.replay");
        QTest::newRow("one recording") << QList<QUrl>{file("session.replay", Playable)}
                                       << QStringList{QStringLiteral("Kullerfeld \u2013 session.replay")}
                                       << QStringList{};
        QTest::newRow("two at once, one named with a space and an umlaut")
            << QList<QUrl>{file("first.replay", Playable), file("zweite Sitzung \xc3\xbc.txt", Playable)}
            << QStringList{QStringLiteral("Kullerfeld \u2013 first.replay"),
                           QStringLiteral("Kullerfeld \u2013 zweite Sitzung \u00fc.txt")}
            << QStringList{};
        QTest::newRow("a name that is not UTF-8")
            << QList<QUrl>{file("caf\xe9.replay", Playable)}
            << QStringList{QStringLiteral("Kullerfeld \u2013 caf\ufffd.replay")} << QStringList{};
        QTest::newRow("one that does not play beside one that does")
            << QList<QUrl>{file("bad.replay", Unplayable), file("good.replay", Playable)}
            << QStringList{QStringLiteral("Kullerfeld \u2013 good.replay")}
            << QStringList{QStringLiteral("cannot play \"bad.replay\": line 2: unknown command \"Tick\"")};
        QTest::newRow("a file that is gone")
            << QList<QUrl>{QUrl::fromLocalFile(missing)} << QStringList{}
            << QStringList{QStringLiteral("cannot open \"%1\"")
                               .arg(missing)};
        QTest::newRow("a folder") << QList<QUrl>{QUrl::fromLocalFile(dir_.path())} << QStringList{}
                                  << QStringList{QStringLiteral("cannot read \"%1\": it is a directory").arg(dir_.path())};
        // One box for the drop, naming each file that did not play.
        QTest::newRow("two that do not play, in one message")
            << QList<QUrl>{file("bad.replay", Unplayable), file("good.replay", Playable), QUrl::fromLocalFile(missing)}
            << QStringList{QStringLiteral("Kullerfeld \u2013 good.replay")}
            << QStringList{QStringLiteral("cannot play \"bad.replay\": line 2: unknown command \"Tick\"\n\n"
                                          "cannot open \"%1\"")
                               .arg(missing)};
    }

    void eachFileOpensItsPlayer() {
        QFETCH(QList<QUrl>, urls);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, messages);
        QVERIFY(dragAndDrop(game_.get(), QPoint(20, 20), urls));
        QCOMPARE(captions(game_->drops()), titles);
        QCOMPARE(complaints_, messages);
        for (PlayerWindow* player : game_->drops()->players()) {
            QVERIFY(player->isVisible());
            QVERIFY(player->playback().playing());
        }
    }

    // Only local files are taken; a link to the web is not a recording here.
    void aDragWithoutLocalFilesIsRefused() {
        QVERIFY(!dragAndDrop(game_.get(), QPoint(20, 20), {QUrl(QStringLiteral("https://example.org/a.replay"))}));
        QVERIFY(game_->drops()->players().isEmpty());
        QVERIFY(complaints_.isEmpty());
    }

    // Over the slider, over an obstacle and over open ground: the drag and
    // the drop leave the game and its recording as they were, and the game
    // goes on ticking afterwards.
    void theGameSeesNothingOfTheDrop() {
        const QUrl recording = file("session.replay", Playable);
        const Playfield& pf = game_->playfield();
        const QPoint points[] = {game_->slider()->geometry().center(),
                                 toPixels(pf.Hind[0]).center().toPoint(),
                                 QPoint(game_->width() - 3, 3)};
        recorder_->flush();
        const std::string recorded = sink_.text;
        const std::string before = script::dumpJson(pf);
        const int sliderValue = game_->slider()->value();
        for (const QPoint at : points) QVERIFY(dragAndDrop(game_.get(), at, {recording}));
        QCOMPARE(game_->drops()->players().size(), 3);
        recorder_->flush();
        QCOMPARE(QString::fromStdString(sink_.text), QString::fromStdString(recorded));
        QCOMPARE(QString::fromStdString(script::dumpJson(pf)), QString::fromStdString(before));
        QCOMPARE(game_->slider()->value(), sliderValue);
        const std::uint64_t ticks = game_->ticksRun();
        clock_.advance(100ms);
        frames_.fireWhenDue(clock_);
        QVERIFY(game_->ticksRun() > ticks);
    }

    void closingTheGameClosesItsPlayers() {
        QVERIFY(dragAndDrop(game_.get(), QPoint(20, 20),
                            {file("a.replay", Playable), file("b.replay", Playable)}));
        const QList<PlayerWindow*> opened = game_->drops()->players();
        QCOMPARE(opened.size(), 2);
        QList<QPointer<PlayerWindow>> watched(opened.begin(), opened.end());
        game_->close();
        QTRY_VERIFY(std::none_of(watched.begin(), watched.end(), [](const auto& p) { return !p.isNull(); }));
    }

    // A player closed on its own leaves the game and the other players be.
    void aPlayerClosesAlone() {
        QVERIFY(dragAndDrop(game_.get(), QPoint(20, 20),
                            {file("a.replay", Playable), file("b.replay", Playable)}));
        QPointer<PlayerWindow> first = game_->drops()->players().constFirst();
        first->close();
        QTRY_VERIFY(first.isNull());
        QCOMPARE(captions(game_->drops()), QStringList{QStringLiteral("Kullerfeld \u2013 b.replay")});
        QVERIFY(game_->isVisible());
    }
};

QTEST_MAIN(DropTest)
#include "drop_test.moc"
