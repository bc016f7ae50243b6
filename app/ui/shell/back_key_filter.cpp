#include "back_key_filter.h"

#include "shell.h"

#include <QKeyEvent>

BackKeyFilter::BackKeyFilter(Shell *shell, QObject *parent) : QObject(parent), _shell(shell)
{
}

bool BackKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Back && key->key() != Qt::Key_Escape)
        return QObject::eventFilter(watched, event);
    // One request per press: acted on at the release, the press only swallowed
    // (an unhandled back key would end the app on Android).
    if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat()) {
        if (key->key() == Qt::Key_Escape)
            _shell->escape_requested();
        else
            _shell->back_requested();
    }
    return true;
}
