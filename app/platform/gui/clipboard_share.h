#pragma once
// The desktop's share bridge: the system clipboard of the running GUI
// application, and no share chooser. Without a GUI application there is no
// clipboard.

#include "platform/share_bridge.h"

class ClipboardShare final : public ShareBridge
{
public:
    bool has_clipboard() const override;
    void set_clipboard_text(const QString &text) override;
    QString clipboard_text() const override;
    bool has_share_chooser() const override { return false; }
    void open_share_chooser(const QString &, const QString &) override {}
};
