#include "PhoneShell.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtGlobal>

#include <array>

namespace {
// Shells made for phones. Phosh's session sets "Phosh:GNOME"; Lomiri names itself.
constexpr std::array phoneDesktops { QByteArrayView("Phosh"), QByteArrayView("Lomiri") };
// Phones are 320 to 480 wide, upright, at their scale; the smallest desktops (netbooks) are 600
// high. Between the two, a title bar is worth its room.
constexpr int phoneShortSideMaximum = 540;
} // namespace

bool PhoneShell::runsOn(const QByteArray &currentDesktop, QSize screenSize)
{
    for (const QByteArray &desktop : currentDesktop.split(':')) {
        for (const QByteArrayView phone : phoneDesktops) {
            if (QByteArrayView(desktop).compare(phone, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return screenSize.isValid()
        && qMin(screenSize.width(), screenSize.height()) <= phoneShortSideMaximum;
}

bool PhoneShell::detect()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return runsOn(qgetenv("XDG_CURRENT_DESKTOP"), screen ? screen->size() : QSize());
}
