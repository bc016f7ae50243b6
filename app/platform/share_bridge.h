#pragma once
// The clipboard and the system's share chooser. The desktop has a clipboard
// and no chooser; Android has both; a headless run may have neither.

#include <QString>

class ShareBridge
{
public:
    virtual ~ShareBridge() = default;

    virtual bool has_clipboard() const = 0;
    virtual void set_clipboard_text(const QString &text) = 0;
    // What the clipboard holds now as plain text ("" without a clipboard).
    virtual QString clipboard_text() const = 0;

    // Android with its runtime bridge present.
    virtual bool has_share_chooser() const = 0;
    // A plain-text send ("text/plain") offered through a chooser with this title.
    virtual void open_share_chooser(const QString &text, const QString &chooser_title) = 0;
};
