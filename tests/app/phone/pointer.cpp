// A pointer for a headless compositor: one virtual pointer device, which gives the compositor the
// seat a shell needs before it starts, and taps where it is told.
//
// Prints "ready" once the device exists, then reads commands from standard input, one a line,
// and answers each with "ok" once the compositor has handled it:
//   tap X Y WIDTH HEIGHT    moves to (X, Y) in a WIDTH x HEIGHT frame over all outputs, clicks
//   move X Y WIDTH HEIGHT   moves there only
// Ends when standard input does.
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// BTN_LEFT of linux/input-event-codes.h.
constexpr uint32_t leftButton = 0x110;

struct Globals
{
    zwlr_virtual_pointer_manager_v1 *manager = nullptr;
};

void global(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t)
{
    if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        static_cast<Globals *>(data)->manager = static_cast<zwlr_virtual_pointer_manager_v1 *>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    }
}

void globalRemove(void *, wl_registry *, uint32_t) { }

constexpr wl_registry_listener registryListener { global, globalRemove };

uint32_t nowMs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint32_t>(ts.tv_sec * 1000 + ts.tv_nsec / 1000000);
}

} // namespace

int main()
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display) {
        std::cerr << "pointer: cannot connect to the Wayland display\n";
        return 1;
    }
    Globals globals;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &globals);
    wl_display_roundtrip(display);
    if (!globals.manager) {
        std::cerr << "pointer: the compositor has no "
                  << zwlr_virtual_pointer_manager_v1_interface.name << "\n";
        wl_registry_destroy(registry);
        wl_display_disconnect(display);
        return 1;
    }
    zwlr_virtual_pointer_v1 *pointer
        = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.manager, nullptr);
    int status = wl_display_roundtrip(display) < 0 ? 1 : 0;
    if (status == 0)
        std::cout << "ready" << std::endl;

    std::string line;
    while (status == 0 && std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        uint32_t x = 0, y = 0, width = 0, height = 0;
        if (!(words >> command >> x >> y >> width >> height)
            || (command != "tap" && command != "move") || x > width || y > height) {
            std::cerr << "pointer: cannot read \"" << line << "\"\n";
            status = 2;
            break;
        }
        const uint32_t time = nowMs();
        zwlr_virtual_pointer_v1_motion_absolute(pointer, time, x, y, width, height);
        zwlr_virtual_pointer_v1_frame(pointer);
        if (command == "tap") {
            zwlr_virtual_pointer_v1_button(
                pointer, time, leftButton, WL_POINTER_BUTTON_STATE_PRESSED);
            zwlr_virtual_pointer_v1_frame(pointer);
            zwlr_virtual_pointer_v1_button(
                pointer, time + 1, leftButton, WL_POINTER_BUTTON_STATE_RELEASED);
            zwlr_virtual_pointer_v1_frame(pointer);
        }
        if (wl_display_roundtrip(display) < 0) {
            std::cerr << "pointer: lost the compositor\n";
            status = 1;
            break;
        }
        std::cout << "ok" << std::endl;
    }

    zwlr_virtual_pointer_v1_destroy(pointer);
    zwlr_virtual_pointer_manager_v1_destroy(globals.manager);
    wl_registry_destroy(registry);
    wl_display_flush(display);
    wl_display_disconnect(display);
    return status;
}
