// startwatch: starts a program on the X display in $DISPLAY and measures the
// time from exec to its first top-level window being mapped and painted, and
// its peak memory at that moment.
//
//     startwatch [-t timeout_ms] [-i] program [argument...]
//
// prints "<milliseconds> <VmHWM in kB> <CPU milliseconds>" and ends the
// program. The CPU time (all its threads, from /proc/PID/task/*/schedstat)
// tells the program's own work apart from waiting on a busy machine. It watches from
// outside, so any program is measured the same way and needs nothing of its
// own for it: it listens on the root window for top-level windows being
// created and mapped, puts a DAMAGE monitor on each new one, and takes the
// first damage to a mapped window (the program's first flush of its painted
// backing store) as "painted". The program is stopped with SIGSTOP at once, so
// its VmHWM is read as it was then. With -i it goes on instead until the
// program is idle (no CPU time used for half a second), then ends it with
// SIGTERM: a program run under valgrind's callgrind then writes its counts for
// the whole start-up, and the peak memory is not read (0). Exit status 0 on
// success, 1 on timeout, when the program ends first or does not come to rest,
// 2 on a usage or display error.

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include <dirent.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

long peakKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

double cpuMs(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    std::unique_ptr<DIR, int (*)(DIR *)> dir(opendir(tasks.c_str()), closedir);
    if (!dir)
        return -1;
    double total = 0;
    while (const dirent *task = readdir(dir.get())) {
        if (task->d_name[0] == '.')
            continue;
        std::ifstream schedstat(tasks + "/" + task->d_name + "/schedstat");
        double onCpuNs = 0;
        if (schedstat >> onCpuNs)
            total += onCpuNs / 1e6;
    }
    return total;
}

void endChild(pid_t pid)
{
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Waits until the program has used less than a millisecond of CPU time in
// half a second, then asks it to end and waits for it; false when it ended
// before or the deadline passed.
bool endWhenIdle(pid_t pid, double deadline)
{
    double before = cpuMs(pid);
    while (nowMs() < deadline) {
        usleep(500 * 1000);
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return false;
        const double now = cpuMs(pid);
        if (now - before < 1.0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            return true;
        }
        before = now;
    }
    endChild(pid);
    return false;
}

struct Free {
    void operator()(void *p) const { std::free(p); }
};

}

int main(int argc, char *argv[])
{
    int timeoutMs = 30000;
    bool untilIdle = false;
    int first = 1;
    if (argc > first + 1 && std::strcmp(argv[first], "-t") == 0) {
        timeoutMs = std::atoi(argv[first + 1]);
        first += 2;
    }
    if (argc > first && std::strcmp(argv[first], "-i") == 0) {
        untilIdle = true;
        ++first;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: startwatch [-t timeout_ms] [-i] program [argument...]\n");
        return 2;
    }

    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "startwatch: cannot open the display\n");
        return 2;
    }
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "startwatch: the display has no DAMAGE extension\n");
        return 2;
    }
    // The extension serves nobody who has not asked for its version first.
    std::unique_ptr<xcb_damage_query_version_reply_t, Free>(xcb_damage_query_version_reply(
            connection, xcb_damage_query_version(connection, 1, 1), nullptr));

    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Checked, so the selection is in force before the program starts.
    if (std::unique_ptr<xcb_generic_error_t, Free> error{xcb_request_check(
                connection, xcb_change_window_attributes_checked(connection, root,
                                                                 XCB_CW_EVENT_MASK, &mask))}) {
        std::fprintf(stderr, "startwatch: cannot watch the root window\n");
        return 2;
    }

    const double start = nowMs();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("startwatch: fork");
        return 2;
    }
    if (child == 0) {
        close(xcb_get_file_descriptor(connection));
        execvp(argv[first], argv + first);
        std::fprintf(stderr, "startwatch: cannot run %s: %s\n", argv[first], std::strerror(errno));
        _exit(127);
    }

    std::set<xcb_window_t> mapped;
    const uint8_t damageNotify = damage->first_event + XCB_DAMAGE_NOTIFY;
    pollfd watch{xcb_get_file_descriptor(connection), POLLIN, 0};
    for (;;) {
        std::unique_ptr<xcb_generic_event_t, Free> event{xcb_poll_for_event(connection)};
        if (!event) {
            if (xcb_connection_has_error(connection)) {
                std::fprintf(stderr, "startwatch: lost the display\n");
                endChild(child);
                return 2;
            }
            const int left = int(start + timeoutMs - nowMs());
            int status = 0;
            if (left <= 0 || waitpid(child, &status, WNOHANG) == child) {
                std::fprintf(stderr, "startwatch: %s\n",
                             left <= 0 ? "timed out" : "the program ended first");
                if (left <= 0)
                    endChild(child);
                return 1;
            }
            poll(&watch, 1, left < 50 ? left : 50);
            continue;
        }
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event.get());
            if (created->parent == root) {
                xcb_damage_create(connection, xcb_generate_id(connection), created->window,
                                  XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(connection);
            }
        } else if (type == XCB_MAP_NOTIFY) {
            mapped.insert(reinterpret_cast<xcb_map_notify_event_t *>(event.get())->window);
        } else if (type == damageNotify) {
            auto *notify = reinterpret_cast<xcb_damage_notify_event_t *>(event.get());
            if (mapped.count(notify->drawable)) {
                const double elapsed = nowMs() - start;
                if (untilIdle) {
                    const double cpu = cpuMs(child);
                    const bool ended = endWhenIdle(child, start + timeoutMs);
                    std::printf("%.2f %ld %.2f\n", elapsed, 0L, cpu);
                    xcb_disconnect(connection);
                    if (!ended)
                        std::fprintf(stderr, "startwatch: the program did not come to rest\n");
                    return ended ? 0 : 1;
                }
                kill(child, SIGSTOP);
                const long peak = peakKb(child);
                const double cpu = cpuMs(child);
                endChild(child);
                std::printf("%.2f %ld %.2f\n", elapsed, peak, cpu);
                xcb_disconnect(connection);
                return peak > 0 ? 0 : 1;
            }
        }
    }
}
