#include "FrameExtents.h"

#include <QtGui/qtguiglobal.h>

#include <QWidget>

#if defined(FPSTATUS_HAVE_XCB) && QT_CONFIG(xcb)

#include <xcb/xcb.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

namespace {

// How long the window manager may take to answer; the window waits unmapped until then.
constexpr int kAnswerMilliseconds = 200;

// XCB replies are malloc'ed and belong to the caller, hence free as the deleter.
template <class T>
using TReply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t* x, std::string_view name) {
    // The 0 lets the server create a missing atom, so NONE means the request failed, not that the
    // name is unknown.
    const TReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            x, xcb_intern_atom(x, 0, static_cast<uint16_t>(name.size()), name.data()), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The cardinals of a property, or none when it is not set as such.
std::optional<std::vector<uint32_t>> Cardinals(xcb_connection_t* x, xcb_window_t window,
                                               xcb_atom_t property, xcb_atom_t type,
                                               uint32_t count) {
    const TReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(x, xcb_get_property(x, 0, window, property, type, 0, count),
                               nullptr),
        &std::free);
    // An unset property still gets a reply, with type NONE and format 0. The format must be 32
    // before the data is read as uint32_t.
    if (!reply || reply->type != type || reply->format != 32) return std::nullopt;
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<uint32_t>(data, data + reply->value_len);
}

bool Supports(xcb_connection_t* x, xcb_window_t root, xcb_atom_t feature) {
    // The length counts 4-byte units; this limit times 4 still fits in 32 bits.
    const auto supported =
        Cardinals(x, root, Atom(x, "_NET_SUPPORTED"), XCB_ATOM_ATOM, UINT32_MAX / 4);
    return supported &&
           std::find(supported->begin(), supported->end(), feature) != supported->end();
}

}  // namespace

std::optional<QMargins> FrameExtentsBeforeMapping(QWidget& window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* x = x11 ? x11->connection() : nullptr;
    if (!x) return std::nullopt;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const xcb_atom_t request = Atom(x, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = Atom(x, "_NET_FRAME_EXTENTS");
    if (request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE || !Supports(x, root, request))
        return std::nullopt;

    const auto id = static_cast<xcb_window_t>(window.winId());
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(x, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(x);

    // The answer is a property on the window; polled, since Qt reads the connection's events.
    QElapsedTimer waited;
    waited.start();
    do {
        const auto frame = Cardinals(x, id, extents, XCB_ATOM_CARDINAL, 4);
        if (frame && frame->size() == 4) {
            // left, right, top, bottom, in the screen's pixels; the window's geometry is in
            // Qt's scaled ones, where a part of a pixel of frame still takes a whole one (Qt
            // rounds the frame it reports once mapped, which is never more).
            const qreal ratio = window.devicePixelRatioF();
            const auto margin = [&](std::size_t i) {
                return static_cast<int>(std::ceil(static_cast<qreal>((*frame)[i]) / ratio));
            };
            return QMargins(margin(0), margin(2), margin(1), margin(3));
        }
        QThread::msleep(5);
    } while (waited.elapsed() < kAnswerMilliseconds);
    return std::nullopt;
}

#else

std::optional<QMargins> FrameExtentsBeforeMapping(QWidget&) {
    return std::nullopt;
}

#endif
