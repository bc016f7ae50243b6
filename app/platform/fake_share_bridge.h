#pragma once
// A share bridge for tests: an in-memory clipboard that can be missing or can
// fail to keep what it is given, and a chooser that records what it was asked.

#include "platform/share_bridge.h"

#include <QList>

class FakeShareBridge final : public ShareBridge
{
public:
    struct ChooserRequest
    {
        QString text;
        QString title;
    };

    bool has_clipboard() const override { return clipboard_present; }
    void set_clipboard_text(const QString &text) override
    {
        ++clipboard_writes;
        if (clipboard_present && clipboard_keeps_text)
            clipboard = text;
    }
    QString clipboard_text() const override { return clipboard_present ? clipboard : QString(); }
    bool has_share_chooser() const override { return chooser_present; }
    void open_share_chooser(const QString &text, const QString &chooser_title) override
    {
        chooser_requests.append({text, chooser_title});
    }

    bool clipboard_present = true;
    bool clipboard_keeps_text = true;
    bool chooser_present = false;

    QString clipboard;
    int clipboard_writes = 0;
    QList<ChooserRequest> chooser_requests;
};
