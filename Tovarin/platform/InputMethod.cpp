#include "InputMethod.h"

#include <QByteArray>
#include <QtGlobal>

namespace {
const char *const variable = "QT_IM_MODULE";
bool g_chosen = false;
} // namespace

void InputMethod::chooseForStart()
{
    // Qt 6.4's Wayland input context reads the seat on every focus change without checking it
    // exists, so under a compositor with text-input and no seat (a headless one, a kiosk whose
    // input devices come later) the first focus change while the screens load crashes. Compose,
    // the input context Qt falls back to without text-input, reads no seat.
    if (!qEnvironmentVariableIsEmpty(variable))
        return;
    qputenv(variable, QByteArrayLiteral("compose"));
    g_chosen = true;
}

void InputMethod::restoreEnvironment()
{
    // The software centre the rating sheet opens must get the on-screen keyboard as it would
    // from the launcher.
    if (g_chosen)
        qunsetenv(variable);
    g_chosen = false;
}
