/*
 * Drives the pointer and reads the screen over a single xcb connection, with the root window as
 * the place for pixels, motion and damage alike. Requests that need an answer block for their
 * reply, while motions and button events are only queued and flushed. The window list gives areas
 * that can be handed on to be read as images, and single pixels go through the same image path.
 * Damage has to be watched before it is waited for or dropped, since both subtract from the object
 * created there.
 */
#include "drag_screen.h"

#include <poll.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace drag {

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// xcb hands out replies from malloc and leaves them to the caller, so free is the deleter. A
// failed request gives null, which the pointer holds without calling free, and callers test for
// it.
template <typename T>
Reply<T> owned(T* reply) {
    return Reply<T>(reply, &std::free);
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    // The 1 asks for existing atoms only: a name nobody has interned yet comes back as
    // XCB_ATOM_NONE instead of being created.
    auto reply = owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

pid_t parentOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The name in parentheses may hold spaces; the fields after it do not.
    const auto close = line.rfind(')');
    if (close == std::string::npos) return 0;
    char state = 0;
    int parent = 0;
    if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) != 2) return 0;
    return parent;
}

// Climbs from pid through its parents, the process itself included: with 900 started by 850, an
// ancestor of 850 matches on the second round. A process that has gone gives parent 0, which ends
// the climb, and 64 levels bound it.
bool isOrBelow(pid_t pid, pid_t ancestor) {
    for (int depth = 0; pid > 1 && depth < 64; ++depth, pid = parentOf(pid)) {
        if (pid == ancestor) return true;
    }
    return false;
}

}  // namespace

Screen::Screen() {
    connection_ = xcb_connect(nullptr, nullptr);
    // xcb_connect does not return null on failure, so the error state has to be asked for.
    if (xcb_connection_has_error(connection_)) throw std::runtime_error("cannot connect to the X display");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    root_ = screen->root;
    width_ = screen->width_in_pixels;
    height_ = screen->height_in_pixels;
    if (screen->root_depth != 24 && screen->root_depth != 32)
        throw std::runtime_error("the screen is not of 24 bits a pixel");

    auto test = owned(xcb_test_get_version_reply(connection_, xcb_test_get_version(connection_, 2, 2), nullptr));
    if (!test) throw std::runtime_error("the X server has no XTest");
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
    if (!damage || !damage->present) throw std::runtime_error("the X server has no DAMAGE");
    // The server assigns extension event codes at run time, so the notify's code is its offset
    // from the base reported here.
    damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
    // The extension answers nothing before its version has been asked.
    auto version = owned(xcb_damage_query_version_reply(connection_, xcb_damage_query_version(connection_, 1, 1), nullptr));
    if (!version) throw std::runtime_error("DAMAGE does not answer");

    clientList_ = atom(connection_, "_NET_CLIENT_LIST");
    wmPid_ = atom(connection_, "_NET_WM_PID");
}

Screen::~Screen() {
    if (damage_) xcb_damage_destroy(connection_, damage_);
    xcb_disconnect(connection_);
}

std::vector<Area> Screen::windowsOf(pid_t pid) {
    std::vector<Area> found;
    // The length counts 32-bit units, so at most 1024 windows are read.
    auto list = owned(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, root_, clientList_, XCB_ATOM_WINDOW, 0, 1024), nullptr));
    if (!list || list->format != 32) return found;
    const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
    const int count = xcb_get_property_value_length(list.get()) / 4;
    for (int i = 0; i < count; ++i) {
        auto owner = owned(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, windows[i], wmPid_, XCB_ATOM_CARDINAL, 0, 1), nullptr));
        if (!owner || xcb_get_property_value_length(owner.get()) != 4) continue;
        const auto windowPid = static_cast<pid_t>(*static_cast<const std::uint32_t*>(xcb_get_property_value(owner.get())));
        if (!isOrBelow(windowPid, pid)) continue;
        auto geometry = owned(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, windows[i]), nullptr));
        // A window's geometry is relative to its parent, which may be the window manager's frame.
        // Translating its origin (0, 0) to the root gives the place on the screen.
        auto place = owned(xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, windows[i], root_, 0, 0), nullptr));
        auto attributes = owned(xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, windows[i]), nullptr));
        // A window can vanish between these requests; its null replies skip it rather than fail
        // the whole list.
        if (!geometry || !place || !attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) continue;
        found.push_back({place->dst_x, place->dst_y, geometry->width, geometry->height});
    }
    return found;
}

