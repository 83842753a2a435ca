// Starts a program and watches its first window from outside, as another X client: no hook in
// the program, nothing preloaded. Prints one line:
//   <exec to mapped, µs> <exec to drawn, µs> <peak resident set, kB> <processor time, µs>
// "Mapped" is the MapNotify of the program's first top-level window. "Drawn" is the moment
// the DAMAGE extension has reported every pixel of that window as painted: the server
// paints nothing itself for a window without a background, so only the program's own
// drawing counts. The peak resident set is the kernel's (ru_maxrss) for the program's whole
// life, which ends with SIGTERM a fixed settling time after it is drawn; so is the processor
// time (user and system), which a busy machine disturbs less than the wall clock.
//
// Usage: bench_observer [--maps FILE] [--unmanaged] PROGRAM [ARGS...]
// (DISPLAY names the server to watch.) --maps writes the shared objects the program has mapped
// once drawn, one path a line. --unmanaged counts windows that bypass the window manager
// (override-redirect) too, as Wine's are when it draws their frames itself.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;
constexpr auto kSettle = std::chrono::milliseconds(200);
// Under callgrind on a busy machine a start takes tens of seconds.
constexpr auto kGiveUp = std::chrono::seconds(90);

template <typename T>
using TReply = std::unique_ptr<T, decltype(&std::free)>;

// The pixels of one window painted so far.
class TCoverage {
public:
    TCoverage(int width, int height)
        : width_(width), height_(height), painted_(std::size_t(width) * height) {}
    void Paint(const xcb_rectangle_t& r) {
        for (int y = std::max(0, int(r.y)); y < std::min(height_, r.y + r.height); ++y)
            for (int x = std::max(0, int(r.x)); x < std::min(width_, r.x + r.width); ++x) {
                const std::size_t i = std::size_t(y) * width_ + x;
                if (!painted_[i]) ++count_;
                painted_[i] = true;
            }
    }
    bool Complete() const { return count_ == painted_.size(); }

private:
    int width_;
    int height_;
    std::vector<bool> painted_;
    std::size_t count_ = 0;
};

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "bench_observer: %s\n", what);
    std::exit(2);
}

void WriteMaps(pid_t pid, const char* file) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> objects;
    for (std::string line; std::getline(maps, line);) {
        const auto path = line.find('/');
        if (path != std::string::npos && line.find(".so", path) != std::string::npos)
            objects.insert(line.substr(path));
    }
    std::ofstream out(file);
    for (const std::string& object : objects) out << object << '\n';
}

long long Micros(TClock::time_point from, TClock::time_point to) {
    return std::chrono::duration_cast<std::chrono::microseconds>(to - from).count();
}

}  // namespace

int main(int argc, char* argv[]) {
    const char* mapsFile = nullptr;
    if (argc > 2 && std::string(argv[1]) == "--maps") {
        mapsFile = argv[2];
        argc -= 2;
        argv += 2;
    }
    bool unmanaged = false;
    if (argc > 1 && std::string(argv[1]) == "--unmanaged") {
        unmanaged = true;
        --argc;
        ++argv;
    }
    if (argc < 2) Fail("usage: bench_observer [--maps FILE] [--unmanaged] PROGRAM [ARGS...]");
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (const int error = xcb_connection_has_error(x)) {
        std::fprintf(stderr, "bench_observer: cannot connect to the X server (xcb error %d)\n",
                     error);
        return 2;
    }
    const xcb_query_extension_reply_t* damageExt = xcb_get_extension_data(x, &xcb_damage_id);
    if (!damageExt || !damageExt->present) Fail("the X server has no DAMAGE extension");
    TReply<xcb_damage_query_version_reply_t> version(
        xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr), &std::free);
    if (!version) Fail("DAMAGE does not answer");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t rootEvents = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &rootEvents);
    xcb_flush(x);
    // Nothing else may start while we watch; a reply proves the server has our event mask.
    std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));

    const TClock::time_point start = TClock::now();
    const pid_t child = fork();
    if (child < 0) Fail("fork failed");
    if (child == 0) {
        execvp(argv[1], argv + 1);
        std::perror(argv[1]);
        _exit(127);
    }

    // Every top-level window the program creates is watched, since the one it maps first is
    // known only when it is mapped.
    std::map<xcb_window_t, xcb_damage_damage_t> watched;
    xcb_window_t shown = XCB_NONE;
    std::unique_ptr<TCoverage> coverage;
    TClock::time_point mapped{}, drawn{};
    const int fd = xcb_get_file_descriptor(x);
    while (drawn == TClock::time_point{}) {
        if (TClock::now() - start > kGiveUp) {
            kill(child, SIGKILL);
            Fail("the window was not drawn in time");
        }
        xcb_generic_event_t* event = xcb_poll_for_event(x);
        if (!event) {
            if (xcb_connection_has_error(x)) Fail("lost the X server");
            fd_set fds;
            FD_ZERO(&fds);
            FD_SET(fd, &fds);
            timeval tick{0, 100000};
            select(fd + 1, &fds, nullptr, nullptr, &tick);
            continue;
        }
        const auto now = TClock::now();
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto* e = reinterpret_cast<xcb_create_notify_event_t*>(event);
            const xcb_damage_damage_t damage = xcb_generate_id(x);
            xcb_damage_create(x, damage, e->window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
            watched[e->window] = damage;
            xcb_flush(x);
        } else if (type == XCB_MAP_NOTIFY && shown == XCB_NONE) {
            const auto* e = reinterpret_cast<xcb_map_notify_event_t*>(event);
            if ((unmanaged || !e->override_redirect) && watched.contains(e->window)) {
                shown = e->window;
                mapped = now;
                TReply<xcb_get_geometry_reply_t> g(
                    xcb_get_geometry_reply(x, xcb_get_geometry(x, shown), nullptr), &std::free);
                if (!g) Fail("the mapped window is gone");
                coverage = std::make_unique<TCoverage>(g->width, g->height);
            }
        } else if (type == damageExt->first_event + XCB_DAMAGE_NOTIFY) {
            const auto* e = reinterpret_cast<xcb_damage_notify_event_t*>(event);
            if (coverage && e->drawable == shown) {
                coverage->Paint(e->area);
                if (coverage->Complete()) drawn = now;
            }
        }
        std::free(event);
    }

    usleep(std::chrono::duration_cast<std::chrono::microseconds>(kSettle).count());
    if (mapsFile) WriteMaps(child, mapsFile);
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) Fail("lost the program");
    xcb_disconnect(x);
    const auto cpu = [](const timeval& t) { return t.tv_sec * 1000000LL + t.tv_usec; };
    std::printf("%lld %lld %ld %lld\n", Micros(start, mapped), Micros(start, drawn),
                usage.ru_maxrss, cpu(usage.ru_utime) + cpu(usage.ru_stime));
    return 0;
}
