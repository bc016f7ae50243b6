/*
 * Every call goes through one lookup that gives null without a GUI application, so writes then do
 * nothing and reads return an empty string.
 */
#include "platform/gui/clipboard_share.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

QClipboard *system_clipboard()
{
    // The instance may be null or a plain QCoreApplication; the cast gives null for both.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::clipboard();
}

} // namespace

bool ClipboardShare::has_clipboard() const
{
    return system_clipboard() != nullptr;
}

void ClipboardShare::set_clipboard_text(const QString &text)
{
    if (QClipboard *clipboard = system_clipboard())
        clipboard->setText(text);
}

QString ClipboardShare::clipboard_text() const
{
    QClipboard *clipboard = system_clipboard();
    return clipboard ? clipboard->text() : QString();
}
