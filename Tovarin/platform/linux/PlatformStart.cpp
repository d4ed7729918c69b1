#include "PlatformStart.h"

#include <QByteArray>
#include <QSurfaceFormat>
#include <QtGlobal>

namespace {
const char *const inputMethodVariable = "QT_IM_MODULE";
bool g_inputMethodChosen = false;
} // namespace

void PlatformStart::beforeApplication()
{
    // The game has no text to type, so it needs compose (dead keys) and never the compositor's
    // text-input protocol. Qt 6.4's Wayland input context reads the seat on every focus change
    // without checking there is one: under a compositor with text-input and no seat (a headless
    // one, a kiosk whose input devices come later) the first focus change while the screens load
    // crashes. A module the user chose holds.
    if (qEnvironmentVariableIsEmpty(inputMethodVariable)) {
        qputenv(inputMethodVariable, QByteArrayLiteral("compose"));
        g_inputMethodChosen = true;
    }

    // Without a stated depth, Mesa's software GL on Wayland picks 16-bit colour, and the cards'
    // gradients and frosted greys band.
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    QSurfaceFormat::setDefaultFormat(format);
}

void PlatformStart::afterApplication()
{
    // The software centre the rating sheet opens gets the on-screen keyboard as it would from
    // the launcher.
    if (g_inputMethodChosen)
        qunsetenv(inputMethodVariable);
    g_inputMethodChosen = false;
}
