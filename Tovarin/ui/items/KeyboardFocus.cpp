/*
 * Turns the application's input events into ringVisible. Any key press other than a lone modifier
 * shows the focus ring, and a mouse, touch or tablet press hides it again. The filter only looks
 * at events and passes each one on unchanged.
 */
#include "KeyboardFocus.h"

#include <QEvent>
#include <QKeyEvent>

KeyboardFocus::KeyboardFocus(QObject *parent)
    : QObject(parent)
{ }

void KeyboardFocus::watch(QObject *source)
{
    if (source)
        source->installEventFilter(this);
}

bool KeyboardFocus::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // A modifier alone (a shortcut of the desktop's on its way) is not finding one's way.
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_AltGr:
            break;
        default:
            setRingVisible(true);
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        setRingVisible(false);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void KeyboardFocus::setRingVisible(bool visible)
{
    // Emits only on a real change, so a run of key presses sends one signal.
    if (m_ringVisible == visible)
        return;
    m_ringVisible = visible;
    emit ringVisibleChanged();
}

bool KeyboardFocus::presses(int key)
{
    // Key_Enter is the keypad's Enter and Key_Return the main keyboard's, so either one presses.
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}