Image Screen::image(Area area) {
    const int left = std::max(area.x, 0);
    const int top = std::max(area.y, 0);
    const int right = std::min(area.x + area.width, width_);
    const int bottom = std::min(area.y + area.height, height_);
    // The area returned is the clipped one, and pixel positions count from its corner: x -10 with
    // width 100 becomes x 0 with width 90. An area wholly off the screen gives width or height 0
    // and no pixels.
    Image result{{left, top, std::max(right - left, 0), std::max(bottom - top, 0)}, {}};
    if (result.area.width == 0 || result.area.height == 0) return result;
    auto reply = owned(xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, static_cast<std::int16_t>(left),
                      static_cast<std::int16_t>(top), static_cast<std::uint16_t>(result.area.width),
                      static_cast<std::uint16_t>(result.area.height), ~0u),
        nullptr));
    if (!reply) throw std::runtime_error("cannot read the screen");
    // 32 bits a pixel in the server's (here the machine's) byte order, rows
    // padded to 32 bits, so no padding.
    const std::uint8_t* data = xcb_get_image_data(reply.get());
    const std::size_t count = static_cast<std::size_t>(result.area.width) * static_cast<std::size_t>(result.area.height);
    if (static_cast<std::size_t>(xcb_get_image_data_length(reply.get())) < count * 4)
        throw std::runtime_error("the screen's image is not of 32 bits a pixel");
    result.pixels.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t value;
        std::memcpy(&value, data + i * 4, 4);
        // The top byte carries no colour at depth 24, so it is cleared to let colours be compared
        // for equality.
        result.pixels[i] = value & 0xFFFFFFu;
    }
    return result;
}

std::uint32_t Screen::pixel(Point at) {
    const Image one = image({at.x, at.y, 1, 1});
    // Off the screen the answer has its top byte set, which no masked pixel has, so it equals no
    // colour.
    return one.pixels.empty() ? 0xFFFFFFFFu : one.pixels[0];
}

void Screen::moveTo(Point at) {
    xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, static_cast<std::int16_t>(at.x),
                        static_cast<std::int16_t>(at.y), 0);
    xcb_flush(connection_);
}

void Screen::press(Point at) {
    // Arriving at the point first, as a hand does: a program learns what
    // lies under the pointer from its motion, and a pointer already
    // resting there (where the last program's block was) sends none.
    moveTo({at.x - 4, at.y - 4});
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    moveTo(at);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // A button event takes effect where the pointer is, hence the move beforehand and the zeros as
    // coordinates.
    xcb_test_fake_input(connection_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, root_, 0, 0, 0);
    xcb_flush(connection_);
}

void Screen::release(Point at) {
    moveTo(at);
    xcb_test_fake_input(connection_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, root_, 0, 0, 0);
    xcb_flush(connection_);
    // A round trip before going on (and before this tool may end): a
    // release still unread when the connection closes is lost, the button
    // stays down for every program after, and none of them gets a press.
    auto pointer = owned(xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr));
    if (!pointer || (pointer->mask & XCB_KEY_BUT_MASK_BUTTON_1))
        throw std::runtime_error("the pointer's button stays down after its release");
}

void Screen::watchDamage() {
    damage_ = xcb_generate_id(connection_);
    // At this level a notify comes only when the damage goes from empty to non-empty, so further
    // drawing stays silent until it is subtracted.
    xcb_damage_create(connection_, damage_, root_, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    xcb_flush(connection_);
}

// Subtracting before the next look means any drawing after it notifies
// anew, and the look (a later request) sees all drawing before it.
bool Screen::takeEvents(bool block, Clock::time_point deadline) {
    bool damaged = false;
    for (;;) {
        xcb_generic_event_t* event = xcb_poll_for_event(connection_);
        if (!event) {
            // After a notify the loop still empties the queue, without waiting, so that one
            // subtraction answers all the notifies read.
            if (damaged || !block) break;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left < 0) break;
            pollfd wait{xcb_get_file_descriptor(connection_), POLLIN, 0};
            // The cast drops the fraction, so one millisecond is added to keep poll from ending
            // early: 1.7 ms left becomes 1, and poll waits 2.
            if (poll(&wait, 1, static_cast<int>(left) + 1) <= 0) break;
            // A broken connection also makes the descriptor readable but delivers no event, so
            // without this check the loop would spin until the deadline.
            if (xcb_connection_has_error(connection_)) throw std::runtime_error("the X connection broke");
            continue;
        }
        // The top bit marks events sent by another client and is not part of the code.
        if ((event->response_type & 0x7F) == damageEvent_) damaged = true;
        std::free(event);
    }
    if (damaged) {
        xcb_damage_subtract(connection_, damage_, XCB_NONE, XCB_NONE);
        xcb_flush(connection_);
    }
    return damaged;
}

bool Screen::waitDamage(Clock::time_point deadline) { return takeEvents(true, deadline); }

// Without blocking, the deadline is never looked at.
void Screen::dropDamage() { takeEvents(false, Clock::now()); }

}  // namespace drag
