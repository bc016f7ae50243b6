/*
 * Drives the account form through three modes: sign-up, sign-in and signed in. The mode decides
 * which texts relayout() fills and which it leaves empty, so each change of mode is followed by
 * rebuild(). Presses start a request on the account, and its answer comes back through
 * on_auth_result, which switches to the signed-in mode or shows the reason. start() must run once
 * after construction to connect those results and build the first texts. A message meant to stay
 * is set after rebuild(), which clears the line.
 */
#include "account_model.h"

#include "side_colours.h"

#include "online/account.h"
#include "base/i18n.h"
#include "online/purchases.h"
#include "services.h"
#include "sound/sfx.h"
#include "look/ui_kit.h"

AccountModel::AccountModel(Services *services, ScreenNav nav, const QVariantMap &data, QObject *parent)
    : QObject(parent), _s(services), _nav(std::move(nav)), _data(data)
{
    // A signed-in account wins over the ended flag; sign-up is left for a player with neither.
    const Account &account = *_s->account();
    // After the server ended the session the player has an account: sign in.
    _mode = account.signed_in() ? SIGNED_IN : account.session_ended() ? SIGN_IN : SIGN_UP;
}

void AccountModel::start()
{
    connect(_s->account(), &Account::auth_result, this, &AccountModel::on_auth_result);
    connect(_s->account(), &Account::session_ended_changed, this, &AccountModel::on_session_ended);
    rebuild();
    // Set after rebuild(), which would otherwise wipe it. The connection above reports later
    // changes, not a session that had ended before this screen opened.
    if (_s->account()->session_ended())
        set_message(_s->i18n()->t(QStringLiteral("session_ended")), SideColours::PINK);
}

int AccountModel::email_max() const
{
    return Account::MAX_EMAIL;
}

int AccountModel::password_max() const
{
    return Account::MAX_PASSWORD;
}

void AccountModel::relayout()
{
    const I18n &i18n = *_s->i18n();
    const bool in_form = form();
    // Gives an empty string for a line that does not belong to the current mode. Both arguments
    // are evaluated first, so the lookup runs even when its text is dropped.
    auto only = [](bool shown, const QString &text) { return shown ? text : QString(); };

    _title = i18n.t(QStringLiteral("account"));
    _why_text = only(in_form, i18n.t(QStringLiteral("account_why")));
    _email_label = i18n.t(QStringLiteral("email"));
    _email_placeholder = i18n.t(QStringLiteral("email_hint"));
    _password_label = i18n.t(QStringLiteral("password"));
    _password_placeholder = i18n.t(QStringLiteral("password_hint"));
    _primary_text = only(in_form, i18n.t(_mode == SIGN_UP ? QStringLiteral("sign_up") : QStringLiteral("sign_in")));
    _swap_text = only(in_form, i18n.t(_mode == SIGN_UP ? QStringLiteral("have_account") : QStringLiteral("no_account")));
    _no_recovery_text = only(_mode == SIGN_UP, i18n.t(QStringLiteral("account_no_recovery")));
    _privacy_text = i18n.t(QStringLiteral("account_privacy"));
    _signed_in_text = only(!in_form, i18n.format(QStringLiteral("signed_in_as"), _s->account()->email()));
    // With 2 pending purchases and a signed-in player the line is shown with that number; with 0
    // pending, or in a form, it is empty.
    const int pending = _s->purchases()->pending();
    _receipt_text = only(!in_form && pending > 0, i18n.format(QStringLiteral("receipt_pending"), i18n.digits(pending)));
    _sign_out_text = only(!in_form, i18n.t(QStringLiteral("sign_out")));
    _back_text = QStringLiteral("↩ ") + i18n.t(QStringLiteral("back"));
    emit changed();
}

void AccountModel::rebuild()
{
    relayout();
    set_message({}, _s->ui()->muted());
}

void AccountModel::set_message(const QString &text, const QString &color)
{
    _message_text = text;
    _message_color = color;
    emit message_changed();
}

QString AccountModel::error_text(const QString &reason) const
{
    const I18n &i18n = *_s->i18n();
    // A reason "x" looks up "err_x". An empty reason goes straight to the offline text, so the
    // bare "err_" is not used as a key.
    const QString key = QStringLiteral("err_") + reason;
    return i18n.t(!reason.isEmpty() && i18n.has(key) ? key : QStringLiteral("err_offline"));
}

void AccountModel::press_primary(const QString &email, const QString &password)
{
    Account &account = *_s->account();
    // While a request is running, further presses are dropped, so a double tap sends one request.
    if (!form() || account.busy())
        return;
    // Set before the request, so a result that arrives during the call below is not overwritten by
    // this text.
    set_message(_s->i18n()->t(QStringLiteral("working")), _s->ui()->muted());
    if (_mode == SIGN_UP)
        account.register_account(email, password);
    else
        account.login(email, password);
}

void AccountModel::press_swap()
{
    if (!form())
        return;
    _mode = _mode == SIGN_UP ? SIGN_IN : SIGN_UP;
    _s->sfx()->play(QStringLiteral("ui"));
    rebuild();
}

void AccountModel::press_sign_out()
{
    if (form())
        return;
    _s->account()->sign_out();
    // Goes to sign-in, not sign-up, since this player already has an account.
    _mode = SIGN_IN;
    _s->sfx()->play(QStringLiteral("ui"));
    rebuild();
}

void AccountModel::press_back()
{
    if (from_shop())
        return_to_shop();
    else
        _nav.show(QStringLiteral("menu"));
}

bool AccountModel::from_shop() const
{
    return _data.value(QStringLiteral("then")).toString() == QLatin1String("shop");
}

void AccountModel::return_to_shop()
{
    // Works on a copy of the record. Without shop_data the map is empty and the shop gets just the
    // coins tab; a tab already in the record is kept.
    QVariantMap shop = _data.value(QStringLiteral("shop_data")).toMap();
    if (!shop.contains(QStringLiteral("tab")))
        shop.insert(QStringLiteral("tab"), QStringLiteral("coins"));
    _nav.show(QStringLiteral("shop"), shop);
}

void AccountModel::on_session_ended()
{
    // Acts just while the flag is set; a change that clears it leaves the mode and message as they
    // are.
    if (!_s->account()->session_ended())
        return;
    _mode = SIGN_IN;
    rebuild();
    set_message(_s->i18n()->t(QStringLiteral("session_ended")), SideColours::PINK);
}

void AccountModel::on_auth_result(bool ok, const QString &reason)
{
    if (ok) {
        _s->sfx()->play(QStringLiteral("coin"));
        // The mode must change before rebuild(), because relayout() picks the texts by it.
        _mode = SIGNED_IN;
        rebuild();
        if (from_shop())
            return_to_shop();
        return;
    }
    // A failure keeps the current form, so the player can correct the entry and press again. In
    // the signed-in view it shows nothing.
    if (form())
        set_message(error_text(reason), SideColours::PINK);
}
