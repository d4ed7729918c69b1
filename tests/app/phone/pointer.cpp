// A pointer for a headless compositor: one virtual pointer device, which gives the compositor the
// seat a shell needs before it starts, and taps where it is told.
//
// Prints "ready" once the device exists, then reads commands from standard input, one a line,
// and answers each with "ok" once the compositor has handled it:
//   tap X Y WIDTH HEIGHT    moves to (X, Y) in a WIDTH x HEIGHT frame over all outputs, clicks
//   move X Y WIDTH HEIGHT   moves there only
// Ends when standard input does.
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

// wlroots' virtual pointer protocol, version 1, as the wire sees it: each interface's requests in
// their order, with their argument types (u: uint, f: fixed, i: int, o: object, n: new object,
// "?" nullable). Only a few are sent, but the order fixes each one's number.
extern const wl_interface virtualPointerInterface;
const wl_interface *const noTypes[5] {};
const wl_interface *const createTypes[2] { &wl_seat_interface, &virtualPointerInterface };
const wl_message managerRequests[] {
    { "create_virtual_pointer", "?on", const_cast<const wl_interface **>(createTypes) },
    { "destroy", "", nullptr },
};
const wl_message pointerRequests[] {
    { "motion", "uff", const_cast<const wl_interface **>(noTypes) },
    { "motion_absolute", "uuuuu", const_cast<const wl_interface **>(noTypes) },
    { "button", "uuu", const_cast<const wl_interface **>(noTypes) },
    { "axis", "uuf", const_cast<const wl_interface **>(noTypes) },
    { "frame", "", nullptr },
    { "axis_source", "u", const_cast<const wl_interface **>(noTypes) },
    { "axis_stop", "uu", const_cast<const wl_interface **>(noTypes) },
    { "axis_discrete", "uufi", const_cast<const wl_interface **>(noTypes) },
    { "destroy", "", nullptr },
};
const wl_interface managerInterface { "zwlr_virtual_pointer_manager_v1", 1, 2, managerRequests, 0,
    nullptr };
const wl_interface virtualPointerInterface { "zwlr_virtual_pointer_v1", 1, 9, pointerRequests, 0,
    nullptr };
enum ManagerRequest : uint32_t { CreateVirtualPointer = 0, DestroyManager = 1 };
enum PointerRequest : uint32_t { MotionAbsolute = 1, Button = 2, Frame = 4, DestroyPointer = 8 };

// Sends a request that creates nothing and destroys nothing.
template<typename... Args>
void send(wl_proxy *proxy, uint32_t request, Args... args)
{
    wl_proxy_marshal_flags(proxy, request, nullptr, wl_proxy_get_version(proxy), 0, args...);
}

void destroy(wl_proxy *proxy, uint32_t request)
{
    wl_proxy_marshal_flags(
        proxy, request, nullptr, wl_proxy_get_version(proxy), WL_MARSHAL_FLAG_DESTROY);
}

struct Globals
{
    wl_proxy *manager = nullptr;
};

void global(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t)
{
    if (std::strcmp(interface, managerInterface.name) == 0) {
        static_cast<Globals *>(data)->manager
            = static_cast<wl_proxy *>(wl_registry_bind(registry, name, &managerInterface, 1));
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
        std::cerr << "pointer: the compositor has no " << managerInterface.name << "\n";
        wl_registry_destroy(registry);
        wl_display_disconnect(display);
        return 1;
    }
    wl_proxy *pointer = wl_proxy_marshal_flags(globals.manager, CreateVirtualPointer,
        &virtualPointerInterface, wl_proxy_get_version(globals.manager), 0, nullptr, nullptr);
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
        send(pointer, MotionAbsolute, time, x, y, width, height);
        send(pointer, Frame);
        if (command == "tap") {
            send(pointer, Button, time, leftButton, uint32_t(WL_POINTER_BUTTON_STATE_PRESSED));
            send(pointer, Frame);
            send(pointer, Button, time + 1, leftButton, uint32_t(WL_POINTER_BUTTON_STATE_RELEASED));
            send(pointer, Frame);
        }
        if (wl_display_roundtrip(display) < 0) {
            std::cerr << "pointer: lost the compositor\n";
            status = 1;
            break;
        }
        std::cout << "ok" << std::endl;
    }

    destroy(pointer, DestroyPointer);
    destroy(globals.manager, DestroyManager);
    wl_registry_destroy(registry);
    wl_display_flush(display);
    wl_display_disconnect(display);
    return status;
}
